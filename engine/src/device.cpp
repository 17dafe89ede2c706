/*
 * Opens web addresses and passes screen, wake and network questions to the backend, whose default
 * network answer is also here. An address reaches the backend only after the check on its form.
 */
#include "eng/device.hpp"

#include <ifaddrs.h>
#include <net/if.h>

#include "eng/backend.hpp"

namespace eng {

bool Device::safe_address(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
  // Unsigned, so that bytes from 0x80 up are not negative and do not fall under the 0x20 test;
  // spaces and control characters are refused.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Device::open_address(std::string_view url) {
  if (!safe_address(url)) {
    open_failure_ = "not a plain https address";
    return false;
  }
  if (!backend_->open_address(std::string(url))) {
    open_failure_ = "no program to open web addresses could start";
    return false;
  }
  // The last failure text stays until an address opens; opened_ lists only those the backend
  // accepted.
  open_failure_.clear();
  opened_.emplace_back(url);
  return true;
}

Reach Device::reach() const { return backend_->reach(); }

void Device::keep_awake(bool on) {
  awake_ = on;
  backend_->keep_awake(on);
}

Vec2 Device::screen() const { return backend_->screen_size(); }

// Passive: an interface other than loopback that is up and running counts as the local network.
Reach Backend::reach() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reach::None;
  Reach r = Reach::None;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    unsigned flags = a->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
      r = Reach::LocalNetwork;
      break;
    }
  }
  // The loop leaves by break, not return, so the list is freed on a match too.
  freeifaddrs(list);
  return r;
}

}  // namespace eng
