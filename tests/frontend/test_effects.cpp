// The effect components, with scripted random draws where they draw.
#include <gtest/gtest.h>

#include <cmath>

#include "eng/synth.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "extras_rig.hpp"
#include "frontend/effects.hpp"

using namespace ludo;
using extrasfx::Rig;

namespace {
float z_turn(const eng::Node& n) { return eng::to_euler_deg(n.local_rotation()).z; }
// The angle between a rotation and a turn of `deg` about z.
float off_by(eng::Quat q, float deg) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle between the two, which is why the result is doubled. Rounding
  // can push it slightly above 1, where acos gives no number, so it is capped.
  float d = std::abs(glm::dot(q, eng::euler_deg({0, 0, deg})));
  return glm::degrees(2.f * std::acos(std::min(1.f, d)));
}
}  // namespace

TEST(Effects, SpinnersTurnByTheirFrameRate) {
  Rig r;
  r.open("menu", [](eng::World& w) {
    w.make("rot").add<rot>();
    w.make("nbs").add<NewBehaviourScript>();
    w.make("testco").add<testco>().go = true;
  });
  // Five frames at 3 degrees each give 15, one spinner turning backwards and the other forwards.
  // The third turns 6 degrees a frame and reaches 30.
  r.frames(5);
  EXPECT_NEAR(z_turn(r.at("rot")), -15.f, 1e-3f);
  EXPECT_NEAR(z_turn(r.at("nbs")), 15.f, 1e-3f);
  EXPECT_NEAR(z_turn(r.at("testco")), 30.f, 1e-3f);  // the first run at start, then one a frame
  // A restart while the routine still runs adds a second one: 12 degrees a frame.
  r.get<testco>("testco").gogo = true;
  r.frames(2);
  EXPECT_NEAR(z_turn(r.at("testco")), 30.f + 12 + 12, 1e-3f);
  // The restart request is used up when it is taken. Were it to stay set, further routines would
  // pile up and the turn would pass 12 degrees a frame.
  EXPECT_FALSE(r.get<testco>("testco").gogo);
  // Clearing `go` ends both for good.
  r.get<testco>("testco").go = false;
  // These frames let both routines notice the cleared flag before the angle is sampled. The next
  // three must then leave it exactly unchanged.
  r.frames(3);
  float z = z_turn(r.at("testco"));
  r.frames(3);
  EXPECT_EQ(z_turn(r.at("testco")), z);
}

TEST(Effects, RockingAndPulsingFollowThePingPong) {
  Rig r;
  r.open("menu", [](eng::World& w) {
    w.make("rota").add<rota>();
    auto& s = w.make("sca").add<sca>();
    s.ini = eng::Vec3(1.f);
    s.last = eng::Vec3(2.f, 3.f, 1.f);
  });
  // t = 0 at 0 s, 1 at 1/3 s, 0 at 2/3 s.
  struct Case {
    int frames;
    float t;
  };
  int ran = 0;
  // The value rises and falls with 3 * time: frame 10 is at 1/6 s and gives 0.5, frame 20 gives 1,
  // frame 30 gives 1.5 folded back to 0.5, and frame 40 gives 2 folded back to 0.
  for (Case c : {Case{10, 0.5f}, Case{20, 1.f}, Case{30, 0.5f}, Case{40, 0.f}}) {
    // The cases share one world, so only the frames still lacking are run, ten for each case.
    r.frames(c.frames - ran);
    ran = c.frames;
    EXPECT_NEAR(eng::ping_pong(3.f * r.world.clock().now(), 1.f), c.t, 1e-4f);
    EXPECT_NEAR(r.at("sca").local_scale().x, 1.f + c.t, 1e-3f) << c.frames;
    EXPECT_NEAR(r.at("sca").local_scale().y, 1.f + 2.f * c.t, 1e-3f);
    // The rocking goes from 45 degrees at t = 0 through 0 at t = 0.5 to -45 at t = 1.
    EXPECT_LT(off_by(r.at("rota").rotation(), 45.f - 90.f * c.t), 0.5f) << c.frames;
  }
}

