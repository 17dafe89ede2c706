// Services: random draws, sound sources, web addresses, the advert stand-in, settings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/probe.hpp"
#include "eng/ad_card.hpp"
#include "eng/synth.hpp"

using namespace probe;

TEST(EngineServices, RandomRangesAndScriptedDraws) {
  eng::Random r(42);
  // The integer range leaves out its upper end: int_between(1, 7) gives 1 to 6. For reals both
  // ends are accepted.
  for (int i = 0; i < 2000; ++i) {
    int v = r.int_between(1, 7);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    float f = r.real_between(-2.f, 2.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 2.f);
  }
  eng::Random a(7), b(7);
  EXPECT_EQ(a.int_between(0, 1000000), b.int_between(0, 1000000)) << "a seed repeats its draws";
  // Scripted values are handed out in order and pulled into the range of the draw that takes them:
  // 6 fits 1..6, 400 becomes 359 in 0..359, and -5 becomes 1 in 1..6.
  r.script_ints({6, 400, -5});
  r.keep_history(true);
  EXPECT_EQ(r.int_between(1, 7), 6);
  EXPECT_EQ(r.int_between(0, 360), 359) << "scripted values are kept inside the draw's range";
  EXPECT_EQ(r.int_between(1, 7), 1);
  ASSERT_EQ(r.history().size(), 3u);
  EXPECT_EQ(r.history()[1].hi, 360);
}

TEST(EngineServices, SoundSourcePlayRestartsAndOneShotsOverlap) {
  Rig rig;
  auto& n = rig.world.make("aud");
  auto& src = n.add<eng::SoundSource>();
  auto clip = std::make_shared<eng::SoundClip>();
  clip->name = "myturn";
  clip->samples.assign(22050 / 2, 0.f);  // half a second
  EXPECT_FLOAT_EQ(clip->seconds(), 0.5f);
  src.set_clip(clip);
  src.play_once(clip);
  EXPECT_FALSE(src.is_playing()) << "one-shots do not count as playing";
  src.play();
  EXPECT_TRUE(src.is_playing());
  // Twenty frames are about 0.33 s of the half second; fifteen more make about 0.58 s, past its
  // end.
  rig.frames(20);
  EXPECT_TRUE(src.is_playing());
  rig.frames(15);
  EXPECT_FALSE(src.is_playing());
  src.play();
  src.set_clip(clip);  // the same clip goes on
  EXPECT_TRUE(src.is_playing());
  // A separate clip object with the same samples and another name, so that set_clip sees a change.
  auto other = std::make_shared<eng::SoundClip>(*clip);
  other->name = "roll";
  src.set_clip(other);  // another clip stops the plain play
  EXPECT_FALSE(src.is_playing());
  std::vector<eng::SoundEvent::Kind> kinds;
  for (auto& e : rig.world.sounds()) kinds.push_back(e.kind);
  // The clip that ran out by itself left no Stop, and setting the same clip again left no event;
  // the single Stop comes from the change of clip.
  EXPECT_EQ(kinds, (std::vector<eng::SoundEvent::Kind>{eng::SoundEvent::PlayOnce, eng::SoundEvent::Play,
                                                        eng::SoundEvent::Play, eng::SoundEvent::Stop}));
}

TEST(EngineServices, SoundsReachTheBackendWhetherOrNotTheWorldKeepsThem) {
  // Counts what the world passes on to its backend. It is declared before the world that uses it,
  // and so outlives it.
  struct Heard : eng::HeadlessBackend {
    int n = 0;
    void sound(const eng::SoundEvent&, const eng::SoundClip*) override { ++n; }
  } backend;
  eng::World world(backend);
  auto& src = world.make("aud").add<eng::SoundSource>();
  auto clip = std::make_shared<eng::SoundClip>();
  clip->samples.assign(100, 0.f);
  src.set_clip(clip);
  src.play_once(clip);
  EXPECT_EQ(world.sounds().size(), 1u);
  // Turning the record off also empties it: the event from the first play_once is gone.
  world.keep_sounds(false);
  EXPECT_TRUE(world.sounds().empty());
  src.play_once(clip);
  src.play_once(clip);
  EXPECT_TRUE(world.sounds().empty()) << "not kept";
  EXPECT_EQ(backend.n, 3) << "still played";
}

