#pragma once
// Small file helpers. Temporary files are renamed over their target once written;
// a writer keeps its temporary file locked (flock) from creation to rename, so one
// that nobody holds was left by a run that died (kill -9, a power cut) and can go.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// What a file of this st_mode is, for messages: "a folder", "a FIFO", "a character device"...
const char* file_kind(mode_t mode);

// The letters mkostemp puts in place of "XXXXXX".
inline constexpr std::size_t kTempRandomChars = 6;

// Makes and locks a file from `path`, a pattern ending in "XXXXXX" that becomes
// the file's name. Returns the open descriptor, or -1 with errno set.
int make_locked_temporary(std::string& path);

// Removes the files in `folder` named `prefix` and six letters or digits that no
// writer holds. Links, folders and other kinds of file are left alone.
void remove_stale_temporaries(const std::filesystem::path& folder, std::string_view prefix);

}  // namespace eng
