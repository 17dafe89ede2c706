/*
 * Holds two helpers for talking to the device. ScreenGrab queues picture paths until
 * take_pending() hands them over, and write_replacing() puts a finished file in place in one step.
 * OsBridge performs no system call: it writes each request to calls_ as text and returns a
 * numbered placeholder object that later calls can refer to.
 */
#include "eng/share.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {

void ScreenGrab::capture(std::string_view file_name) {
  std::string path(file_name);
  // A bare name goes to the data folder; anything with a slash is used as given.
  if (path.find('/') == std::string::npos) path = device_->data_folder() + "/" + path;
  requested_.push_back(path);
  pending_.push_back(path);
}

// Returns an empty string on success, otherwise the cause. The picture is written to a temporary
// file first, so a failed write leaves the old file as it was.
std::string ScreenGrab::write_replacing(const std::string& path,
                                        const std::function<bool(const std::string&)>& write) {
  namespace fs = std::filesystem;
  auto cause = [](int err) { return std::error_code(err, std::generic_category()).message(); };
  const fs::path target(path);
  const std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") return "it names a folder, not a file";
  struct stat old{};
  // lstat() does not follow a symbolic link, so a link counts as the thing to replace, not the
  // file it points to.
  const bool exists = ::lstat(path.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return "it is a folder";
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The temporary file sits in the target's folder because rename() cannot cross file systems.
  std::string tmp = (folder / ".screenshot-XXXXXX").string();
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return "cannot make a file in " + folder.string() + ": " + cause(errno);
  ::fchmod(fd, exists && S_ISREG(old.st_mode) ? old.st_mode & 07777 : 0644);  // a file it replaces keeps its mode
  ::close(fd);
  // Cleared so that a non-zero value after a failed write comes from that write; zero leaves the
  // cause out of the message.
  errno = 0;
  if (!write(tmp)) {
    int err = errno;
    ::unlink(tmp.c_str());
    return std::string("the picture could not be written") + (err ? ": " + cause(err) : std::string());
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    // Saved before unlink(), which may overwrite errno.
    int err = errno;
    ::unlink(tmp.c_str());
    return cause(err);
  }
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