// A world's locals: one of each type, its own in each world, whichever world first asked for a type.
TEST(EngineServices, WorldLocalsAreOnePerTypeAndWorld) {
  struct A { int v = 0; };
  struct B { int v = 0; };
  eng::HeadlessBackend backend;
  eng::World one(backend), two(backend);
  one.local<A>().v = 1;
  two.local<B>().v = 2;  // B's slot lies past what the first world holds
  one.local<B>().v = 3;
  two.local<A>().v = 4;
  EXPECT_EQ(one.local<A>().v, 1);
  EXPECT_EQ(one.local<B>().v, 3);
  EXPECT_EQ(two.local<A>().v, 4);
  EXPECT_EQ(two.local<B>().v, 2);
  EXPECT_EQ(&one.local<A>(), &one.local<A>());
  EXPECT_NE(static_cast<void*>(&one.local<A>()), static_cast<void*>(&one.local<B>()));
}

TEST(EngineServices, OnlySafeWebAddressesOpen) {
  struct Case { const char* url; bool ok; };
  for (Case c : {Case{"https://example.org/terms", true}, Case{"http://example.org", false},
                 Case{"https://", false}, Case{"https://a b", false}, Case{"https://x\n;rm", false},
                 Case{"file:///etc/passwd", false}, Case{"--help", false}, Case{"", false}}) {
    Rig rig;
    // With an opener present, a refusal comes from the address itself: a scheme other than https,
    // no host, a space or line break, or no scheme at all.
    rig.backend.opener = true;
    EXPECT_EQ(rig.world.device().open_address(c.url), c.ok) << c.url;
    EXPECT_EQ(rig.world.device().opened().size(), c.ok ? 1u : 0u);
    if (!c.ok) {
      EXPECT_EQ(rig.world.device().open_failure(), "not a plain https address");
    }
  }
  // With no opener a plain address is not opened either, and the caller hears why.
  Rig rig;
  EXPECT_FALSE(rig.world.device().open_address("https://example.org/terms"));
  EXPECT_TRUE(rig.world.device().opened().empty());
  EXPECT_EQ(rig.world.device().open_failure(), "no program to open web addresses could start");
}

TEST(EngineServices, TheBackKeyGoesToTheFirstThatClaimsIt) {
  Rig rig;
  EXPECT_FALSE(rig.world.keys().claim_back());
  rig.world.back_key();
  rig.frame();
  EXPECT_TRUE(rig.world.keys().back_went_down());
  // Claiming takes the press but leaves back_went_down() true, so other readers in the same frame
  // still see that the key was pressed.
  EXPECT_TRUE(rig.world.keys().claim_back());
  EXPECT_FALSE(rig.world.keys().claim_back()) << "one press, one taker";
  EXPECT_TRUE(rig.world.keys().back_went_down());
  rig.world.back_key();
  rig.frame();
  EXPECT_TRUE(rig.world.keys().claim_back()) << "the next press is free again";
  rig.frame();
  EXPECT_FALSE(rig.world.keys().claim_back());
}

