#pragma once
// Application services: quit, web addresses, reachability, screen, data folder, keys.
#include <string>
#include <string_view>
#include <vector>

#include "eng/math.hpp"

namespace eng {

class Backend;

enum class Reach { None, Carrier, LocalNetwork };

class Device {
 public:
  explicit Device(Backend& b) : backend_(&b) {}
  void quit() { quit_ = true; }
  bool quit_requested() const { return quit_; }
  // Opens https addresses without spaces or control characters; logs and ignores the rest.
  bool open_address(std::string_view url);
  static bool safe_address(std::string_view url);
  const std::vector<std::string>& opened() const { return opened_; }
  Reach reach() const;
  void keep_awake(bool on);
  bool kept_awake() const { return awake_; }
  Vec2 screen() const;
  const std::string& data_folder() const { return data_folder_; }
  void set_data_folder(std::string d) { data_folder_ = std::move(d); }
  bool in_editor = false;

 private:
  Backend* backend_;
  bool quit_ = false;
  bool awake_ = false;
  std::vector<std::string> opened_;
  std::string data_folder_ = ".";
};

class Keys {
 public:
  bool back_went_down() const { return back_; }

 private:
  friend class World;
  bool back_ = false;
};

}  // namespace eng
