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
  // Hands https addresses without spaces or control characters to the system's opener.
  // False when the address is refused or no opener could start; open_failure() says which.
  bool open_address(std::string_view url);
  static bool safe_address(std::string_view url);
  const std::vector<std::string>& opened() const { return opened_; }  // handed to an opener that started
  const std::string& open_failure() const { return open_failure_; }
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
  std::string open_failure_;
  std::string data_folder_ = ".";
};

class Keys {
 public:
  bool back_went_down() const { return back_; }
  // This frame's back key for the first that asks; later asks in the same frame get false.
  bool claim_back() {
    bool mine = back_ && !claimed_;
    if (back_) claimed_ = true;
    return mine;
  }

 private:
  friend class World;
  bool back_ = false;
  bool claimed_ = false;
};

}  // namespace eng
