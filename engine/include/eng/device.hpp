#pragma once
// Application services: quit, web addresses, reachability, screen, data folder, keys.
#include <cstdint>
#include <string>
#include <utility>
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

// The keys besides the back key that the game reads: moving among controls, pressing the
// one in focus, scrolling, the number keys 1 to 9 and a letter or two.
enum class Key : unsigned char {
  Tab, BackTab, Left, Right, Up, Down, Enter, Space, PageUp, PageDown, Home, End,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, M,
  Count
};

// The keys by name, as scripts write them.
inline constexpr std::pair<const char*, Key> kKeyNames[] = {
    {"tab", Key::Tab},       {"shift-tab", Key::BackTab}, {"left", Key::Left},       {"right", Key::Right},
    {"up", Key::Up},         {"down", Key::Down},         {"enter", Key::Enter},     {"space", Key::Space},
    {"page-up", Key::PageUp}, {"page-down", Key::PageDown}, {"home", Key::Home},     {"end", Key::End},
    {"1", Key::Digit1},      {"2", Key::Digit2},          {"3", Key::Digit3},        {"4", Key::Digit4},
    {"5", Key::Digit5},      {"6", Key::Digit6},          {"7", Key::Digit7},        {"8", Key::Digit8},
    {"9", Key::Digit9},      {"m", Key::M},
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
  // The same for the other keys, each on its own.
  bool went_down(Key k) const { return down_ & bit(k); }
  bool claim(Key k) {
    bool mine = (down_ & bit(k)) && !(claimed_keys_ & bit(k));
    claimed_keys_ |= down_ & bit(k);
    return mine;
  }
  // The wheel's turn this frame in notches (away from the person: positive), for the first that asks.
  float claim_wheel() { return std::exchange(wheel_, 0.f); }
  float wheel() const { return wheel_; }

 private:
  friend class World;
  static constexpr std::uint32_t bit(Key k) { return std::uint32_t(1) << static_cast<unsigned>(k); }
  void next_frame() {
    back_ = claimed_ = false;
    down_ = claimed_keys_ = 0;
    wheel_ = 0;
  }
  bool back_ = false;
  bool claimed_ = false;
  std::uint32_t down_ = 0, claimed_keys_ = 0;
  float wheel_ = 0;
};

}  // namespace eng
