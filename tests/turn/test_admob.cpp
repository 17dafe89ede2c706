// The persistent state object: adverts, the single instance, the JSON dump.
#include <gtest/gtest.h>

#include <cstdlib>

#include "turn/fixture.hpp"

using ludo::admob;
using ludo::Colour;
using turnfx::Board;
using turnfx::BoardPlan;

namespace {

// Boot scene with the persistent object, nothing else.
struct Boot {
  // The world is built on a reference to the backend, so the backend must be declared first; it is
  // then also destroyed last.
  eng::HeadlessBackend backend;
  eng::World world{backend};
  // The load time has to be set before the scene opens, because the first interstitial is
  // requested during the frame that ends this constructor. At 60 frames a second the default of 1
  // s takes about 60 frames, and 0.1 s about 6.
  explicit Boot(float load_seconds = 1.0f) {
    world.backend().local_ads().load_seconds = load_seconds;
    world.add_scene("boot", [](eng::World& w) { w.make("persistent").add<admob>(); });
    world.add_scene("menu", [](eng::World& w) { w.make("menu canvas"); });
    world.open_scene("boot");
    world.run_frame(1.0 / 60, 0);
  }
  // Looks the object up anew each time, so it may be called only while the node "persistent"
  // exists.
  admob& state() { return *world.find("persistent")->find<admob>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.run_frame(1.0 / 60, 0);
  }
};

}  // namespace

namespace {

// An advertising service that writes down every call, in order.
struct RecordingAds : eng::AdService {
  std::vector<std::string> calls;
  // Banner and Card write into the service through a plain pointer, so the service must outlive
  // each view it hands out.
  struct Banner : eng::BannerView {
    RecordingAds* s;
    int n;
    Banner(RecordingAds* s, int n) : s(s), n(n) {}
    void load(const eng::AdRequest&) override { s->calls.push_back("banner" + std::to_string(n) + " load"); }
    void destroy() override { s->calls.push_back("banner" + std::to_string(n) + " destroy"); }
  };
  struct Card : eng::Interstitial {
    RecordingAds* s;
    int n;
    Card(RecordingAds* s, int n) : s(s), n(n) {}
    void load(const eng::AdRequest&) override { s->calls.push_back("card" + std::to_string(n) + " load"); }
    // Reports loaded at once, so showii can be tested here without running frames for a load.
    bool is_loaded() const override { return true; }
    void show() override { s->calls.push_back("card" + std::to_string(n) + " show"); }
    void destroy() override { s->calls.push_back("card" + std::to_string(n) + " destroy"); }
  };
  // Raised before use, so the first of each kind is number 1; the number in a log line tells a
  // replacement card from the one before it.
  int banners = 0, cards = 0;
  // The completion callback is dropped without being called. The expected log still holds a banner
  // and a card, so the object must not wait for that callback before making them.
  void initialize(std::function<void()>) override { calls.push_back("init"); }
  std::shared_ptr<eng::BannerView> make_banner(const std::string&, eng::BannerSize, eng::BannerPlace) override {
    calls.push_back("banner" + std::to_string(++banners) + " make");
    return std::make_shared<Banner>(this, banners);
  }
  std::shared_ptr<eng::Interstitial> make_interstitial(const std::string&) override {
    calls.push_back("card" + std::to_string(++cards) + " make");
    return std::make_shared<Card>(this, cards);
  }
};

}  // namespace

TEST(AdmobAdverts, CallsInTheirOrderFromStartToQuit) {
  RecordingAds ads;
  eng::HeadlessBackend backend;
  eng::World w(backend);
  // The service is set while the scene is being built, ahead of the first frame, since the object
  // makes its first calls in that frame. It is declared before the world so that the calls during
  // shutdown still reach it.
  w.add_scene("boot", [&ads](eng::World& ww) { ww.make("persistent").add<admob>().service = &ads; });
  w.open_scene("boot");
  w.run_frame(1.0 / 60, 0);
  admob& a = *w.find("persistent")->find<admob>();
  using V = std::vector<std::string>;
  EXPECT_EQ(ads.calls, (V{"init", "banner1 make", "banner1 load", "card1 make", "card1 load"}));
  ads.calls.clear();
  a.showii();
  // Plays the part of the advertising library: the card on show reports its own closing, which
  // must destroy it and then make and load the next one.
  a.ii->closed.emit(a.ii.get(), eng::AdEventArgs{});
  EXPECT_EQ(ads.calls, (V{"card1 show", "card1 destroy", "card2 make", "card2 load"}));
  ads.calls.clear();
  // The banner goes first, then the card held at that time. Card 1 was destroyed when it closed
  // and must not appear again.
  w.shutdown();
  EXPECT_EQ(ads.calls, (V{"banner1 destroy", "card2 destroy"}));
}

