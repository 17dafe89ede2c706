#pragma once
// The advertising service, and a local stand-in that never touches the network:
// its banner is a strip at the top of the screen, its interstitial a card with a close button.
// A full-screen advert covers the game: while it is up the world pauses the game beneath
// it and hands every press and the back key to the service.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/handle.hpp"
#include "eng/math.hpp"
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

  // Between frames, at game time `now`: loads finish, closed notices are delivered.
  virtual void tick(double /*now*/) {}
  virtual bool banner_shown() const { return false; }
  // A full-screen advert is on the screen.
  virtual bool covers_screen() const { return false; }
  // A press that began on the covering advert was released at px (pixels, y up).
  virtual void cover_release(Vec2 /*px*/, Vec2 /*screen*/) {}
  // The back key while an advert covers the screen: it closes, as a phone's back does.
  virtual void cover_back() {}
};

class LocalAds : public AdService {
 public:
  void initialize(std::function<void()> done) override;
  std::shared_ptr<BannerView> make_banner(const std::string& unit, BannerSize, BannerPlace) override;
  std::shared_ptr<Interstitial> make_interstitial(const std::string& unit) override;

  float load_seconds = 1.0f;  // how long a request takes to "load"
  void tick(double now) override;
  bool banner_shown() const override;
  bool covers_screen() const override { return showing(); }
  // A release on the card's close button closes it.
  void cover_release(Vec2 px, Vec2 screen) override;
  void cover_back() override { close_shown(); }
  // The interstitial card on screen, if any, and its close.
  bool showing() const;
  void close_shown();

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
