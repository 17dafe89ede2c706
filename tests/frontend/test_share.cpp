// The screenshot share: one at a time, always finished, a safe picture file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "eng/world.hpp"
#include "frontend/share.hpp"
#include "frontend/text_fit.hpp"

namespace {

using namespace ludo;
namespace fs = std::filesystem;

// Headless, but the capture writes a small file as a real screen would.
struct GrabbingBackend : eng::HeadlessBackend {
  // When cleared, capture() returns false and leaves no file behind.
  bool works = true;
  bool capture(const std::string& path) override {
    if (!works) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fputs("picture", f);
    std::fclose(f);
    return true;
  }
};

// A share chooser that refuses one call, chosen by its place in the order.
struct FailingBridge : ShareBridge {
  // The default of -1 refuses nothing, because n starts at 0 and only grows.
  int refuse_at = -1;
  int n = 0;
  // The condition increments n before the result is read, so handles run from 1 and 0 is left to
  // mean a refusal. With refuse_at 2, three handle calls in a row give 1, 2 and 0.
  ShareHandle next() { return {n++ == refuse_at ? 0 : n}; }
  // Shares the counter with next(), so refuse_at is a position among all bridge calls, whichever
  // kind they are.
  bool ok() { return n++ != refuse_at; }
  ShareHandle new_intent() override { return next(); }
  ShareHandle intent_field(IntentField) override { return next(); }
  bool set_action(ShareHandle, ShareHandle) override { return ok(); }
  ShareHandle parse_address(std::string_view) override { return next(); }
  bool put_extra(ShareHandle, ShareHandle, ShareHandle) override { return ok(); }
  bool put_extra_text(ShareHandle, ShareHandle, std::string_view) override { return ok(); }
  bool set_type(ShareHandle, std::string_view) override { return ok(); }
  ShareHandle current_activity() override { return next(); }
  ShareHandle create_chooser(ShareHandle, std::string_view) override { return next(); }
  bool start_activity(ShareHandle, ShareHandle) override { return ok(); }
};

// Each test gets its own temporary data folder and a one-scene world holding the share component
// and its notice label. The backend is declared before the world because the world is constructed
// from it.
struct FrontShareRun : ::testing::Test {
  GrabbingBackend backend;
  eng::World w{backend};
  fs::path dir;
  NativeShare* share = nullptr;
  void SetUp() override {
    char tmpl[] = "/tmp/ludo-share-XXXXXX";
    // mkdtemp replaces the X characters in the array itself, so the array must be writable and dir
    // can be set only after the call.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    w.device().set_data_folder(dir.string());
    w.add_scene("s", [this](eng::World& ww) {
      auto& n = ww.make("share");
      share = &n.add<NativeShare>();
      share->ShareMessage = "Come and play";
      auto& canvas = ww.make("canvas");
      canvas.add<eng::Canvas>();
      auto& note = ww.make("notice", &canvas);
      // Both anchors sit at the same point, so the offsets alone give the size: from -250 to 250
      // is 500 wide, the figure the width checks below start from.
      note.add<eng::UiRect>(eng::Vec2{0.5f, 0.f}, eng::Vec2{0.5f, 0.f}, eng::Vec2{-250, 158}, eng::Vec2{250, 222});
      note.add<eng::UiLabel>("", 18.f);
      note.set_active(false);
      share->notice = note.find<eng::UiLabel>();
    });
    w.open_scene("s");
    frame();
  }
  void TearDown() override { fs::remove_all(dir); }
  void frame() { w.run_frame(1.0 / 60, 1); }
  void seconds(double s) {
    // The extra frame makes sure the asked time has passed even when the product is cut down to a
    // whole number: 4.5 s gives 271 frames.
    for (int i = 0; i < static_cast<int>(s * 60) + 1; ++i) frame();
  }
  bool logged(const std::string& what) {
    for (auto& l : w.log().lines())
      if (l.find(what) != std::string::npos) return true;
    return false;
  }
  int calls_named(const std::string& what) {
    int k = 0;
    for (auto& c : w.bridge().calls())
      if (c.find(what) != std::string::npos) ++k;
    return k;
  }
};

TEST_F(FrontShareRun, TwoQuickPressesShareOnce) {
  share->Share();
  share->Share();
  frame();
  // The first two presses fall within one frame and this one after a frame has run, so both ways
  // of pressing during a running share are covered.
  share->Share();
  EXPECT_TRUE(share->processing());
  seconds(1.2);
  EXPECT_FALSE(share->processing());
  EXPECT_EQ(w.grab().requested().size(), 1u);
  EXPECT_EQ(calls_named("startActivity"), 1);
  EXPECT_TRUE(fs::is_regular_file(dir / "screenshot.png"));
  // The hidden working file must not outlive a finished share.
  EXPECT_FALSE(fs::exists(dir / ".screenshot.png.part"));
  EXPECT_TRUE(w.find("notice")->is_active());
  // Long enough for the notice to go away by itself, with no further call from the test.
  seconds(4.5);
  EXPECT_FALSE(w.find("notice")->is_active());
  share->Share();  // a new share after the first one ended
  seconds(1.2);
  EXPECT_EQ(calls_named("startActivity"), 2);
}

TEST_F(FrontShareRun, CallsGoOutInOrderWithAnEncodedAddress) {
  share->ScreenshotName = "my shot.png";  // refused: a space
  share->Share();
  seconds(1.2);
  std::vector<std::string> want = {"new android.content.Intent", "ACTION_SEND", "setAction",
                                   "android.net.Uri.parse(\"file://", "EXTRA_STREAM", "putExtra",
                                   "setType(\"image/png\")", "EXTRA_TEXT", "putExtra(", "currentActivity",
                                   "createChooser", "startActivity"};
  auto& calls = w.bridge().calls();
  // The sizes are asserted first because the loop indexes the recorded calls by the positions in
  // want. Each entry is only a substring to look for, so the order and the number of calls are
  // fixed but not their full text.
  ASSERT_EQ(calls.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NE(calls[i].find(want[i]), std::string::npos) << calls[i];
  // The refused name has been replaced by the default one as a whole.
  EXPECT_NE(calls[3].find("/screenshot.png\""), std::string::npos);
  EXPECT_NE(calls[8].find("\"Come and play\""), std::string::npos);
  EXPECT_NE(calls[10].find(kShareTitle), std::string::npos);
}

TEST_F(FrontShareRun, PictureIsPrivateAndNoLinkIsFollowed) {
  fs::path victim = dir / "victim";
  std::ofstream(victim) << "keep";
  // Links are planted at both the working name and the final name, since writing through either
  // one would overwrite the victim file.
  fs::create_symlink(victim, dir / ".shot.png.part");
  fs::create_symlink(victim, dir / "shot.png");
  share->ScreenshotName = "shot.png";
  share->Share();
  seconds(1.2);
  EXPECT_FALSE(share->processing());
  std::ifstream in(victim);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");
  // is_symlink looks at the entry itself and not at its target, so this shows that the link has
  // been replaced.
  EXPECT_FALSE(fs::is_symlink(dir / "shot.png"));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "shot.png").c_str(), &st), 0);
  // The mask drops the file type bits; 0600 lets only the owner read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FrontShareRun, FailuresClearProcessingAndAreLogged) {
  FailingBridge bridge;
  share->bridge = &bridge;
  // Twelve steps match the twelve calls listed in the order test above, so every call of one share
  // gets refused once.
  for (int step = 0; step < 12; ++step) {
    bridge.refuse_at = step;
    // The counter must restart for each share, or it would already be past refuse_at. The log is
    // cleared too, so that a message from an earlier step cannot satisfy this one.
    bridge.n = 0;
    w.log().clear();
    share->Share();
    seconds(1.2);
    EXPECT_FALSE(share->processing()) << step;
    EXPECT_TRUE(logged("share failed")) << step;
  }
  // The bridge's counter has already passed refuse_at, so this failure comes from the missing
  // picture and not from a refused call.
  backend.works = false;
  w.log().clear();
  share->Share();
  seconds(1.2);
  EXPECT_FALSE(share->processing());
  EXPECT_TRUE(logged("share failed"));
}

