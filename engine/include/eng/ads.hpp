#pragma once
// The advertising service, and a local stand-in that never touches the network:
// its banner is a strip at the top of the screen, its interstitial a card with a close button.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/handle.hpp"
#include "eng/signal.hpp"

namespace eng {

struct AdRequest {
  struct Builder {
    AdRequest build() const { return {}; }
  };
};
struct AdEventArgs {};
enum class BannerSize { Smart };
enum class BannerPlace { Top };

class BannerView : public Tracked {
 public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest&) = 0;
  virtual void destroy() = 0;
};

class Interstitial : public Tracked {
 public:
  virtual ~Interstitial() = default;
  virtual void load(const AdRequest&) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
  Signal<const void*, const AdEventArgs&> closed;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void initialize(std::function<void()> done) = 0;
  virtual std::shared_ptr<BannerView> make_banner(const std::string& unit, BannerSize, BannerPlace) = 0;
  virtual std::shared_ptr<Interstitial> make_interstitial(const std::string& unit) = 0;
};

class LocalAds : public AdService {
 public:
  void initialize(std::function<void()> done) override;
  std::shared_ptr<BannerView> make_banner(const std::string& unit, BannerSize, BannerPlace) override;
  std::shared_ptr<Interstitial> make_interstitial(const std::string& unit) override;

  float load_seconds = 1.0f;  // how long a request takes to "load"
  // Between frames: loads finish, closed notices are delivered.
  void tick(double now);
  // The interstitial card on screen, if any, and its close.
  bool showing() const;
  void close_shown();
  bool banner_shown() const;

  struct Counts { int initialised = 0, banners_made = 0, banner_loads = 0, banners_destroyed = 0,
                  interstitials_made = 0, interstitial_loads = 0, interstitials_destroyed = 0, shows = 0, closes = 0; };
  const Counts& counts() const { return counts_; }

 private:
  class Banner;
  class Card;
  friend class Banner;
  friend class Card;
  Counts counts_;
  std::vector<std::weak_ptr<Banner>> banners_;
  std::vector<std::weak_ptr<Card>> cards_;
  std::vector<std::function<void()>> due_;
  double now_ = 0;
};

}  // namespace eng