TEST(Effects, ColourChangeComesBetweenTheEleventhAndTheThirtiethFrame) {
  // Every frame's draw is `n`: the colour changes in the first frame whose count passes it.
  for (int n : {10, 29}) {
    Rig r;
    r.open("menu", [](eng::World& w) {
      auto& img = w.make("img");
      img.add<eng::UiPicture>();
      img.add<clrchng>();
    });
    // One draw for each frame up to and including the one that fires. With n = 10 the count first
    // exceeds the draw at 11, with n = 29 at 30, which are the two ends of the range in the test's
    // name.
    std::vector<int> draws(static_cast<std::size_t>(n + 1), n);
    r.world.random().script_ints(draws);
    // These must be queued after the frame draws, since the four channels are drawn only once the
    // count has passed.
    r.world.random().script_ints({10, 20, 30, 255});  // r, g, b, a
    r.frames(n);
    EXPECT_EQ(r.get<eng::UiPicture>("img").colour(), (eng::Rgba{1, 1, 1, 1})) << n;
    r.frame();  // frame n + 1
    // The scripted 255 comes out as 254, while the other three channels arrive as scripted.
    EXPECT_EQ(r.get<clrchng>("img").textColor32, (clrchng::Colour32{10, 20, 30, 254}));  // alpha drawn too
    EXPECT_NEAR(r.get<eng::UiPicture>("img").colour().g, 20.f / 255.f, 1e-6f);
    EXPECT_NEAR(r.get<eng::UiPicture>("img").colour().a, 254.f / 255.f, 1e-6f);
  }
}

TEST(Effects, FlickerComesBetweenThe101stAndThe500thFrame) {
  struct Case {
    int n, k;
    bool keep, shown;
  };
  // The two values of n test both ends of the range. The draw k then picks the action: 1 hides the
  // sprite and 3 shows it. With showornot set, even a 1 leaves it shown.
  for (Case c : {Case{100, 1, false, false}, Case{499, 1, false, false}, Case{100, 3, false, true},
                 Case{100, 1, true, true}}) {
    Rig r;
    r.open("menu", [c](eng::World& w) {
      auto& n = w.make("spark");
      n.add<eng::SpriteView>("star", eng::Vec2(1));
      n.add<fusfus1>().showornot = c.keep;
    });
    r.get<eng::SpriteView>("spark").set_enabled(!c.shown);  // so the action shows either way
    // The first n frames take one draw each and do nothing, as the count is not yet above n. Frame
    // n + 1 takes n again, passes it, and only then takes k, so k has to come last.
    std::vector<int> draws(static_cast<std::size_t>(c.n), c.n);
    draws.push_back(c.n);
    draws.push_back(c.k);
    r.world.random().script_ints(draws);
    r.frames(c.n);
    EXPECT_EQ(r.get<eng::SpriteView>("spark").enabled(), !c.shown);
    r.frame();
    EXPECT_EQ(r.get<eng::SpriteView>("spark").enabled(), c.shown) << c.n << " " << c.k;
  }
}

TEST(Effects, FireworkChildAlternatesShownWithSoundAndHiddenAtNewPlaces) {
  Rig r;
  r.open("ludowin", [](eng::World& w) {
    auto& f = w.make("fireworks");
    auto clip = eng::synth::make("bang", {{eng::synth::Wave::Noise, 1, 1, 0.2f}});
    for (int i = 0; i < 4; ++i) {
      auto& c = w.make("fw" + std::to_string(i), &f);
      c.add<eng::SoundSource>().set_clip(clip);
      c.set_active(false);
    }
    f.add<firwa>();
  });
  auto& rnd = r.world.random();
  rnd.script_ints({59, 0, 0, 0});  // start counters of children 0, 2, 3, 1
  // Each frame draws for children 0, 1, 2, 3; only child 0 fires before frame 60.
  for (int f = 0; f < 45; ++f) rnd.script_ints({40, 79, 69, 59});
  // One x, y pair for each of the two firings. Hiding uses up a pair as well as showing.
  rnd.script_reals({1.5f, -3.f, -2.f, 4.f});
  auto& c0 = r.at("fw0");
  auto bangs = [&] {
    int n = 0;
    for (auto& e : r.world.sounds()) n += e.source == "fw0" && e.kind == eng::SoundEvent::Play;
    return n;
  };
  r.frame();  // counter 60 > 40: fired, shown with its sound
  EXPECT_TRUE(c0.active_flag());
  EXPECT_EQ(c0.position(), eng::Vec3(1.5f, -3.f, 0.f));
  EXPECT_EQ(bangs(), 1);
  r.frames(39);  // counter from 1 to 40: not yet
  EXPECT_TRUE(c0.active_flag());
  r.frame();  // 41 > 40: hidden, silently, at a new place
  EXPECT_FALSE(c0.active_flag());
  EXPECT_EQ(c0.position(), eng::Vec3(-2.f, 4.f, 0.f));
  EXPECT_EQ(bangs(), 1);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(r.at(("fw" + std::to_string(i)).c_str()).active_flag());
}