TEST(AdmobAdverts, BannerOncePerRunAcrossBoardWinnerBoard) {
  Board board;
  board.world.add_scene("ludowin", [](eng::World& w) { w.make("winner"); });
  board.open();
  board.frame(0);
  board.world.request_scene("ludowin");
  board.frame(0);
  board.frame(0);
  ASSERT_EQ(board.world.scene_name(), "ludowin");
  // Loads the board scene a second time. Its builder adds no persistent object, so a count above 1
  // below would mean that the surviving object had started again.
  board.world.request_scene(board.scene());
  board.frame(0);
  board.frame(0);
  ASSERT_EQ(board.world.scene_name(), board.scene());
  const auto& n = board.world.backend().local_ads().counts();
  EXPECT_EQ(n.initialised, 1);
  EXPECT_EQ(n.banners_made, 1);
  EXPECT_EQ(n.banner_loads, 1);
  EXPECT_EQ(n.interstitials_made, 1);
  EXPECT_EQ(n.interstitial_loads, 1);
  EXPECT_EQ(admob::adinstance(board.world).get(), &board.state()) << "the object survives the loads";
}

// About three frames, 0.05 s, have passed by the end, far less than the 1 s load. The early call
// must neither show the card nor replace it.
TEST(AdmobAdverts, ShowBeforeLoadDoesNothing) {
  Boot b(1.0f);
  b.state().showii();
  b.frames(2);
  EXPECT_EQ(b.world.backend().local_ads().counts().shows, 0);
  EXPECT_EQ(b.world.backend().local_ads().counts().interstitials_made, 1);
  EXPECT_FALSE(b.world.backend().local_ads().showing());
}

TEST(AdmobAdverts, EachCloseBringsExactlyOneNewInterstitial) {
  Boot b(0.1f);
  b.frames(10);
  // Kept for comparing addresses only; it must not be dereferenced once the card has been
  // replaced.
  auto* first = b.state().ii.get();
  b.state().showii();
  EXPECT_TRUE(b.world.backend().local_ads().showing());
  b.state().showii();  // a second call while it shows changes nothing
  EXPECT_EQ(b.world.backend().local_ads().counts().shows, 1);
  b.world.backend().local_ads().close_shown();
  b.frames(1);  // the closed notice arrives with the next frame
  const auto& n = b.world.backend().local_ads().counts();
  EXPECT_EQ(n.interstitials_destroyed, 1);
  EXPECT_EQ(n.interstitials_made, 2);
  EXPECT_EQ(n.interstitial_loads, 2);
  EXPECT_NE(b.state().ii.get(), first);
  // Ten frames also give the second card time to load, which the next showii needs.
  b.frames(10);
  EXPECT_EQ(b.world.backend().local_ads().counts().interstitials_made, 2) << "no request without a close";
  b.state().showii();
  b.world.backend().local_ads().close_shown();
  b.frames(1);
  EXPECT_EQ(b.world.backend().local_ads().counts().interstitials_made, 3);
}

TEST(AdmobAdverts, StaleClosedNoticeIsIgnored) {
  Boot b(0.1f);
  b.frames(10);
  // This shared pointer keeps the first card alive after the object has let go of it, so it can
  // still send a notice.
  auto old = b.state().ii;
  b.state().showii();
  b.world.backend().local_ads().close_shown();
  b.frames(1);
  ASSERT_EQ(b.world.backend().local_ads().counts().interstitials_made, 2);
  // The late notice comes both ways, through the card's event and straight into the handler. The
  // second way shows that the handler itself must tell an old sender from the current card.
  old->closed.emit(old.get(), eng::AdEventArgs{});  // the old card speaks again
  b.state().HandleOnAdClosed(old.get(), eng::AdEventArgs{});
  EXPECT_EQ(b.world.backend().local_ads().counts().interstitials_made, 2);
}

TEST(AdmobAdverts, QuitDestroysBannerThenInterstitialAndToleratesNone) {
  {
    Boot b;
    b.world.shutdown();
    EXPECT_EQ(b.world.backend().local_ads().counts().banners_destroyed, 1);
    EXPECT_EQ(b.world.backend().local_ads().counts().interstitials_destroyed, 1);
  }

  // An object that never started has neither; the quit and showii must cope.
  eng::HeadlessBackend backend;
  eng::World w(backend);
  // A disabled component is created but not started, and starting is what requests the adverts.
  w.add_scene("s", [](eng::World& ww) { ww.make("p").add<admob>().set_enabled(false); });
  w.open_scene("s");
  w.run_frame(1.0 / 60, 0);
  auto* a = w.find("p")->find<admob>();
  EXPECT_TRUE(a->was_created());
  EXPECT_FALSE(a->was_started());
  a->showii();
  w.shutdown();
  EXPECT_EQ(w.backend().local_ads().counts().banners_destroyed, 0);
  EXPECT_TRUE(w.errors().empty());
}

