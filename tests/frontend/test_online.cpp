// The online-styled screens: connection-lost watcher, coin reward, coin total.
#include <gtest/gtest.h>

#include "common/types.hpp"
#include "eng/sound.hpp"
#include "frontend/online.hpp"
#include "rig.hpp"

namespace {

using namespace ludo;

// Checks the online-styled screens on small hand-built scenes, mostly by counting frames. The
// builders make bare nodes and wire them to the component under test, and the tests then switch
// panels, pause the world or change settings and look at the result after an exact number of
// frames. The later tests use Result, which stores the winner, the coins and the reward flag in
// the settings before its scene opens, and gives the state a spy advert service so that shows can
// be counted.
void build_watch(eng::World& w) {
  auto& play = w.make("play");
  auto& lost = w.make("lost");
  lost.set_active(false);
  auto& c = w.make("watch").add<onpaz>();
  c.playpanl = &play;
  c.servrconlose = &lost;
}

TEST(FrontOnline, PauseOutsideThePlayPanelShowsLostAndReloadsIn25Frames) {
  frontfx::Rig r;
  r.open(build_watch);
  r.at("play").set_active(false);
  r.frame();
  // The pause has to arrive while the play panel is hidden. It is only remembered here, and the
  // lost panel waits for the focus notice.
  r.w.pause(true);
  r.frame();
  r.w.pause(false);
  EXPECT_FALSE(r.at("lost").is_active());
  r.w.focus(true);
  r.frame();  // the focus notice comes in this frame, the panel with it
  EXPECT_TRUE(r.at("lost").is_active());
  // The frame that showed the panel counts as the first, so these make 24 and the request comes in
  // the 25th.
  r.frames(23);
  EXPECT_TRUE(r.w.scene_requests().empty());
  r.frame();
  ASSERT_EQ(r.w.scene_requests().size(), 1u);
  EXPECT_EQ(r.w.scene_requests()[0], scene::kOnline);
}

TEST(FrontOnline, PauseDuringPlayOrFocusWithoutPauseDoesNothing) {
  frontfx::Rig r;
  r.open(build_watch);
  r.frame();
  r.w.pause(true);  // the play panel is shown
  r.frame();
  // Hiding the panel after the pause must not turn it into a pause outside play. The 30 frames
  // below are more than the 25 a reload would take.
  r.at("play").set_active(false);
  r.w.focus(true);
  r.frames(30);
  EXPECT_FALSE(r.at("lost").is_active());
  EXPECT_FALSE(r.at("watch").find<onpaz>()->paused_outside());
  EXPECT_TRUE(r.w.scene_requests().empty());
}

// The distance from `at` to `target` decides whether the reward flies or hides at once. The play
// panel starts hidden because coins are only counted while it is, and the eight coins start hidden
// so that each appearance can be seen.
void build_coins(eng::World& w, eng::Vec3 at, eng::Vec3 target) {
  auto& play = w.make("play");
  play.set_active(false);
  auto& mid = w.make("middle");
  mid.set_position(target);
  auto& reward = w.make("reward");
  reward.set_position(at);
  for (int k = 0; k < 8; ++k) w.make("coin" + std::to_string(k), &reward).set_active(false);
  auto& src = reward.add<eng::SoundSource>();
  src.set_clip(std::make_shared<eng::SoundClip>(eng::SoundClip{"coin", 22050, {0.1f}}));
  auto& c = reward.add<showcoin>();
  c.playpanl = &play;
  c.middlepoint = &mid;
}

TEST(FrontOnline, CoinsEverySixFramesThenFlightAndHiding) {
  frontfx::Rig r;
  r.open([](eng::World& w) { build_coins(w, {0, 0, 0}, {10, 0, 0}); });
  auto& reward = r.at("reward");
  // Coin 0 is due in the sixth counted frame, so after five it must still be hidden.
  r.frames(5);
  EXPECT_FALSE(reward.child(0)->active_flag());
  r.frame();
  EXPECT_TRUE(reward.child(0)->active_flag());
  r.at("play").set_active(true);  // counting pauses
  // If these 20 frames counted, coin 1 would have appeared at count 12.
  r.frames(20);
  EXPECT_FALSE(reward.child(1)->active_flag());
  r.at("play").set_active(false);
  // 6 counted frames before the break and 41 now make 47, one short of the 8 x 6 = 48 that bring
  // the last coin.
  r.frames(41);
  EXPECT_FALSE(reward.child(7)->active_flag());
  EXPECT_EQ(reward.position(), eng::Vec3(0));
  r.frame();  // counted frame 48: the last coin, and the flight starts
  EXPECT_TRUE(reward.child(7)->active_flag());
  // One sound for each of the eight coins, none for the frames in between.
  EXPECT_EQ(r.w.sounds().size(), 8u);
  // The first step of the flight covers half of the 10 units, in the same frame as the last coin.
  EXPECT_NEAR(reward.position().x, 5.f, 1e-3f);
  r.frame();
  EXPECT_FALSE(reward.active_flag());  // reached the target and hid
  EXPECT_EQ(reward.find<showcoin>()->shown(), 8);
}

TEST(FrontOnline, CoinRewardNearTheTargetHidesAtOnce) {
  frontfx::Rig r;
  // The target is about 0.36 units away, which counts as reached, so the reward hides in its first
  // frame before any coin is due.
  r.open([](eng::World& w) { build_coins(w, {0, 0, 0}, {0.3f, 0.2f, 0}); });
  r.frame();
  EXPECT_FALSE(r.at("reward").active_flag());
  EXPECT_FALSE(r.at("reward").child(0)->active_flag());
}

TEST(FrontOnline, StoredRewardFlagKeepsTheCoinsAway) {
  frontfx::Rig r;
  // Stored before the scene opens, so the reward finds it from its first frame. The 60 frames
  // below would otherwise be enough for all eight coins.
  r.w.settings().set(key::kF, 1);
  r.open([](eng::World& w) { build_coins(w, {0, 0, 0}, {10, 0, 0}); });
  r.frames(60);
  EXPECT_FALSE(r.at("reward").child(0)->active_flag());
  EXPECT_TRUE(r.at("reward").active_flag());
}

TEST(FrontOnline, CoinTotalFollowsTheStoredValue) {
  frontfx::Rig r;
  r.open([](eng::World& w) {
    auto& t = w.make("total");
    t.add<eng::UiLabel>("?");
    t.add<mycoins>();
  });
  r.frame();
  // With nothing stored the placeholder "?" becomes "0", not an empty text.
  EXPECT_EQ(r.at("total").find<eng::UiLabel>()->text(), "0");
  r.w.settings().set(key::kCoins, 250);
  r.frame();
  EXPECT_EQ(r.at("total").find<eng::UiLabel>()->text(), "250");
}

}  // namespace