TEST(EngineServices, AdvertStandInLoadsShowsAndTellsOfTheClose) {
  Rig rig;
  auto& ads = rig.world.backend().local_ads();
  ads.load_seconds = 0.5f;
  auto card = ads.make_interstitial("");
  int closes = 0;
  card->closed.add([&](const void* sender, const eng::AdEventArgs&) {
    EXPECT_EQ(sender, card.get());
    ++closes;
  });
  card->load(eng::AdRequest::Builder().build());
  rig.frame();
  EXPECT_FALSE(card->is_loaded());
  card->show();
  EXPECT_FALSE(ads.showing()) << "nothing to show before it has loaded";
  rig.frames(31);
  ASSERT_TRUE(card->is_loaded());
  card->show();
  EXPECT_TRUE(ads.showing());
  EXPECT_TRUE(rig.world.build_draw_list().interstitial);
  // A click beside the close button does nothing; on it, closes the card. The notice comes between frames.
  eng::Rect2 close = eng::interstitial_close_rect(rig.world.screen());
  rig.world.press(close.min - eng::Vec2(5, 0));
  rig.world.release(close.min - eng::Vec2(5, 0));
  rig.frame();
  EXPECT_TRUE(ads.showing());
  eng::Vec2 mid = (close.min + close.max) * 0.5f;
  rig.world.press(mid);
  rig.world.release(mid);
  rig.frame();
  EXPECT_FALSE(ads.showing());
  EXPECT_EQ(closes, 0);
  rig.frame();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(card->is_loaded()) << "an advert shows once";
}

TEST(EngineServices, SettingsReadZeroWhenAbsent) {
  eng::MemorySettings s;
  // A missing key reads as 0, so a caller cannot tell it from a stored 0.
  for (const char* k : {"plyr", "qm", "owin1", "terms", "ludo"}) EXPECT_EQ(s.get(k), 0) << k;
  s.set("plyr", 4);
  EXPECT_EQ(s.get("plyr"), 4);
  s.delete_all();
  EXPECT_EQ(s.get("plyr"), 0);
}

TEST(EngineServices, SynthesisedClipsHaveTheirLengthAndStayInRange) {
  using eng::synth::Part;
  using eng::synth::Wave;
  auto chime = eng::synth::make("myturn", {Part{Wave::Sine, 660, 660, 0.2f}, Part{Wave::Triangle, 880, 990, 0.3f},
                                           Part{Wave::Noise, 0, 0, 0.1f, 0.9f, 0.f, 0.f, 0.05f}});
  EXPECT_NEAR(chime->seconds(), 0.5f, 1e-3f);  // known before the samples are made
  EXPECT_EQ(chime->name, "myturn");
  const std::vector<float>& pcm = chime->pcm();
  EXPECT_EQ(pcm.size(), static_cast<std::size_t>(std::ceil(0.5f * 22050)));
  EXPECT_NEAR(chime->seconds(), 0.5f, 1e-3f);
  float peak = 0;
  for (float s : pcm) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.1f);
  EXPECT_LE(peak, 1.f);
  auto again = eng::synth::make("myturn", {Part{Wave::Sine, 660, 660, 0.2f}, Part{Wave::Triangle, 880, 990, 0.3f},
                                           Part{Wave::Noise, 0, 0, 0.1f, 0.9f, 0.f, 0.f, 0.05f}});
  EXPECT_EQ(again->pcm(), pcm) << "the same samples whenever they are made";
  EXPECT_EQ(eng::synth::make("x", {})->seconds(), 0.f);
}

TEST(EngineServices, BareScreenshotNamesGoToTheDataFolderFromTheStart) {
  eng::HeadlessBackend b;
  eng::World w(b);
  w.device().set_data_folder("/data/ludo");
  w.grab().capture("before.png");  // before any frame has run
  w.run_frame();
  w.grab().capture("after.png");
  // A name with a folder in it is kept as it stands; the data folder goes in front of bare names.
  w.grab().capture("shots/here.png");
  EXPECT_EQ(w.grab().requested(), (std::vector<std::string>{"/data/ludo/before.png", "/data/ludo/after.png",
                                                            "shots/here.png"}));
}

