#pragma once
// Weak references to objects that the world may free at any end of frame.
#include <memory>

namespace eng {

// Base of everything a Ref can point at. The lifeline dies with the object
// (or earlier, when the object is marked for destruction).
class Tracked {
 public:
  Tracked() : life_(std::make_shared<char>(0)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;
  std::weak_ptr<char> lifeline() const { return life_; }

 protected:
  void cut_lifeline() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p) life_ = static_cast<const Tracked*>(p)->lifeline();
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return life_.expired() ? nullptr : p_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  void reset() { p_ = nullptr; life_.reset(); }
  // True when this names p, even if that object has since gone.
  bool names(const T* p) const { return p_ == p && p_ != nullptr; }

 private:
  T* p_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace eng