TEST(Effects, SelfHidingAfter111FramesEachTime) {
  Rig r;
  r.open("menu", [](eng::World& w) { w.make("note").add<disablme>(); });
  // The second round shows that the count starts afresh. A count carried over from the first
  // round, or one that ran on while the note was hidden, would hide it before frame 111.
  for (int round = 0; round < 2; ++round) {
    r.frames(110);
    EXPECT_TRUE(r.at("note").active_flag());
    r.frame();
    EXPECT_FALSE(r.at("note").active_flag());
    r.frames(5);
    r.at("note").set_active(true);
  }
}

TEST(Effects, LockVanishesOnceTheLockIsGone) {
  Rig r;
  r.open("on", [](eng::World& w) {
    auto& lock = w.make("lock");
    auto& g = w.make("gayb");
    g.set_local_scale(4.95f);
    g.add<lockGayb>().lck = &lock;
  });
  r.frames(10);  // the lock is there: nothing
  EXPECT_EQ(r.at("gayb").local_scale(), eng::Vec3(4.95f));
  EXPECT_EQ(z_turn(r.at("gayb")), 0.f);
  r.at("lock").set_active(false);
  r.frame();  // reaches 5 and shrinks in the same frame
  EXPECT_TRUE(r.get<lockGayb>("gayb").support());
  // A step shortens the scale vector by 0.1 along its own direction, so each axis loses 0.1 /
  // sqrt(3), about 0.0577, and 5 becomes about 4.942.
  EXPECT_NEAR(r.at("gayb").local_scale().x, 5.f - 0.1f / std::sqrt(3.f), 1e-4f);
  EXPECT_NEAR(z_turn(r.at("gayb")), 18.f, 1e-3f);
  // At that step the way from 5 down to 0.1 takes about 85 frames. The limit of 120 leaves room
  // and keeps the loop finite if the node never hides.
  for (int i = 0; i < 120 && r.at("gayb").active_flag(); ++i) r.frame();
  EXPECT_FALSE(r.at("gayb").active_flag());
  EXPECT_NEAR(r.at("gayb").local_scale().x, 0.1f, 1e-6f);
}

TEST(Effects, FlightOntoTheTargetAndItsChild) {
  Rig r;
  r.open("on", [](eng::World& w) {
    auto& target = w.make("target");
    target.set_position({12, 0, 0});
    auto& coin = w.make("coin");
    auto& m = coin.add<myps>();
    m.gg = &target;
    m.gogo = true;
  });
  // The coin covers 5 units a frame, so two frames bring it to 10. The third has only 2 left and
  // must stop at 12 instead of running on to 15. Only on arrival does it become the target's child
  // and clear its own flag.
  r.frames(2);
  EXPECT_EQ(r.at("coin").position(), eng::Vec3(10, 0, 0));
  EXPECT_EQ(r.at("coin").parent(), nullptr);
  r.frame();
  EXPECT_EQ(r.at("coin").position(), eng::Vec3(12, 0, 0));
  EXPECT_EQ(r.at("coin").parent(), &r.at("target"));
  EXPECT_FALSE(r.get<myps>("coin").gogo);
}

TEST(Effects, ToggleButtonDimsAndRestoresOncePerClick) {
  Rig r;
  r.open("menu", [](eng::World& w) {
    auto& b = w.make("auto");
    b.add<eng::UiPicture>("", eng::Rgba{0.2f, 0.4f, 0.6f, 1});
    b.add<eng::UiButton>();
    b.add<onoff>();
  });
  r.frame();
  auto& img = r.get<eng::UiPicture>("auto");
  auto& button = r.get<eng::UiButton>("auto");
  button.click();
  EXPECT_EQ(img.colour(), (eng::Rgba{0.2f, 0.4f, 0.6f, 0.25f}));
  // Shown again: still one flip per click.
  r.at("auto").set_active(false);
  // A frame in each state lets the component go through hiding and showing. If showing it again
  // registered a second click handler, the next click would flip twice and leave the alpha at
  // 0.25.
  r.frame();
  r.at("auto").set_active(true);
  r.frame();
  button.click();
  EXPECT_EQ(img.colour().a, 1.f);
  EXPECT_FALSE(r.get<onoff>("auto").on());
  EXPECT_TRUE(r.world.log().contains("is working"));
}
