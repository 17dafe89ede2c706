#include "eng/share.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "eng/files.hpp"

namespace eng {

void ScreenGrab::capture(std::string_view file_name) {
  std::string path(file_name);
  // A bare name goes to the data folder; anything with a slash is used as given.
  if (path.find('/') == std::string::npos) path = device_->data_folder() + "/" + path;
  requested_.push_back(path);
  pending_.push_back(path);
}

namespace {

constexpr const char* kTempPrefix = ".screenshot-";

// What a name may be replaced as: nothing there, a regular file or a link. Empty when it may.
std::string not_replaceable(const struct stat& st) {
  if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  return std::string("it is not a regular file (") + file_kind(st.st_mode) + ")";
}

}  // namespace

void ScreenGrab::remove_stale_temporaries(const std::string& folder) {
  eng::remove_stale_temporaries(folder, kTempPrefix);
}

std::string ScreenGrab::write_replacing(const std::string& path,
                                        const std::function<bool(const std::string&)>& write) {
  namespace fs = std::filesystem;
  auto cause = [](int err) { return std::error_code(err, std::generic_category()).message(); };
  const fs::path target(path);
  const std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") return "it names a folder, not a file";
  // Only looked at, never opened: opening a FIFO or a device could block or act on it.
  struct stat old{};
  const bool exists = ::lstat(path.c_str(), &old) == 0;
  if (exists)
    if (std::string why = not_replaceable(old); !why.empty()) return why;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  remove_stale_temporaries(folder.string());
  // Locked until the rename, so that a run cleaning up leaves it be.
  std::string tmp = (folder / (std::string(kTempPrefix) + std::string(kTempRandomChars, 'X'))).string();
  int fd = make_locked_temporary(tmp);
  if (fd < 0) return "cannot make a file in " + folder.string() + ": " + cause(errno);
  ::fchmod(fd, exists && S_ISREG(old.st_mode) ? old.st_mode & 07777 : 0644);  // a file it replaces keeps its mode
  auto give_up = [&](std::string why) {
    ::unlink(tmp.c_str());
    ::close(fd);
    return why;
  };
  errno = 0;
  if (!write(tmp)) {
    int err = errno;
    return give_up(std::string("the picture could not be written") + (err ? ": " + cause(err) : std::string()));
  }
  // What took the name while the picture was written is looked at again: a new name
  // is only made, never put over anything; a changed one must still be replaceable.
  struct stat now{};
  int rc = 0;
  if (::lstat(path.c_str(), &now) != 0) {
    rc = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) rc = ::rename(tmp.c_str(), path.c_str());  // a file system without it
    if (rc != 0 && errno == EEXIST) return give_up("something else took the name meanwhile");
  } else if (std::string why = not_replaceable(now); !why.empty()) {
    return give_up(why);
  } else {
    rc = ::rename(tmp.c_str(), path.c_str());
  }
  if (rc != 0) return give_up(cause(errno));
  ::close(fd);
  return {};
}

std::vector<std::string> ScreenGrab::take_pending() {
  std::vector<std::string> out;
  // The swap empties the queue, so a path is handed out once.
  out.swap(pending_);
  return out;
}

BridgeValue OsBridge::object(std::string cls) {
  BridgeValue v;
  v.kind = BridgeValue::Object;
  v.text = std::move(cls);
  // The running number tells apart two objects of one class in the recorded lines.
  v.id = next_++;
  return v;
}

std::string OsBridge::show(const BridgeValue& v) {
  switch (v.kind) {
    case BridgeValue::Null: return "null";
    case BridgeValue::Text: return "\"" + v.text + "\"";
    case BridgeValue::Object: return v.text + "#" + std::to_string(v.id);
  }
  return "?";
}

// Records one line such as: new Foo("a", null) -> Foo#7, where the part after the arrow is the
// returned placeholder.
BridgeValue OsBridge::make(std::string_view cls, std::vector<BridgeValue> args) {
  std::string line = "new " + std::string(cls) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + show(args[i]);
  BridgeValue v = object(std::string(cls));
  calls_.push_back(line + ") -> " + show(v));
  return v;
}

BridgeValue OsBridge::static_field(std::string_view cls, std::string_view field) {
  BridgeValue v = object(std::string(cls) + "." + std::string(field));
  calls_.push_back("get " + std::string(cls) + "." + std::string(field) + " -> " + show(v));
  return v;
}

BridgeValue OsBridge::call(const BridgeValue& obj, std::string_view method, std::vector<BridgeValue> args) {
  std::string line = show(obj) + "." + std::string(method) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + show(args[i]);
  // The real result type is not known here, so the placeholder is named after the method.
  BridgeValue v = object(std::string(method) + "()");
  calls_.push_back(line + ") -> " + show(v));
  return v;
}

BridgeValue OsBridge::call_static(std::string_view cls, std::string_view method, std::vector<BridgeValue> args) {
  std::string line = std::string(cls) + "." + std::string(method) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + show(args[i]);
  BridgeValue v = object(std::string(cls) + "." + std::string(method) + "()");
  calls_.push_back(line + ") -> " + show(v));
  return v;
}

}  // namespace eng