// The player sees a failed share, not only the log.
TEST_F(FrontShareRun, AFailedShareIsShownToThePlayer) {
  backend.works = false;  // the picture never arrives
  share->Share();
  seconds(1.2);
  ASSERT_TRUE(w.find("notice")->is_active());
  EXPECT_EQ(share->notice->text(), "Share failed: no picture was captured");
  FailingBridge bridge;
  share->bridge = &bridge;
  backend.works = true;
  // Position 0 is new_intent(), the first bridge call, which gives this message its reason. The
  // capture has to work again for the share to get that far.
  bridge.refuse_at = 0;
  share->Share();
  seconds(1.2);
  EXPECT_EQ(share->notice->text(), "Share failed: no share intent");
  // A folder that cannot be written into: the line names it, shortened in the middle.
  w.device().set_data_folder("/proc/ludo-" + std::string(200, 'x') + "/no/such/folder");
  share->Share();
  seconds(1.2);
  const std::string line = share->notice->text();
  EXPECT_EQ(line.rfind("Share failed: cannot write into /proc/lud", 0), 0u) << line;
  // The three bytes are the UTF-8 form of the ellipsis character that stands where the middle was
  // cut out.
  EXPECT_TRUE(line.find("\xE2\x80\xA6") != std::string::npos && line.ends_with("folder")) << line;
  // Measured at 18, the size the notice label was made with.
  EXPECT_LE(ludo::text_width(line, 18), 500 - 24) << line;
}

