#include "eng/share.hpp"

namespace eng {

void ScreenGrab::capture(std::string_view file_name) {
  std::string path(file_name);
  if (path.find('/') == std::string::npos) path = device_->data_folder() + "/" + path;
  requested_.push_back(path);
  pending_.push_back(path);
}

std::vector<std::string> ScreenGrab::take_pending() {
  std::vector<std::string> out;
  out.swap(pending_);
  return out;
}

BridgeValue OsBridge::object(std::string cls) {
  BridgeValue v;
  v.kind = BridgeValue::Object;
  v.text = std::move(cls);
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