// Every capture is told as done, with the cause when it was not written.
TEST(EngineServices, CapturesThatCannotBeWrittenSayWhy) {
  eng::HeadlessBackend b;
  eng::World w(b);
  w.device().set_data_folder(::testing::TempDir());
  w.grab().capture("nothing-drawn.png");
  w.run_frame();
  ASSERT_EQ(w.grab().done().size(), 1u);
  EXPECT_EQ(w.grab().done()[0].error, "nothing is drawn in this run");
  EXPECT_TRUE(w.log().contains("screenshot " + w.grab().done()[0].path + " was not written: nothing is drawn in this run"));
  // The file writer on its own: a link of the name is replaced, a failed write leaves nothing.
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("grab-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "target") << "keep";
  fs::create_symlink(dir / "target", dir / "shot.png");
  auto writes = [](const std::string& tmp) { return static_cast<bool>(std::ofstream(tmp) << "picture"); };
  EXPECT_EQ(eng::ScreenGrab::write_replacing((dir / "shot.png").string(), writes), "");
  EXPECT_FALSE(fs::is_symlink(dir / "shot.png"));
  std::ifstream target(dir / "target");
  std::string kept;
  target >> kept;
  EXPECT_EQ(kept, "keep");
  EXPECT_EQ(eng::ScreenGrab::write_replacing((dir / "failed.png").string(), [](const std::string&) { return false; }),
            "the picture could not be written");
  EXPECT_EQ(eng::ScreenGrab::write_replacing((dir / "missing" / "a.png").string(), writes),
            "cannot make a file in " + (dir / "missing").string() + ": No such file or directory");
  // What takes the name while the picture is written is looked at again: a FIFO that
  // appeared meanwhile stays and the write fails; a new regular file is replaced.
  auto appears = [&](const char* name, bool fifo) {
    return [&dir, name, fifo](const std::string& tmp) {
      const std::string at = (dir / name).string();
      if (fifo ? ::mkfifo(at.c_str(), 0600) != 0 : !(std::ofstream(at) << "other")) return false;
      return static_cast<bool>(std::ofstream(tmp) << "picture");
    };
  };
  EXPECT_EQ(eng::ScreenGrab::write_replacing((dir / "late-fifo").string(), appears("late-fifo", true)),
            "it is not a regular file (a FIFO)");
  EXPECT_TRUE(fs::is_fifo(dir / "late-fifo"));
  EXPECT_EQ(eng::ScreenGrab::write_replacing((dir / "late-file").string(), appears("late-file", false)), "");
  std::ifstream late(dir / "late-file");
  std::string picture;
  late >> picture;
  EXPECT_EQ(picture, "picture");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"late-fifo", "late-file", "shot.png", "target"}));
  fs::remove_all(dir);
}

namespace {
// Plays a click every frame and counts its routine's one-frame waits.
struct Busy : eng::Script {
  eng::ClipRef clip = [] {
    auto c = std::make_shared<eng::SoundClip>();
    c->samples.assign(100, 0.f);
    return c;
  }();
  int resumed = 0;
  void started() override { run(loop()); }
  void each_frame() override { node().find<eng::SoundSource>()->play_once(clip); }
  eng::Routine loop() {
    for (;;) {
      co_await eng::next_frame();
      ++resumed;
    }
  }
};
// Stands for the person at the screen: it keeps looking while the game is paused.
struct Watcher : eng::Script {
  int frames = 0;
  void each_frame() override { ++frames; }
  bool outside_game() const override { return true; }
};
}  // namespace

