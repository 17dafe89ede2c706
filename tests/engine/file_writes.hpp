#pragma once
// Counts the times a file is replaced (a finished write renames a new file over it).
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace file_writes {

class Watch {
 public:
  Watch(const std::filesystem::path& folder, std::string name) : name_(std::move(name)) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The moves away from the temporary names too: the queue merges like events in a row.
    if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_MOVED_FROM) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~Watch() {
    if (fd_ >= 0) ::close(fd_);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  bool ok() const { return fd_ >= 0; }
  // Replacements since the last call; -1 when the watch could not be set.
  int replacements() {
    if (fd_ < 0) return -1;
    int n = 0;
    alignas(inotify_event) char buf[65536];
    for (ssize_t len; (len = ::read(fd_, buf, sizeof buf)) > 0;)
      for (char* p = buf; p < buf + len;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        if ((e->mask & IN_MOVED_TO) && e->len > 0 && name_ == e->name) ++n;
        p += sizeof(inotify_event) + e->len;
      }
    return n;
  }

 private:
  int fd_ = -1;
  std::string name_;
};

}  // namespace file_writes
