// The online-styled screens: connection-lost watcher, coin reward, coin total.
#include <gtest/gtest.h>

#include "common/types.hpp"
#include "eng/sound.hpp"
#include "frontend/online.hpp"
#include "rig.hpp"

namespace {

using namespace ludo;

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
  r.w.pause(true);
  r.frame();
  r.w.pause(false);
  EXPECT_FALSE(r.at("lost").is_active());
  r.w.focus(true);
  r.frame();  // the focus notice comes in this frame, the panel with it
  EXPECT_TRUE(r.at("lost").is_active());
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
  r.at("play").set_active(false);
  r.w.focus(true);
  r.frames(30);
  EXPECT_FALSE(r.at("lost").is_active());
  EXPECT_FALSE(r.at("watch").find<onpaz>()->paused_outside());
  EXPECT_TRUE(r.w.scene_requests().empty());
}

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
  r.frames(5);
  EXPECT_FALSE(reward.child(0)->active_flag());
  r.frame();
  EXPECT_TRUE(reward.child(0)->active_flag());
  r.at("play").set_active(true);  // counting pauses
  r.frames(20);
  EXPECT_FALSE(reward.child(1)->active_flag());
  r.at("play").set_active(false);
  r.frames(41);
  EXPECT_FALSE(reward.child(7)->active_flag());
  EXPECT_EQ(reward.position(), eng::Vec3(0));
  r.frame();  // counted frame 48: the last coin, and the flight starts
  EXPECT_TRUE(reward.child(7)->active_flag());
  EXPECT_EQ(r.w.sounds().size(), 8u);
  EXPECT_NEAR(reward.position().x, 5.f, 1e-3f);
  r.frame();
  EXPECT_FALSE(reward.active_flag());  // reached the target and hid
  EXPECT_EQ(reward.find<showcoin>()->shown(), 8);
}

TEST(FrontOnline, CoinRewardNearTheTargetHidesAtOnce) {
  frontfx::Rig r;
  r.open([](eng::World& w) { build_coins(w, {0, 0, 0}, {0.3f, 0.2f, 0}); });
  r.frame();
  EXPECT_FALSE(r.at("reward").active_flag());
  EXPECT_FALSE(r.at("reward").child(0)->active_flag());
}

TEST(FrontOnline, StoredRewardFlagKeepsTheCoinsAway) {
  frontfx::Rig r;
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
  EXPECT_EQ(r.at("total").find<eng::UiLabel>()->text(), "0");
  r.w.settings().set(key::kCoins, 250);
  r.frame();
  EXPECT_EQ(r.at("total").find<eng::UiLabel>()->text(), "250");
}

}  // namespace
