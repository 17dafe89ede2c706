/*
 * Drives the scripted run loop and the session entry point on a headless backend, checking exit
 * codes, end reasons, frame counts and the exact words on stderr. Small scenes are built in code
 * and registered by name in a Rig, which owns the backend, the world, the hooks and the captured
 * output. The scripts inside those scenes report back through a single text label, so a test
 * learns what an input reached by reading that label. Loop tests open a scene and pass a parsed
 * script or limits to run_loop, while session tests hand whole Options to run_session and let it
 * open the scene. Each case uses a fresh Rig, because frame counts, loaded scenes and settings
 * stay in the world.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/run.hpp"
#include "eng/ads.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"

namespace {

using ludo::app::Options;
using ludo::app::RunResult;
using ludo::app::ScriptRunner;

// Both lookups are dereferenced unchecked, so the current scene must hold a "status" object with a
// label. The "next" and "reader" scenes have none.
void set_status(eng::World& w, const std::string& text) { w.find("status")->find<eng::UiLabel>()->set_text(text); }

// Writes the same word whichever piece is tapped, so the label shows that a tap landed but not
// where.
struct TapToStatus : eng::Script {
  void tap_released_over() override { set_status(world(), "tapped"); }
};
struct BackToStatus : eng::Script {
  void each_frame() override {
    if (world().keys().back_went_down()) set_status(world(), "back");
  }
};
// Requests a scene after a number of frames, or quits when the name is empty.
struct LeaveAfter : eng::Script {
  LeaveAfter(int frames, std::string to) : frames(frames), to(std::move(to)) {}
  void each_frame() override {
    // Acts on one call only: with frames = 5, calls 1 to 4 return here, call 5 leaves, and from
    // call 6 on seen is already past the mark.
    if (++seen != frames) return;
    if (to.empty()) world().device().quit();
    else world().request_scene(to);
  }
  int frames, seen = 0;
  std::string to;
};
// Holds a pointer to the caller's bool, so the result can still be read from the Rig after the run
// has ended.
struct NoteQuit : eng::Script {
  explicit NoteQuit(bool& flag) : flag(&flag) {}
  void app_quitting() override { *flag = true; }
  bool* flag;
};

// A camera, a button that writes "pressed" into a label, a tappable piece and a bare object.
void build_tiny(eng::World& w) {
  // The camera sits at z = -10 and the pieces near z = 0, so a smaller z is nearer to it. The "in
  // front" piece of build_crowded depends on this.
  auto& cam = w.make("camera");
  cam.set_position({0, 0, -10});
  cam.add<eng::Camera>().half_height = 5;
  auto& canvas = w.make("canvas");
  canvas.add<eng::Canvas>();
  auto& button = w.make("press", &canvas);
  // The anchors are the middle of the canvas and the offsets count from there: this rect is 120 by
  // 60 around the centre, and the label's is 200 by 60 around (0, 200), so the two do not overlap.
  button.add<eng::UiRect>(eng::Vec2{0.5f}, eng::Vec2{0.5f}, eng::Vec2{-60, -30}, eng::Vec2{60, 30});
  button.add<eng::UiButton>().clicked.add([&w] { set_status(w, "pressed"); });
  auto& status = w.make("status", &canvas);
  status.add<eng::UiRect>(eng::Vec2{0.5f}, eng::Vec2{0.5f}, eng::Vec2{-100, 170}, eng::Vec2{100, 230});
  status.add<eng::UiLabel>("idle");
  auto& piece = w.make("piece");
  piece.set_position({2, 2, 0});
  piece.add<eng::BoxArea>(eng::Vec3{1, 1, 1});
  piece.add<TapToStatus>();
  cam.add<BackToStatus>();
  // Has no rect, collider or label, so click, tap and expect-text each have their own reason to
  // refuse it.
  w.make("plain");
}

// Elements a press cannot reach: hidden, covered by interface or by another piece,
// drawn with no picture, off the screen, with the collider off.
void build_crowded(eng::World& w) {
  // Starts from the tiny scene, so "press" and "piece" stay reachable as a control, and the
  // canvas, label and main camera used below exist.
  build_tiny(w);
  eng::Node& canvas = *w.find("canvas");
  // Makes an 80 by 40 button around the given offset that writes its own name into the label, so a
  // press landing on the wrong button would show. The click handler copies name because it runs
  // long after this lambda has returned.
  auto button = [&](const std::string& name, eng::Vec2 at) -> eng::Node& {
    auto& b = w.make(name, &canvas);
    b.add<eng::UiRect>(eng::Vec2{0.5f}, eng::Vec2{0.5f}, at - eng::Vec2{40, 20}, at + eng::Vec2{40, 20});
    b.add<eng::UiPicture>();
    b.add<eng::UiButton>().clicked.add([&w, name] { set_status(w, name); });
    return b;
  };
  button("hidden", {0, -200}).set_active(false);
  button("under", {0, -300});
  auto& cover = w.make("cover", &canvas);
  // Spans -80..80 by -340..-260 and so encloses "under", which takes up -40..40 by -320..-280. It
  // has a picture but no button: being drawn on top is enough to block a press.
  cover.add<eng::UiRect>(eng::Vec2{0.5f}, eng::Vec2{0.5f}, eng::Vec2{-80, -340}, eng::Vec2{80, -260});
  cover.add<eng::UiPicture>();
  // The picture is there but switched off. That differs from "press", which has no picture
  // component at all and still takes clicks.
  button("faded", {0, -400}).find<eng::UiPicture>()->set_enabled(false);
  // At 1960 to 2040 to the right of the centre, it lies past the edge of the screen.
  button("away", {2000, 0});
  // Pieces: one under a panel, one under a nearer piece, one whose collider is off.
  auto piece = [&](const std::string& name, eng::Vec3 at) -> eng::Node& {
    auto& p = w.make(name);
    p.set_position(at);
    p.add<eng::BoxArea>(eng::Vec3{1, 1, 1});
    p.add<TapToStatus>();
    return p;
  };
  piece("shaded", {-2, 2, 0});
  auto& shade = w.make("shade", &canvas);
  // The panel has to lie over the piece as the camera sees it, so the world position is turned
  // into pixels and then into an offset from the screen centre. On a 1000 by 1000 screen, pixel
  // (300, 700) would become (-200, 200). This needs the camera made by build_tiny.
  auto px = w.main_camera()->to_screen({-2, 2, 0});
  eng::Vec2 off = eng::Vec2(px.x, px.y) - w.screen() * 0.5f;
  shade.add<eng::UiRect>(eng::Vec2{0.5f}, eng::Vec2{0.5f}, off - eng::Vec2{30}, off + eng::Vec2{30});
  shade.add<eng::UiPicture>();
  piece("behind", {2, -2, 0});
  // Same x and y as "behind" but one unit nearer to the camera, so a tap aimed at "behind" meets
  // this one first. The space in the name also checks that a script takes the rest of the line as
  // the name.
  piece("in front", {2, -2, -1});
  piece("asleep", {-2, -2, 0}).find<eng::BoxArea>()->set_enabled(false);
}

// Shows the interstitial as soon as it has loaded.
struct ShowAdvert : eng::Script {
  // Set in started() and used unchecked in each_frame(), so started() has to run first.
  std::shared_ptr<eng::Interstitial> ad;
  void started() override {
    ad = world().ads().make_interstitial("");
    ad->load({});
  }
  void each_frame() override {
    // Nothing here records that show() was called, so whether the advert comes back after being
    // closed is up to the ad object. The close test expects exactly one close and no advert
    // showing afterwards.
    if (ad->is_loaded()) ad->show();
  }
};

struct Rig {
  // Declared before world, which is constructed from it. Members are destroyed in reverse order,
  // so the backend also outlives the world.
  eng::HeadlessBackend backend;
  eng::World world{backend};
  ludo::GameHooks hooks;
  std::ostringstream out, err;
  bool quit_noticed = false;
  // Stays -1 until the "reader" scene is built, which tells "never built" apart from a stored
  // value.
  int plyr_at_build = -1;

  Rig() {
    world.add_scene("tiny", build_tiny);
    world.add_scene("leaving", [](eng::World& w) {
      build_tiny(w);
      // Frame 30 is 0.5 simulated seconds at 60 frames a second. The limits in the until-scene and
      // mode tests are chosen to fall before or after it.
      w.find("camera")->add<LeaveAfter>(30, "next");
    });
    world.add_scene("quitting", [](eng::World& w) {
      build_tiny(w);
      w.find("camera")->add<LeaveAfter>(5, "");
    });
    world.add_scene("next", [](eng::World& w) { w.make("camera").add<eng::Camera>(); });
    world.add_scene("crowded", build_crowded);
    world.add_scene("advert", [](eng::World& w) {
      build_tiny(w);
      w.find("camera")->add<ShowAdvert>();
    });
    // No simulated loading time, so a short wait at the top of a script is enough for the advert
    // to be up.
    world.backend().local_ads().load_seconds = 0;
    world.add_scene("reader", [this](eng::World& w) {
      // Reads the setting while the scene is being built, so a value stored only after the scene
      // opened would be missed.
      plyr_at_build = w.settings().get("plyr");
      w.make("camera").add<NoteQuit>(quit_noticed);
    });
  }

  // Opens the scene first, then runs the loop. Empty script text means no script at all (a null
  // pointer), which leaves the limits, a quit or until_scene to end the run. A parse error is
  // recorded as a test failure without stopping here, and the parsed script lives in p until
  // run_loop has returned.
  RunResult run(const std::string& script_text, Options o = {}, std::string scene = "tiny") {
    world.open_scene(scene);
    if (script_text.empty()) return ludo::app::run_loop(world, hooks, o, nullptr, false, err);
    auto p = ludo::app::parse_script(script_text, "s.txt");
    EXPECT_TRUE(p.ok()) << p.error;
    return ludo::app::run_loop(world, hooks, o, &p.script, false, err);
  }
  std::string status() { return world.find("status")->find<eng::UiLabel>()->text(); }
};

// Steps the runner by hand, one tick before each frame. The first tick only presses, and the
// button fires on release, so the label still reads "idle" after that frame. The third tick finds
// nothing left and reports Done without needing another frame.
TEST(AppRun, ClickPressesInOneFrameAndReleasesInTheNext) {
  Rig r;
  r.world.open_scene("tiny");
  auto p = ludo::app::parse_script("click press", "s.txt");
  ScriptRunner runner(p.script, r.hooks);
  EXPECT_EQ(runner.tick(r.world, 0), ScriptRunner::State::Running);
  r.world.run_frame();
  EXPECT_EQ(r.status(), "idle");
  EXPECT_EQ(runner.tick(r.world, 1 / 60.0), ScriptRunner::State::Running);
  r.world.run_frame();
  EXPECT_EQ(r.status(), "pressed");
  EXPECT_EQ(runner.tick(r.world, 2 / 60.0), ScriptRunner::State::Done);
}

TEST(AppRun, ScriptedClickThenExpectTextEndsTheScript) {
  Rig r;
  RunResult res = r.run("wait-scene tiny\nclick press\nexpect-text status pressed\n");
  EXPECT_EQ(res.exit_code, 0) << r.err.str();
  EXPECT_EQ(res.reason, "script-end");
  EXPECT_EQ(res.frames, 3u);  // the scene's first frame, then the press and the release
  EXPECT_EQ(r.err.str(), "");
}

TEST(AppRun, FailingExpectTextGives1AndSaysWhatItRead) {
  Rig r;
  RunResult res = r.run("# first\nexpect-text status pressed\n");
  EXPECT_EQ(res.exit_code, 1);
  EXPECT_EQ(res.reason, "script-end");
  EXPECT_EQ(r.err.str(), "ludo: s.txt:2: expect-text status: expected \"pressed\", read \"idle\"\n");
}

TEST(AppRun, TapAndBackKeyGoThroughTheInputPath) {
  Rig r;
  RunResult res = r.run("tap piece\nexpect-text status tapped\nkey back\nexpect-text status back\n");
  EXPECT_EQ(res.exit_code, 0) << r.err.str();
  // Press, release and key take one frame each; the expect-text lines take none.
  EXPECT_EQ(res.frames, 3u);
}

TEST(AppRun, ScriptsThatCannotGoOnGive3) {
  struct Case {
    const char* script;
    std::optional<double> max_seconds;
    std::optional<std::uint64_t> frames;
    const char* gist;
    const char* reason;
  };
  // Two kinds of stop share exit code 3. A command that cannot be carried out ends with
  // "script-end", and a script still waiting when time is up ends with the name of the limit. The
  // last row sets no limit, so the built-in cap ends it.
  const Case cases[] = {
      {"wait 0.1\nclick ghost", {}, {}, "s.txt:2: no object named \"ghost\"", "script-end"},
      {"click plain", {}, {}, "\"plain\" is not an interface element", "script-end"},
      {"tap plain", {}, {}, "\"plain\" has no collider", "script-end"},
      {"expect-text plain x", {}, {}, "\"plain\" has no text", "script-end"},
      {"autoplay on", {}, {}, "autoplay is not available", "script-end"},
      {"wait 5", 1.0, {}, "the script stopped at s.txt:1 (wait 5): --max-seconds ran out", "max-seconds"},
      {"wait-scene next", {}, 10, "the script stopped at s.txt:1 (wait-scene next): --frames ran out", "frames"},
      {"wait-scene next", {}, {}, "the default limit of 600 simulated seconds ran out", "max-seconds"},
  };
  for (const Case& c : cases) {
    Rig r;
    Options o;
    o.max_seconds = c.max_seconds;
    o.frames = c.frames;
    RunResult res = r.run(c.script, o);
    EXPECT_EQ(res.exit_code, 3) << c.script;
    EXPECT_EQ(res.reason, c.reason) << c.script;
    EXPECT_NE(r.err.str().find(c.gist), std::string::npos) << r.err.str();
  }
}

// A click or tap reaches the named element, or the script stops there and says why.
TEST(AppRun, ClicksAndTapsThatCannotReachTheirElementStopTheScript) {
  const std::pair<const char*, const char*> cases[] = {
      {"click hidden", "s.txt:2: \"hidden\" is not shown"},
      {"click under", "s.txt:2: \"under\" is covered by \"cover\""},
      {"click faded", "s.txt:2: \"faded\" does not take presses (nothing of it is drawn to press)"},
      {"click away", "s.txt:2: \"away\" is off the screen"},
      {"tap shaded", "s.txt:2: \"shaded\" is covered by \"shade\""},
      {"tap behind", "s.txt:2: \"behind\" is covered by \"in front\""},
      {"tap asleep", "s.txt:2: \"asleep\" does not take taps now (its collider is off)"},
  };
  for (auto [script, message] : cases) {
    Rig r;
    RunResult res = r.run(std::string("wait 0.1\n") + script, {}, "crowded");
    EXPECT_EQ(res.exit_code, 3) << script;
    EXPECT_EQ(r.err.str(), "ludo: " + std::string(message) + "\n") << script;
    EXPECT_EQ(r.status(), "idle") << "nothing else was pressed instead";
  }
  // What can be reached still is.
  Rig r;
  RunResult res = r.run("click press\nexpect-text status pressed\ntap in front\nexpect-text status tapped\n", {},
                        "crowded");
  EXPECT_EQ(res.exit_code, 0) << r.err.str();
}

// The advert covers everything until its close button is pressed, which a script can do by name.
TEST(AppRun, AdvertCoversTheScreenUntilItsCloseIsClicked) {
  {
    Rig r;
    // The wait gives ShowAdvert its frames to load and show the advert before the click is tried.
    RunResult res = r.run("wait 0.1\nclick press\n", {}, "advert");
    EXPECT_EQ(res.exit_code, 3);
    EXPECT_EQ(r.err.str(), "ludo: s.txt:2: \"press\" is covered by the advert (advert-close closes it)\n");
  }
  {
    Rig r;
    RunResult res = r.run("wait 0.1\ntap piece\n", {}, "advert");
    EXPECT_EQ(res.exit_code, 3);
    EXPECT_NE(r.err.str().find("\"piece\" is covered by the advert"), std::string::npos) << r.err.str();
  }
  {
    Rig r;
    RunResult res = r.run("wait 0.1\nclick advert-close\nclick press\nexpect-text status pressed\n", {}, "advert");
    EXPECT_EQ(res.exit_code, 0) << r.err.str();
    EXPECT_FALSE(r.world.backend().local_ads().showing());
    // One close shows that the click went to the advert's own button, and the press that follows
    // shows the screen is free again.
    EXPECT_EQ(r.world.backend().local_ads().counts().closes, 1);
  }
  {
    Rig r;
    // The name advert-close is known even when no advert is up, so the message differs from the
    // "no object named" one.
    RunResult res = r.run("click advert-close\n");
    EXPECT_EQ(res.exit_code, 3);
    EXPECT_EQ(r.err.str(), "ludo: s.txt:1: no advert is shown, so there is no advert-close\n");
  }
}

TEST(AppRun, WaitCountsSimulatedSeconds) {
  Rig r;
  RunResult res = r.run("wait 0.5\n");
  EXPECT_EQ(res.exit_code, 0);
  // 0.5 seconds at 1/60 a frame is 30 frames, with no extra frame for ending the script.
  EXPECT_EQ(res.frames, 30u);
  EXPECT_NEAR(res.sim_seconds, 0.5, 1e-9);
}

TEST(AppRun, AutoplayGoesToTheHookWithoutAFrame) {
  Rig r;
  std::vector<bool> calls;
  r.hooks.set_autoplay = [&](bool on) { calls.push_back(on); };
  RunResult res = r.run("autoplay on\nautoplay off\n");
  EXPECT_EQ(res.exit_code, 0);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  // Both commands finish before the first frame is due, so the script ends with no frame run.
  EXPECT_EQ(res.frames, 0u);
}

TEST(AppRun, UntilSceneStopsWhenTheLoadIsRequested) {
  Rig r;
  Options o;
  o.until_scene = "next";
  o.max_seconds = 5;
  RunResult res = r.run("", o, "leaving");
  EXPECT_EQ(res.exit_code, 0);
  EXPECT_EQ(res.reason, "until-scene");
  // The request comes in frame 30 and the run stops with that frame. The load has already been
  // carried out by then, since "next" is in the list of loaded scenes.
  EXPECT_EQ(res.frames, 30u);
  EXPECT_EQ(r.world.scenes_loaded(), (std::vector<std::string>{"leaving", "next"}));
}

TEST(AppRun, UntilSceneNotReachedInTimeGives3) {
  Rig r;
  Options o;
  o.until_scene = "next";
  // 0.25 seconds is 15 frames, half of the 30 that LeaveAfter waits for.
  o.max_seconds = 0.25;
  RunResult res = r.run("", o, "leaving");
  EXPECT_EQ(res.exit_code, 3);
  EXPECT_EQ(res.reason, "max-seconds");
  EXPECT_EQ(res.frames, 15u);
  EXPECT_NE(r.err.str().find("scene \"next\" was not requested before --max-seconds ran out"), std::string::npos);
}

TEST(AppRun, UntilSceneIgnoresRequestsForOtherScenes) {
  Rig r;
  Options o;
  // "tiny" is a registered scene that this run does not request. The load of "next" at frame 30
  // must not end the run, which goes on to the limit of 40.
  o.until_scene = "tiny";
  o.frames = 40;
  RunResult res = r.run("", o, "leaving");
  EXPECT_EQ(res.exit_code, 3);
  EXPECT_EQ(res.reason, "frames");
  EXPECT_EQ(r.world.scene_name(), "next");
}

TEST(AppRun, FramesQuitAndTheDefaultCap) {
  {
    Rig r;
    Options o;
    o.frames = 10;
    RunResult res = r.run("", o);
    // Reaching a limit counts as success here because nothing was being waited for. With an
    // unfinished script or an until_scene not yet reached, the same limit gives 3.
    EXPECT_EQ(res.exit_code, 0);
    EXPECT_EQ(res.reason, "frames");
    EXPECT_EQ(res.frames, 10u);
  }
  {
    Rig r;
    RunResult res = r.run("", {}, "quitting");
    EXPECT_EQ(res.exit_code, 0);
    EXPECT_EQ(res.reason, "quit");
    EXPECT_EQ(res.frames, 5u);
  }
  {
    Rig r;
    RunResult res = r.run("", {});
    EXPECT_EQ(res.exit_code, 0);
    EXPECT_EQ(res.reason, "max-seconds");
    // The default cap of 600 simulated seconds times 60 frames.
    EXPECT_EQ(res.frames, 36000u);
  }
}

TEST(AppRun, ModeIsAppliedEachFrameUntilItTakes) {
  Rig r;
  std::vector<bool> calls;
  r.hooks.set_mode = [&](bool vs) {
    calls.push_back(vs);
    // Refuses twice and accepts on the third call. The run lasts 10 frames, so exactly three calls
    // show that the loop stops asking once the hook returns true.
    return calls.size() == 3;
  };
  Options o;
  o.mode_vs = true;
  o.frames = 10;
  RunResult res = r.run("", o);
  EXPECT_EQ(res.exit_code, 0);
  EXPECT_EQ(calls, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(r.err.str(), "");
}

TEST(AppRun, ModeGivesUpAfterTheFirstLoadPastTheOpeningScene) {
  Rig r;
  int calls = 0;
  r.hooks.set_mode = [&](bool vs) {
    EXPECT_FALSE(vs);
    ++calls;
    return false;
  };
  Options o;
  // An explicit false is a chosen mode, not an unset option, so the hook must still be called, and
  // with false.
  o.mode_vs = false;
  o.frames = 60;
  r.run("", o, "leaving");
  EXPECT_EQ(calls, 30);  // the load happens at the end of frame 30
  EXPECT_NE(r.err.str().find("--mode was not applied"), std::string::npos);
}

// ---------------------------------------------------------------- sessions

std::string write_file(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + "/" + name;
  // The stream is a temporary that is closed at the end of this statement, so the text is on disk
  // before the path is returned. A second call with the same name replaces the file.
  std::ofstream(path) << text;
  return path;
}

ludo::app::SessionEnv headless_env() {
  ludo::app::SessionEnv env;
  // Opened when Options names no scene, as in the seed and script-file tests.
  env.default_scene = "tiny";
  return env;
}

TEST(AppSession, SeedsStoresSettingsAndReports) {
  Rig r;
  r.hooks.persistent_json = [] { return std::optional<std::string>("{\"vsone\":false}"); };
  Options o;
  o.seed = 42;
  o.players = 5;
  // plyr is given here and also through players, with different values, so the result shows which
  // one wins.
  o.sets = {{"coins", 9}, {"plyr", 3}};
  o.json = true;
  o.frames = 3;
  o.scene = "reader";
  int code = ludo::app::run_session(o, r.world, r.hooks, headless_env(), r.out, r.err);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(r.world.random().seed(), 42u);
  EXPECT_EQ(r.plyr_at_build, 5);  // --players wins over --set plyr, and both land before the scene
  // The quit callback reaches the scene's scripts even though the run ended on its frame limit and
  // not on a quit.
  EXPECT_TRUE(r.quit_noticed);
  // With a seed given, no "seed: " line is printed, so stderr stays empty.
  EXPECT_EQ(r.err.str(), "");
  EXPECT_EQ(r.out.str(),
            "{\"frames\":3,\"sim_seconds\":0.05,\"scenes\":[\"reader\"],\"final_scene\":\"reader\","
            "\"reason\":\"frames\",\"errors\":0,\"settings\":{\"coins\":9,\"plyr\":5},\"seed\":42,"
            "\"persistent\":{\"vsone\":false}}\n");
}

TEST(AppSession, PrintsTheSeedItPicks) {
  Rig r;
  Options o;
  o.frames = 1;
  o.json = true;
  ASSERT_EQ(ludo::app::run_session(o, r.world, r.hooks, headless_env(), r.out, r.err), 0);
  std::string e = r.err.str();
  // rfind with position 0 can only match at the start, so this checks that the text begins with
  // "seed: ".
  ASSERT_EQ(e.rfind("seed: ", 0), 0u) << e;
  // Skips the 6 characters of "seed: " and stops at the line break: in "seed: 1234\n" the break is
  // at 10, so 4 characters are taken.
  std::string seed = e.substr(6, e.find('\n') - 6);
  EXPECT_EQ(std::to_string(r.world.random().seed()), seed);
  // The closing brace directly after the seed holds because no persistent_json hook is set, so no
  // "persistent" part follows.
  EXPECT_NE(r.out.str().find("\"seed\":" + seed + "}"), std::string::npos) << r.out.str();
}

TEST(AppSession, RunsAScriptFile) {
  Rig r;
  Options o;
  o.script = write_file("app_session_ok.txt", "click press\nexpect-text status pressed\n");
  o.seed = 1;
  o.json = true;
  EXPECT_EQ(ludo::app::run_session(o, r.world, r.hooks, headless_env(), r.out, r.err), 0) << r.err.str();
  EXPECT_NE(r.out.str().find("\"reason\":\"script-end\""), std::string::npos);
}

TEST(AppSession, BadInputStopsBeforeTheFirstFrameWith2) {
  struct Case {
    std::string scene, until, script_text, gist;
  };
  const Case cases[] = {
      {"nowhere", "", "", "--scene: no scene named \"nowhere\""},
      {"", "nowhere", "", "--until-scene: no scene named \"nowhere\""},
      {"", "", "wait 1\nclick\n", "app_session_bad.txt:2: click needs an object name"},
      {"", "", "wait 1\n\nscreenshot a.png\n", "app_session_bad.txt:3: screenshot needs --offscreen"},
      {"", "", "wait-scene nowhere\n", "app_session_bad.txt:1: no scene named \"nowhere\""},
      {"", "", "<folder>", ": cannot read the script"},
  };
  for (const Case& c : cases) {
    Rig r;
    Options o;
    o.seed = 1;
    o.json = true;
    if (!c.scene.empty()) o.scene = c.scene;
    if (!c.until.empty()) o.until_scene = c.until;
    if (c.script_text == "<folder>")
      o.script = ::testing::TempDir();
    else if (!c.script_text.empty())
      o.script = write_file("app_session_bad.txt", c.script_text);
    EXPECT_EQ(ludo::app::run_session(o, r.world, r.hooks, headless_env(), r.out, r.err), 2) << c.gist;
    EXPECT_NE(r.err.str().find(c.gist), std::string::npos) << r.err.str();
    // The bad wait-scene and screenshot lines are found before the run starts, not when the script
    // gets to them.
    EXPECT_EQ(r.world.frames(), 0u);
    // The JSON summary is one object that says why, the same words as stderr.
    std::string said = r.err.str().substr(6, r.err.str().size() - 7);
    // said is stderr without the 6 characters of "ludo: " in front and the line break at the end,
    // 7 in all: "ludo: bad\n" has 10 characters and leaves the 3 of "bad". The fixed seed keeps a
    // "seed: " line from coming first.
    EXPECT_EQ(r.out.str(), ludo::app::failure_json("usage", said) + "\n");
    EXPECT_EQ(r.out.str().rfind("{\"reason\":\"usage\",\"message\":\"", 0), 0u) << r.out.str();
  }
}

}  // namespace