// ---- the online-styled result

#include "frontend/loading.hpp"
#include "frontend/seat_winner.hpp"
#include "scenes/kit/ui.hpp"
#include "turn/admob.hpp"

namespace {

using namespace ludo;

// An interstitial that is always loaded and tells when it is shown.
struct SpyAd : eng::Interstitial {
  // Runs inside show(), so a test can look at the scene at the very moment the advert appears.
  std::function<void()> on_show;
  int shows = 0;
  void load(const eng::AdRequest&) override {}
  bool is_loaded() const override { return true; }
  void show() override {
    ++shows;
    if (on_show) on_show();
  }
  void destroy() override {}
};
struct NoBanner : eng::BannerView {
  void load(const eng::AdRequest&) override {}
  void destroy() override {}
};
struct SpyAds : eng::AdService {
  // Every request for an interstitial returns this one object, so `shows` counts across all of
  // them.
  std::shared_ptr<SpyAd> ad = std::make_shared<SpyAd>();
  void initialize(std::function<void()> done) override { done(); }
  std::shared_ptr<eng::BannerView> make_banner(const std::string&, eng::BannerSize, eng::BannerPlace) override {
    return std::make_shared<NoBanner>();
  }
  std::shared_ptr<eng::Interstitial> make_interstitial(const std::string&) override { return ad; }
};

struct Result : frontfx::Rig {
  SpyAds ads;
  onwinr* win = nullptr;
  // The settings are written before the scene opens, and the reward starts hidden so that a test
  // can tell whether the screen switched it on. The final frame lets the components start before
  // anything is checked.
  void build(int owin1, int wcoins, int f) {
    w.settings().set(key::kWinner1, owin1);
    w.settings().set(key::kWinCoins, wcoins);
    w.settings().set(key::kF, f);
    open([this](eng::World& ww) {
      ww.make("admob").add<admob>().service = &ads;
      auto& canvas = ui::canvas(ww);
      auto& txt = ui::label(canvas, "result", "Match over", ui::fill());
      auto& won = ui::label(canvas, "won", "?", ui::fill());
      auto& reward = ww.make("reward");
      reward.set_active(false);
      win = &ww.make("screen").add<onwinr>();
      win->txt1 = &txt;
      win->coinswintxt = &won;
      win->f = &reward;
      win->loadingPanl = &ui::loading_panel(canvas);
    });
    frame();
  }
  eng::UiLabel& label(const char* n) { return *at(n).find<eng::UiLabel>(); }
};

TEST(FrontOnlineResult, TintCoinsAndReward) {
  // Only a stored winner of 1 gets the colour of seat 1. Any other value tried, 0 and -1 included,
  // falls to seat 2.
  struct Case { int owin1, seat; } cases[] = {{1, 1}, {0, 2}, {2, 2}, {3, 2}, {4, 2}, {-1, 2}};
  for (auto& c : cases) {
    Result r;
    r.build(c.owin1, 250, 0);
    EXPECT_EQ(r.label("result").colour(), seat_colour(c.seat)) << c.owin1;
    EXPECT_EQ(r.label("result").text(), "Match over");
    EXPECT_EQ(r.label("won").text(), "250");
    EXPECT_FALSE(r.at("won").active_flag());
    EXPECT_TRUE(r.at("reward").active_flag());
  }
  // The reward flag is 1 this time, so the reward stays hidden, and zero coins still replace the
  // "?".
  Result r;
  r.build(1, 0, 1);
  EXPECT_EQ(r.label("won").text(), "0");
  EXPECT_FALSE(r.at("reward").active_flag());
}

TEST(FrontOnlineResult, InterstitialComesAfterTheLoadingStarts) {
  Result r;
  r.build(1, 0, 0);
  r.frames(70);  // the advert loads
  bool panel_up = false;
  std::string text;
  // The advert is shown from within Reloadrafek(), so the panel and its text are captured here.
  // Checking after the call could not prove which came first.
  r.ads.ad->on_show = [&] {
    panel_up = r.at("loading").is_active();
    text = r.label("loading text").text();
  };
  r.win->Reloadrafek();
  EXPECT_EQ(r.ads.ad->shows, 1);
  EXPECT_TRUE(panel_up);
  EXPECT_NE(text, "0 %");  // the routine has run its first step
  r.win->Reloadra();
  EXPECT_EQ(r.ads.ad->shows, 1);  // the direct replay shows none
  r.win->homera();
  EXPECT_EQ(r.ads.ad->shows, 2);
}

TEST(FrontOnlineResult, BackKeyTwiceStartsOneLoadOfTheMenu) {
  Result r;
  r.build(2, 0, 0);
  r.w.add_scene(scene::kMenu, [](eng::World&) {});
  r.w.random().keep_history(true);
  // Twenty scripted steps of 5 add up to 100, one full bar. A second load started by the second
  // back key would draw more steps and push the count below past 20.
  r.w.random().script_ints(std::vector<int>(20, 5));
  r.w.back_key();
  r.frame();
  r.w.back_key();
  r.frame();
  // The limit of 400 frames ends the test with a failure instead of a hang if the menu never
  // opens.
  for (int k = 0; k < 400 && r.w.scene_name() != scene::kMenu; ++k) r.frame();
  EXPECT_EQ(r.w.scene_name(), scene::kMenu);
  int steps = 0;
  for (auto& d : r.w.random().history())
    if (!d.real && d.lo == 1 && d.hi == 6) ++steps;
  EXPECT_EQ(steps, 20);  // one run of the bar
  EXPECT_EQ(r.ads.ad->shows, 0);
}

}  // namespace