// A long data folder: the line keeps its start and the picture's name, and fits on one line.
TEST_F(FrontShareRun, ALongPicturePathIsShortenedInTheMiddle) {
  fs::path deep = dir;
  for (int k = 0; k < 6; ++k) deep /= "a-rather-long-folder-name-" + std::to_string(k);
  // The folders really exist, so the save succeeds and only the displayed path is shortened.
  fs::create_directories(deep);
  w.device().set_data_folder(deep.string());
  share->Share();
  seconds(1.2);
  ASSERT_TRUE(w.find("notice")->is_active());
  const std::string line = share->notice->text();
  // The first four characters of the folder are "/tmp", enough to show that the start of the path
  // survives the cut.
  EXPECT_EQ(line.rfind("Picture saved in " + dir.string().substr(0, 4), 0), 0u) << line;
  EXPECT_NE(line.find("\xE2\x80\xA6"), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with("/screenshot.png")) << line;
  EXPECT_LE(ludo::text_width(line, 18), 500 - 24) << line;
  // A path that fits stays whole.
  w.find("notice")->find<eng::UiRect>()->set_upper_right_offset({650, 222});
  // The notice box now runs from -250 to 650, 900 wide, which leaves room for the whole path.
  w.device().set_data_folder(dir.string());
  share->Share();
  seconds(1.2);
  EXPECT_EQ(share->notice->text(), "Picture saved in " + (dir / "screenshot.png").string());
}

TEST_F(FrontShareRun, InsideTheEditorNothingIsSent) {
  w.device().in_editor = true;
  share->ShareMessage = "";
  share->Share();
  seconds(1.2);
  EXPECT_FALSE(share->processing());
  // The picture is still saved in the editor; only the calls to the bridge are left out.
  EXPECT_TRUE(fs::exists(dir / "screenshot.png"));
  EXPECT_TRUE(w.bridge().calls().empty());
}

TEST(FrontShare, PictureNames) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"shot.png", "shot.png"},       {"a-b_c.9.png", "a-b_c.9.png"}, {"", "screenshot.png"},
      {".hidden", "screenshot.png"},  {"../x.png", "screenshot.png"}, {"a/b.png", "screenshot.png"},
      {"a b.png", "screenshot.png"},  {"ü.png", "screenshot.png"},    {"x\n.png", "screenshot.png"},
  };
  // A name is either kept exactly or replaced whole; no single character is repaired.
  for (auto& c : cases) EXPECT_EQ(safe_picture_name(c.in), c.out) << c.in;
  // The slashes stay as they are, while the space becomes %20 and the hash sign %23.
  EXPECT_EQ(file_address("/d/my pic#1.png"), "file:///d/my%20pic%231.png");
}

}  // namespace
