#pragma once
// Screen capture into a file, and a bridge to the operating system's classes.
// The bridge here is a recording stand-in: it makes handles and remembers every call.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/device.hpp"

namespace eng {

class ScreenGrab {
 public:
  explicit ScreenGrab(const Device& device) : device_(&device) {}
  // A bare file name lands in the device's data folder as it is at the call; a
  // path with a folder goes where it says. The capture happens after this frame is drawn.
  void capture(std::string_view file_name);
  const std::vector<std::string>& requested() const { return requested_; }
  std::vector<std::string> take_pending();

  // Each capture once it was tried: the path, and why it was not written (empty when it was).
  struct Shot {
    std::string path, error;
  };
  void finished(std::string path, std::string error) { done_.push_back({std::move(path), std::move(error)}); }
  const std::vector<Shot>& done() const { return done_; }

  // Writes a file through a temporary one in the same folder renamed over `path`, so
  // a link of that name is replaced, never written through, and a failed write leaves
  // nothing. Only a regular file or a link is replaced: a folder, FIFO, device or
  // socket of that name is left as it is and the write fails. `write` fills the
  // temporary file's path. Returns why it failed, or empty.
  static std::string write_replacing(const std::string& path, const std::function<bool(const std::string&)>& write);
  // Removes the temporary files of screenshots in `folder` that no run is writing
  // (left by a killed run); write_replacing does so in the folder it writes to.
  static void remove_stale_temporaries(const std::string& folder);

 private:
  const Device* device_;
  std::vector<std::string> requested_, pending_;
  std::vector<Shot> done_;
};

struct BridgeValue {
  enum Kind { Null, Text, Object } kind = Null;
  std::string text;  // the text, or the object's class
  int id = 0;
  static BridgeValue null() { return {}; }
  static BridgeValue str(std::string s) { return {Text, std::move(s), 0}; }
};

class OsBridge {
 public:
  BridgeValue make(std::string_view cls, std::vector<BridgeValue> args = {});
  BridgeValue static_field(std::string_view cls, std::string_view field);
  BridgeValue call(const BridgeValue& obj, std::string_view method, std::vector<BridgeValue> args);
  BridgeValue call_static(std::string_view cls, std::string_view method, std::vector<BridgeValue> args);
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  BridgeValue object(std::string cls);
  static std::string show(const BridgeValue& v);
  std::vector<std::string> calls_;
  int next_ = 1;
};

}  // namespace eng