TEST(AdmobInstance, SecondObjectDestroysItselfAndKeepsTheFirst) {
  Boot b;
  admob& first = b.state();
  first.currentScene = "ludon";
  first.vsone = true;
  first.owin = {3, 1};
  first.brcount = 4;
  b.world.add_scene("again", [](eng::World& w) {
    auto& a = w.make("persistent 2").add<admob>();
    // Differs from the first object's value, so a duplicate that wrote its state over the first
    // would be noticed below.
    a.currentScene = "ludosh";
  });
  b.world.request_scene("again");
  b.frames(3);
  EXPECT_EQ(admob::adinstance(b.world).get(), &first);
  EXPECT_EQ(b.world.find("persistent 2"), nullptr);
  EXPECT_EQ(first.currentScene, "ludon");
  EXPECT_TRUE(first.vsone);
  EXPECT_EQ(first.owin, (std::vector<std::uint8_t>{3, 1}));
  EXPECT_EQ(first.brcount, 4);
  EXPECT_EQ(b.world.backend().local_ads().counts().banners_made, 1);
  EXPECT_EQ(b.world.backend().local_ads().counts().interstitials_made, 1);
}

TEST(AdmobInstance, HandleClearsWhenTheObjectGoesAndReadersLogOnce) {
  Boot b;
  ASSERT_TRUE(admob::adinstance(b.world));
  b.world.find("persistent")->destroy();
  b.frames(1);
  EXPECT_FALSE(admob::adinstance(b.world));
  // One MissingRefs serves both lookups: the first reports the missing object, and the second
  // returns null again without adding an error.
  ludo::MissingRefs refs;
  EXPECT_EQ(admob::find(b.world, refs, "test"), nullptr);
  EXPECT_EQ(admob::find(b.world, refs, "test"), nullptr);
  EXPECT_EQ(b.world.errors().size(), 1u);
}

TEST(AdmobInstance, UnitIdsComeFromTheEnvironmentAndAreNotLogged) {
  ::setenv("LUDO_AD_BANNER_ID", "unit-banner-xyz", 1);
  ::setenv("LUDO_AD_INTERSTITIAL_ID", "unit-card-xyz", 1);
  {
    // The inner scope ends this world before the variables are removed, and the second Boot then
    // reads the environment afresh. Both ids end in "xyz", so one search finds either of them in a
    // log line.
    Boot b;
    EXPECT_EQ(b.state().b, "unit-banner-xyz");
    EXPECT_EQ(b.state().i1, "unit-card-xyz");
    for (auto& line : b.world.log().lines()) EXPECT_EQ(line.find("xyz"), std::string::npos) << line;
  }
  ::unsetenv("LUDO_AD_BANNER_ID");
  ::unsetenv("LUDO_AD_INTERSTITIAL_ID");
  Boot b;
  EXPECT_EQ(b.state().b, "");
  EXPECT_EQ(b.state().i1, "");
}

TEST(AdmobJson, NullWithoutInstanceAndAllScoresByNameInOrder) {
  EXPECT_EQ(ludo::persistent_json(nullptr), "null");
  Boot b;
  admob& a = b.state();
  a.currentScene = "lu\"do";
  a.vsone = true;
  a.owin = {2, 5};
  a.vocount = -3;
  a.obcount = 7;
  std::string j = ludo::persistent_json(&a);
  // Searching backwards from position 0 can match only at the start, so this checks a prefix. The
  // quote inside the scene name must come out escaped.
  EXPECT_EQ(j.rfind("{\"currentScene\": \"lu\\\"do\", \"vsone\": true, \"owin\": [2, 5], \"kills\": {\"brcount\": 0, ", 0),
            0u)
      << j;
  EXPECT_NE(j.find("\"vocount\": -3"), std::string::npos);
  EXPECT_NE(j.find("\"obcount\": 7"), std::string::npos);
  // The violet counts come before the orange ones, unlike the colour order used for boards.
  // Readers of the dump may rely on this order, so it is pinned here.
  EXPECT_LT(j.find("\"vbcount\""), j.find("\"obcount\""));
  EXPECT_TRUE(j.ends_with("\"oycount\": 0, \"ovcount\": 0}}")) << j;
  std::size_t names = 0;
  // The closing quote in the pattern keeps the search to key names. Six colours against five
  // others give 30 keys.
  for (std::size_t p = j.find("count\""); p != std::string::npos; p = j.find("count\"", p + 1)) ++names;
  EXPECT_EQ(names, 30u);
}
