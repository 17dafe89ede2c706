// Terms gate, instructions panel, click sound, addresses and the settings reset.
#include <gtest/gtest.h>

#include <functional>

#include "common/types.hpp"
#include "eng/sound.hpp"
#include "eng/world.hpp"
#include "frontend/notice.hpp"
#include "frontend/panels.hpp"
#include "frontend/text_fit.hpp"
#include "rig.hpp"

namespace {

using namespace ludo;

// Opens its scene and runs the first frame.
struct Menu : frontfx::Rig {
  // Hides the rig's own open(). Since the first frame has already run on return, stored settings a
  // component reads at its start must be set before this call.
  void open(std::function<void(eng::World&)> build) {
    Rig::open(std::move(build));
    frame();
  }
};

// The terms panel with its accept button in a row of its own, the warning hidden.
void build_terms(eng::World& w) {
  auto& canvas = w.make("canvas");
  canvas.add<eng::Canvas>();
  auto& panel = w.make("termspanel", &canvas);
  // The toggle and the accept button sit in this row while the warning hangs directly under the
  // panel. That lets a test tell hiding the row from hiding the panel.
  auto& row = w.make("row", &panel);
  auto& toggle = w.make("toggle", &row);
  toggle.add<eng::UiSwitch>().set_on(false);
  auto& warn = w.make("warning", &panel);
  warn.add<eng::UiLabel>("Please tick the box first");
  warn.set_active(false);
  auto& accept = w.make("accept", &row);
  accept.add<eng::UiButton>();
  auto& p = accept.add<play>();
  p.termspanel = &panel;
  p.umstagri = warn.find<eng::UiLabel>();
  p.termstogl = toggle.find<eng::UiSwitch>();
  auto& gate = w.make("gate");
  gate.add<disablsuchna>().termspanel = &panel;
}

TEST(FrontPanels, TermsAcceptedOnlyWithTheToggleOn) {
  Menu m;
  m.open(build_terms);
  auto& accept = *m.at("accept").find<eng::UiButton>();
  // The switch is still off, so this click may only bring up the warning. The panel stays and no
  // key is written, not even a zero.
  accept.click();
  EXPECT_TRUE(m.at("warning").is_active());
  EXPECT_TRUE(m.at("termspanel").is_active());
  EXPECT_FALSE(m.w.settings().has(key::kTerms));

  m.at("toggle").find<eng::UiSwitch>()->set_on(true);
  accept.click();
  // active_flag() reads the node's own flag. The row would count as inactive under the hidden
  // panel anyway, so only its own flag proves that it was hidden too.
  EXPECT_FALSE(m.at("termspanel").active_flag());
  EXPECT_FALSE(m.at("row").active_flag());  // the accept button's parent
  EXPECT_EQ(m.w.settings().get(key::kTerms), 1);
}

TEST(FrontPanels, ReactivatedAcceptButtonListensOnce) {
  Menu m;
  m.open(build_terms);
  // Switching the row off and on enables the accept button's component again. If it added its
  // handler each time, one click would be handled twice.
  m.at("row").set_active(false);
  m.frame();
  m.at("row").set_active(true);
  m.frame();
  EXPECT_EQ(m.at("accept").find<eng::UiButton>()->clicked.size(), 1u);
}

TEST(FrontPanels, StoredAcceptanceHidesThePanelOnlyWhenOne) {
  // Only the exact value 1 counts as accepted. Other non-zero values, such as 2 or -1, keep the
  // panel up.
  for (int stored : {1, 2, -1}) {
    Menu m;
    m.w.settings().set(key::kTerms, stored);
    m.open(build_terms);
    EXPECT_EQ(m.at("termspanel").active_flag(), stored != 1) << stored;
  }
}

TEST(FrontPanels, InstructionsOpenAndClose) {
  Menu m;
  m.open([](eng::World& w) {
    auto& help = w.make("help");
    help.set_active(false);
    // No terms panel is set on this component, so it also has to get through its first frame
    // without one.
    w.make("gate").add<disablsuchna>().instruc_panl = &help;
  });
  auto& gate = *m.at("gate").find<disablsuchna>();
  gate.suchnaDakhwa();
  EXPECT_TRUE(m.at("help").is_active());
  gate.suchnaBand();
  EXPECT_FALSE(m.at("help").is_active());
}

TEST(FrontPanels, ClickSoundOnlyFromAnActiveEnabledSource) {
  Menu m;
  m.open([](eng::World& w) {
    auto& b = w.make("btn");
    b.add<eng::UiButton>();
    auto& src = b.add<eng::SoundSource>();
    src.set_clip(std::make_shared<eng::SoundClip>(eng::SoundClip{"click", 22050, {0.1f, 0.2f}}));
    b.add<onclk>();
  });
  auto& b = m.at("btn");
  auto& src = *b.find<eng::SoundSource>();
  b.find<eng::UiButton>()->click();
  EXPECT_EQ(m.w.sounds().size(), 1u);
  // A disabled source stays silent and the click is not made up for later, so the count remains 1
  // until the source is enabled again.
  src.set_enabled(false);
  b.find<eng::UiButton>()->click();
  EXPECT_EQ(m.w.sounds().size(), 1u);
  src.set_enabled(true);
  // Calls the handler directly, without the button, and must give the same single sound.
  b.find<onclk>()->cll();
  EXPECT_EQ(m.w.sounds().size(), 2u);
}

TEST(FrontPanels, AddressesOpenOnlyWhenPlainHttpsAndTheTermsAreOurOwnPage) {
  Menu m;
  // With an opener present, an address that does not open was refused for its form and not for
  // want of a program.
  m.backend.opener = true;
  m.open([](eng::World& w) {
    auto& b = w.make("link");
    b.add<eng::UiButton>();
    b.add<openurl>();
    auto& page = w.make("terms page");
    page.set_active(false);
    b.add<terms>().page = &page;
  });
  auto& link = *m.at("link").find<openurl>();
  // Four forms are refused in turn: plain http, a space inside, a line break at the end, and a
  // text that a program could take for an option.
  link.OpenURL("http://example.org/");
  link.OpenURL("https://example.org/a b");
  link.OpenURL("https://example.org/x\n");
  link.OpenURL("--help");
  EXPECT_TRUE(m.w.device().opened().empty());
  link.OpenURL("https://example.org/ok");
  ASSERT_EQ(m.w.device().opened().size(), 1u);
  // The terms button shows the terms in the game and opens no address.
  m.at("link").find<eng::UiButton>()->click();
  EXPECT_TRUE(m.at("terms page").active_flag());
  // Still the one address from before. Both components sit on the same button, so a click that
  // opened an address would make it 2.
  EXPECT_EQ(m.w.device().opened().size(), 1u);
}

// Where no opener starts, the caller learns it and the player reads one line with the address.
TEST(FrontPanels, AnAddressThatCannotOpenIsShownWithItsAddress) {
  // 20 + 300 + 4 = 324 characters, far too wide for the notice line.
  const std::string longest = "https://example.org/" + std::string(300, 'a') + "/end";
  for (const std::string& url : {std::string("https://example.org/help"), longest}) {
    Menu m;  // the headless backend has no opener
    m.open([](eng::World& w) {
      auto& canvas = w.make("canvas");
      canvas.add<eng::Canvas>();
      auto& n = w.make("notice", &canvas);
      n.add<eng::UiRect>(eng::Vec2{0.5f, 0.f}, eng::Vec2{0.5f, 0.f}, eng::Vec2{-260, 160}, eng::Vec2{260, 216});
      n.add<eng::UiLabel>("", 18.f);
      n.add<notice_line>();
      // The notice starts hidden, so the code that reports the failure has to find it and switch
      // it on itself.
      n.set_active(false);
      w.make("link").add<openurl>();
    });
    EXPECT_FALSE(open_web_address(m.w, url));
    EXPECT_TRUE(m.w.device().opened().empty());
    auto& notice = m.at("notice");
    ASSERT_TRUE(notice.active_flag());
    const std::string line = notice.find<eng::UiLabel>()->text();
    // rfind from position 0 can only match at the very start, so this tests how the line begins.
    EXPECT_EQ(line.rfind("No program could open https://ex", 0), 0u) << line;
    // The label runs from -260 to 260, which is 520 wide. Taking off 24 leaves at most 496 for the
    // text.
    EXPECT_LE(text_width(line, 18), 520 - 24) << line;
    // A long address keeps its start and its end, shortened in the middle.
    if (url == longest) EXPECT_TRUE(line.find("\xE2\x80\xA6") != std::string::npos && line.ends_with("aaa/end")) << line;
    else EXPECT_NE(line.find(url), std::string::npos) << line;
    bool logged = false;
    for (const auto& l : m.w.log().lines())
      logged |= l.find("address not opened (no program to open web addresses could start)") != std::string::npos;
    EXPECT_TRUE(logged);
    // The button's own handler says the same.
    notice.set_active(false);
    // The first call switched the notice on, so it was hidden again above. Otherwise the next
    // check would pass without this handler doing anything.
    m.at("link").find<openurl>()->OpenURL(url);
    EXPECT_TRUE(notice.active_flag());
    m.frames(6 * 60);
    EXPECT_FALSE(notice.active_flag()) << "the line goes after a few seconds";
  }
}

TEST(FrontPanels, MarkerAndReset) {
  Menu m;
  m.w.settings().set(key::kPlayers, 4);
  m.w.settings().set(key::kTerms, 1);
  m.open([](eng::World& w) {
    w.make("mark").add<showchad>();
    auto& reset = w.make("reset");
    // Starts inactive because the reset acts as soon as its node becomes active. Left active, it
    // would wipe the settings while the scene opens.
    reset.set_active(false);
    reset.add<delp>();
  });
  // Opening the scene stores the marker and leaves the player count as it was.
  EXPECT_EQ(m.w.settings().get(key::kShowAd), 1);
  EXPECT_EQ(m.w.settings().get(key::kPlayers), 4);
  m.at("reset").set_active(true);
  m.frame();
  EXPECT_TRUE(m.w.settings().all().empty());
  // A key that is no longer stored reads as 0, so the terms count as not accepted.
  EXPECT_EQ(m.w.settings().get(key::kTerms), 0);
}

}  // namespace
