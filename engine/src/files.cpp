/*
 * Makes temporary files that stay locked while in use, and sweeps out leftovers that nobody holds.
 * The flock on the open descriptor is the only sign of use, so a caller of make_locked_temporary
 * must keep that descriptor open for as long as the file has to survive a sweep.
 */
#include "eng/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace eng {

const char* file_kind(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a file of an unknown kind";
}

int make_locked_temporary(std::string& path) {
  // mkostemp overwrites the X characters in place, so each new attempt needs the untouched
  // pattern.
  const std::string pattern = path;
  for (int attempt = 0; attempt < 5; ++attempt) {
    path = pattern;
    int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st{};
    // A sweep may lock and unlink the new file before this lock is taken; a link count of 0 shows
    // that the name is gone.
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);  // taken for a stale one between creation and lock: make another
  }
  errno = EAGAIN;
  return -1;
}

void remove_stale_temporaries(const std::filesystem::path& folder, std::string_view prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> candidates;
  while (dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    if (name.size() == prefix.size() + kTempRandomChars && name.substr(0, prefix.size()) == prefix) {
      bool ours = true;
      for (char c : name.substr(prefix.size()))
        ours &= (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (ours) candidates.emplace_back(name);
    }
  }
  ::closedir(dir);
  // Unlinking waits until the listing is closed, so the folder does not change while it is being
  // read.
  for (const std::string& name : candidates) {
    std::filesystem::path p = folder / name;
    struct stat first{}, held{}, now{};
    if (::lstat(p.c_str(), &first) != 0 || !S_ISREG(first.st_mode)) continue;  // a device is never opened
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) continue;
    // A held lock means the file is in use, so it is skipped without waiting. Device and inode
    // must still match, or the name now belongs to another file.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(p.c_str(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev)
      ::unlink(p.c_str());
    ::close(fd);
  }
}

}  // namespace eng
