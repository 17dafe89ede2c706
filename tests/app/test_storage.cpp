// Where the program keeps its settings, and what it says when it cannot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/storage.hpp"

namespace fs = std::filesystem;

TEST(AppStorage, FolderThatCannotBeMadeIsToldInOneLine) {
  fs::path base = fs::temp_directory_path() / ("ludo-storage-" + std::to_string(::getpid()));
  fs::create_directories(base);
  // A regular file stands where the parent folder should be, so a-file/sub cannot be made,
  // whatever rights the user running the test has.
  std::ofstream(base / "a-file") << "x";
  for (const std::string& folder : {(base / "a-file" / "sub").string(), std::string()}) {
    std::ostringstream err;
    testing::internal::CaptureStderr();
    auto s = ludo::app::open_settings(folder, err);
    s->set("plyr", 3);
    EXPECT_EQ(s->get("plyr"), 3);
    // The notice may reach the process's stderr or the stream handed in. Joining the two before
    // counting newlines also fails a message told once on each.
    std::string text = testing::internal::GetCapturedStderr() + err.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("memory only"), std::string::npos) << text;
  }
  fs::remove_all(base);
}
