/*
 * Simulates an advert service in-process, with banners and full-screen cards driven by its own
 * clock and queue. Completion callbacks, banner loads and close notices wait in due_ until tick()
 * sets the time and runs them, so none arrives inside the call that caused it. The caller owns
 * what the make functions return; the service keeps weak references, through which it finds what
 * is showing.
 */
#include "eng/ads.hpp"

#include <algorithm>

#include "eng/ad_card.hpp"

namespace eng {

class LocalAds::Banner : public BannerView, public std::enable_shared_from_this<LocalAds::Banner> {
 public:
  explicit Banner(LocalAds& s) : s_(&s) {}
  void load(const AdRequest&) override {
    if (gone_) return;
    ++s_->counts_.banner_loads;
    // Held weakly, so a queued load does not keep a dropped banner alive.
    auto self = weak_from_this();
    s_->due_.push_back([self] { if (auto b = self.lock()) b->loaded_ = true; });
  }
  void destroy() override {
    if (gone_) return;
    gone_ = true;
    ++s_->counts_.banners_destroyed;
  }
  bool shown() const { return loaded_ && !gone_; }

 private:
  LocalAds* s_;
  bool loaded_ = false, gone_ = false;
};

class LocalAds::Card : public Interstitial, public std::enable_shared_from_this<LocalAds::Card> {
 public:
  explicit Card(LocalAds& s) : s_(&s) {}
  void load(const AdRequest&) override {
    if (gone_) return;
    ++s_->counts_.interstitial_loads;
    ready_at_ = s_->now_ + s_->load_seconds;
  }
  // A negative ready_at_ means nothing is loading or loaded. If load_seconds were 2, a load at
  // time 10 would be ready once a tick brings now_ to 12.
  bool is_loaded() const override { return !gone_ && ready_at_ >= 0 && s_->now_ >= ready_at_; }
  void show() override {
    if (!is_loaded() || showing_) return;
    ++s_->counts_.shows;
    showing_ = true;
  }
  void destroy() override {
    if (gone_) return;
    gone_ = true;
    // A card destroyed while showing adds nothing to closes and emits no closed notice.
    showing_ = false;
    ++s_->counts_.interstitials_destroyed;
  }
  bool showing() const { return showing_ && !gone_; }
  void close() {
    if (!showing()) return;
    showing_ = false;
    ready_at_ = -1;  // an advert shows once
    ++s_->counts_.closes;
    // A strong reference this time: the card must live until its listeners have heard, even if the
    // caller lets go first.
    auto self = shared_from_this();
    s_->due_.push_back([self] { self->closed.emit(self.get(), AdEventArgs{}); });
  }

 private:
  LocalAds* s_;
  double ready_at_ = -1;
  bool showing_ = false, gone_ = false;
};

void LocalAds::initialize(std::function<void()> done) {
  ++counts_.initialised;
  if (done) due_.push_back(std::move(done));
}

std::shared_ptr<BannerView> LocalAds::make_banner(const std::string&, BannerSize, BannerPlace) {
  ++counts_.banners_made;
  auto b = std::make_shared<Banner>(*this);
  banners_.push_back(b);
  return b;
}

std::shared_ptr<Interstitial> LocalAds::make_interstitial(const std::string&) {
  ++counts_.interstitials_made;
  auto c = std::make_shared<Card>(*this);
  cards_.push_back(c);
  return c;
}

void LocalAds::tick(double now) {
  now_ = now;
  // The queue is emptied before it runs, so work added by a callback waits for the next tick and
  // cannot disturb this loop.
  auto due = std::move(due_);
  due_.clear();
  for (auto& f : due) f();
  std::erase_if(banners_, [](auto& w) { return w.expired(); });
  std::erase_if(cards_, [](auto& w) { return w.expired(); });
}

bool LocalAds::showing() const {
  return std::any_of(cards_.begin(), cards_.end(), [](auto& w) {
    auto c = w.lock();
    return c && c->showing();
  });
}

void LocalAds::close_shown() {
  // close() only queues its notice, so no listener can add to cards_ during this loop.
  for (auto& w : cards_)
    if (auto c = w.lock(); c && c->showing()) c->close();
}

void LocalAds::cover_release(Vec2 px, Vec2 screen) {
  if (interstitial_close_rect(screen).contains(px)) close_shown();
}

bool LocalAds::banner_shown() const {
  return std::any_of(banners_.begin(), banners_.end(), [](auto& w) {
    auto b = w.lock();
    return b && b->shown();
  });
}

}  // namespace eng