// A full-screen advert pauses the game beneath it: no game time, no step, frame or late call,
// no tween, no routine, no sound and no back key for the game until it closes.
TEST(EngineServices, AFullScreenAdvertPausesTheGameAndTakesTheBackKey) {
  Rig rig;
  auto& ads = rig.world.backend().local_ads();
  ads.load_seconds = 0;
  Journal j;
  auto& n = rig.world.make("game");
  n.add<eng::SoundSource>();
  n.add<Probe>(j, "p");
  auto& busy = n.add<Busy>();
  auto& watcher = rig.world.make("player").add<Watcher>();
  rig.world.tweens().move_to(n, {10, 0, 0}, 1.f);
  auto card = ads.make_interstitial("");
  card->load(eng::AdRequest::Builder().build());
  rig.frames(2);
  ASSERT_TRUE(card->is_loaded());
  card->show();
  ASSERT_TRUE(ads.covers_screen());

  const float t0 = rig.world.clock().now();
  const auto frame0 = rig.world.frames();
  const eng::Vec3 at0 = n.position();
  const std::size_t sounds0 = rig.world.sounds().size(), notes0 = j.size();
  const int resumed0 = busy.resumed, watched0 = watcher.frames;
  rig.world.focus(false);
  rig.frames(30);
  rig.world.back_key();
  rig.frame();
  EXPECT_FALSE(ads.covers_screen()) << "the back key closes the advert";
  EXPECT_FALSE(rig.world.keys().back_went_down()) << "and reaches nothing else";
  EXPECT_EQ(rig.world.clock().now(), t0);
  EXPECT_EQ(rig.world.frames(), frame0);
  EXPECT_EQ(n.position(), at0);
  EXPECT_EQ(rig.world.sounds().size(), sounds0);
  EXPECT_EQ(j.size(), notes0) << j.back();
  EXPECT_EQ(busy.resumed, resumed0);
  EXPECT_EQ(watcher.frames, watched0 + 31);

  // Once it has closed the game goes on where it stood; the held focus notice comes first.
  rig.frame();
  EXPECT_GT(rig.world.clock().now(), t0);
  EXPECT_NE(n.position(), at0);
  EXPECT_GT(rig.world.sounds().size(), sounds0);
  EXPECT_EQ(busy.resumed, resumed0 + 1);
  ASSERT_GT(j.size(), notes0);
  EXPECT_EQ(j[notes0], "p:blur");
  EXPECT_EQ(ads.counts().closes, 1);
}

namespace {
// A platform's advertising service seen by the world only through the service seam.
struct CoverAds : eng::AdService {
  bool up = true;
  std::vector<std::string> heard;
  void initialize(std::function<void()>) override {}
  std::shared_ptr<eng::BannerView> make_banner(const std::string&, eng::BannerSize, eng::BannerPlace) override {
    return nullptr;
  }
  std::shared_ptr<eng::Interstitial> make_interstitial(const std::string&) override { return nullptr; }
  bool covers_screen() const override { return up; }
  void cover_release(eng::Vec2 px, eng::Vec2) override { heard.push_back("release " + std::to_string(int(px.x))); }
  void cover_back() override {
    heard.push_back("back");
    up = false;
  }
};
struct PlatformBackend : eng::HeadlessBackend {
  CoverAds ads_service;
  eng::AdService& ads() override { return ads_service; }
};
}  // namespace

// The world takes its advertising service from the backend and hands a covering advert the
// presses and the back key; the game's frame waits meanwhile.
TEST(EngineServices, TheBackendsAdvertServiceTakesTheInputWhileItCovers) {
  PlatformBackend backend;
  eng::World w(backend);
  EXPECT_EQ(&w.ads(), &backend.ads_service);
  EXPECT_EQ(&w.bridge(), &backend.bridge());
  Journal j;
  w.make("game").add<Probe>(j, "p");
  j.clear();  // its creation runs at once
  w.press({12, 30});
  w.release({12, 30});
  w.run_frame(1.0 / 60, 1);
  EXPECT_EQ(backend.ads_service.heard, (std::vector<std::string>{"release 12"}));
  EXPECT_TRUE(j.empty()) << j.front();
  EXPECT_EQ(w.frames(), 0u);
  w.back_key();
  w.run_frame(1.0 / 60, 1);
  EXPECT_EQ(backend.ads_service.heard.back(), "back");
  EXPECT_FALSE(w.keys().back_went_down());
  w.run_frame(1.0 / 60, 1);
  EXPECT_EQ(w.frames(), 1u);
  EXPECT_FALSE(j.empty()) << "the game runs once the advert is gone";
}
