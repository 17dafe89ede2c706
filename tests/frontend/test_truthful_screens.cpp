// What the screens around the menu say is what the game does: the count buttons,
// the seats, the kept settings, the quick win, the online result, our pages and
// the back key over dialogs. The whole game, headless; pictures by the drawn tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/draw_list.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "frontend/selectlvl.hpp"
#include "frontend/themes.hpp"
#include "frontend/text_fit.hpp"
#include "pieces4/piece4.hpp"
#include "scenes/catalogue.hpp"
#include "scenes/kit/pages.hpp"
#include "screen_walk.hpp"
#include "turn/admob.hpp"
#include "turn/ludomanager.hpp"

namespace {

using ludo::Colour;

struct Game : walk::Game {
  Game() : walk::Game(true) {}
  // The named object, or its feature of type T: a missing one fails the test and ends it.
  eng::Node& node(const std::string& name) {
    eng::Node* n = w.find(name);
    if (!n) throw std::runtime_error("no object named \"" + name + "\"");
    return *n;
  }
  template <class T>
  T& part(const std::string& name) {
    T* p = node(name).find<T>();
    if (!p) throw std::runtime_error("\"" + name + "\" lacks the feature looked for");
    return *p;
  }
  std::string text(const std::string& name) { return part<eng::UiLabel>(name).text(); }
  void back() {
    w.back_key();
    frame();
  }
  // The drawn labels of this frame.
  std::vector<eng::DrawList::Ui> drawn_labels() {
    std::vector<eng::DrawList::Ui> out;
    for (auto& u : w.build_draw_list().ui)
      if (u.kind == eng::DrawList::Ui::Label) out.push_back(u);
    return out;
  }
  bool draws_text(const std::string& t) {
    for (auto& u : drawn_labels())
      if (u.text == t) return true;
    return false;
  }
};

// The colours with a piece in play on the loaded board.
std::vector<Colour> colours_in_play(eng::World& w) {
  std::vector<Colour> out;
  ludo::ludomanager* m = ludo::ludomanager::ludoinstance(w).get();
  if (!m) return out;
  for (Colour c : ludo::kAllColours)
    for (auto& p : m->list(c))
      if (p && p->is_active()) {
        out.push_back(c);
        break;
      }
  return out;
}

// Each count button the menu offers on each board says how many colours that match has, and
// "all home" exactly where it plays the same colours as the count before it to the last one
// home; and no button starts a match that cannot end.
TEST(TruthfulScreens, MenuCountButtonsSayWhatMatchTheyStart) {
  const char* boards[] = {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"};
  for (const char* board : boards) {
    for (const char* mode : {"vs", "pass"}) {
      Game g;
      ASSERT_TRUE(g.reach(ludo::scene::kMenu));
      g.click(board);
      std::vector<std::string> offered;
      for (const char* code : {"2", "3", "4", "5", "6", "g5", "g6", "22", "33", "44", "55", "66", "g55", "g66"}) {
        bool pass = std::string(code).size() == 2 && code[0] != 'g' ? true : std::string(code).size() == 3;
        if (pass != (std::string(mode) == "pass")) continue;
        if (g.shown(code)) offered.push_back(code);
      }
      ASSERT_GE(offered.size(), 4u) << board;
      int previous_colours = 0;
      for (const std::string& code : offered) {
        SCOPED_TRACE(std::string(board) + " " + code);
        std::string number = g.text(code + " number"), caption = g.text(code + " caption");
        ASSERT_TRUE(g.draws_text(number) && g.draws_text(caption));
        int players = code.back() - '0';
        // Start that match: the count stored as the button stores it, then the board itself.
        Game b;
        b.w.settings().set(ludo::key::kPlayers, players);
        ASSERT_TRUE(b.w.open_scene(board));
        b.frame();
        b.frame();
        int in_play = static_cast<int>(colours_in_play(b.w).size());
        EXPECT_EQ(number, std::to_string(in_play));
        EXPECT_LE(players - 1, in_play) << "a match that cannot end";
        bool all_home = players - 1 == in_play;
        EXPECT_EQ(caption, all_home ? "all home" : "colours");
        if (all_home) {
          EXPECT_EQ(in_play, previous_colours) << "the same colours as the count before it";
        }
        previous_colours = in_play;
      }
    }
  }
}

// Each board's caption in the menu says what that board plays: its colours and the steps to
// home, or "one track" where every colour walks the same path.
TEST(TruthfulScreens, MenuBoardCaptionsSayWhatTheBoardPlays) {
  Game g;
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  for (const char* board : {"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"}) {
    SCOPED_TRACE(board);
    const std::string caption = g.text(std::string("board ") + board + " caption");
    EXPECT_TRUE(g.draws_text(caption));
    Game b;
    b.w.settings().set(ludo::key::kPlayers, 6);
    ASSERT_TRUE(b.w.open_scene(board));
    b.frame();
    b.frame();
    ludo::ludomanager* m = ludo::ludomanager::ludoinstance(b.w).get();
    ASSERT_NE(m, nullptr);
    int colours = 0;
    for (Colour c : ludo::kAllColours) colours += m->list(c).size() == 4;
    auto* blue = m->b.empty() || !m->b[0] ? nullptr : m->b[0]->find<ludo::Piece4>();
    ASSERT_NE(blue, nullptr);
    const std::string steps = blue->rules().shared_path ? "one track" : std::to_string(blue->home()) + " steps";
    EXPECT_EQ(caption, std::to_string(colours) + " colours, " + steps);
  }
}

// "Last mode" is no stored setting: the settings screen keeps it apart from what the device
// keeps, says when none was chosen, and the reset clears everything the device keeps.
TEST(TruthfulScreens, SettingsSayWhatIsKeptAndWhatLastsTheRun) {
  Game g;
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  g.click("settings");
  ASSERT_TRUE(g.reach(ludo::scene::kSix));
  EXPECT_EQ(g.text("mode value"), "not chosen yet") << "no count was pressed in this run";
  EXPECT_EQ(g.node("mode value").parent()->name(), "session card");
  EXPECT_EQ(g.node("players value").parent()->name(), "stored card");
  EXPECT_EQ(g.text("stored heading"), "Kept on this device");
  EXPECT_EQ(g.text("session heading"), "Until you quit the game");
  g.click("reset");
  g.click("reset-yes");
  g.seconds(0.2);
  EXPECT_EQ(g.text("players value"), "not chosen");
  EXPECT_EQ(g.text("terms value"), "not yet accepted");
  // The quit dialog does not promise to keep the board.
  g.w.settings().set(ludo::key::kTerms, 1);
  g.click("back");
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  g.click("quit");
  EXPECT_EQ(g.text("quit dialog message"), "The board and the mode are not kept: you choose them again next time.");
}

// The quick-win screen names no seat when no quick win was recorded (the menu clears it).
TEST(TruthfulScreens, QuickWinNamesNoSeatWithoutAWin) {
  Game g;
  g.w.settings().set(ludo::key::kPlayers, 2);
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  g.click("settings");
  ASSERT_TRUE(g.reach(ludo::scene::kSix));
  g.click("last quick win");
  ASSERT_TRUE(g.reach(ludo::scene::kSeats));
  EXPECT_EQ(g.w.settings().get(ludo::key::kWinner1), 0);
  EXPECT_FALSE(g.draws_text("2"));
  EXPECT_TRUE(g.draws_text("No quick win recorded"));
  // A recorded win is named.
  g.w.settings().set(ludo::key::kWinner1, 1);
  g.click("seat again");
  ASSERT_TRUE(g.reach(ludo::scene::kSeats));
  EXPECT_TRUE(g.draws_text("1"));
  EXPECT_FALSE(g.draws_text("No quick win recorded"));
}

// The online result reads finished: no empty band in the card, and the coins fly into the cup,
// not into a total that stays 0.
TEST(TruthfulScreens, OnlineResultCardIsWholeAndTheCoinsGoToTheCup) {
  Game g;
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  g.w.request_scene(ludo::scene::kOnline);
  ASSERT_TRUE(g.reach(ludo::scene::kOnline));
  for (int k = 0; k < 80 && !g.shown("result panel"); ++k) {
    if (g.shown("roll") && g.part<eng::UiButton>("roll").interactable) g.click("roll");
    g.seconds(0.3);
  }
  ASSERT_TRUE(g.shown("result panel"));
  EXPECT_NE(g.text("final score").find("Final score: you "), std::string::npos);
  // The card's drawn parts, top to bottom: no band of more than 24 px is left empty.
  auto* card = &g.part<eng::UiRect>("result card");
  eng::Vec2 lo = card->screen_min(), hi = card->screen_max();
  std::vector<std::pair<float, float>> spans;
  for (auto& u : g.w.build_draw_list().ui) {
    if (u.min.x < lo.x - 0.5f || u.max.x > hi.x + 0.5f || u.min.y < lo.y - 0.5f || u.max.y > hi.y + 0.5f) continue;
    if (u.max.y - u.min.y >= (hi.y - lo.y) - 1) continue;  // the card itself
    spans.push_back({u.min.y, u.max.y});
  }
  std::sort(spans.begin(), spans.end());
  float reach = spans.empty() ? lo.y : spans.front().second;
  for (auto& [a, b] : spans) {
    EXPECT_LE(a - reach, 24.f) << "an empty band from " << reach << " to " << a;
    reach = std::max(reach, b);
  }
  eng::Node& cup = g.node("result cup");
  g.seconds(4);
  EXPECT_FALSE(g.shown("coin reward"));
  EXPECT_LT(glm::distance(g.node("coin reward").position(), cup.position()), 0.5f);
  EXPECT_EQ(g.text("coins"), "0");
}

// The terms' item on what the game keeps names everything a session stores and nothing it
// never stores; the item on Share says what the button does here: a picture in the data folder.
TEST(TruthfulScreens, TermsNameWhatTheGameKeepsAndWhatShareDoes) {
  walk::Game g;  // the terms not yet accepted
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  g.click("terms toggle");
  g.click("terms accept");
  g.click("ludo");
  g.click("2");
  ASSERT_TRUE(g.reach(ludo::scene::kBoard2));
  eng::Node* look = g.w.find("look switch");
  ASSERT_NE(look, nullptr);
  look->find<ludo::darkTheme>()->OnClicked();
  g.w.request_scene(ludo::scene::kOnline);
  ASSERT_TRUE(g.reach(ludo::scene::kOnline));
  for (int k = 0; k < 80 && !g.shown("result panel"); ++k) {
    if (g.shown("roll") && g.w.find("roll")->find<eng::UiButton>()->interactable) g.click("roll");
    g.seconds(0.3);
  }
  ASSERT_TRUE(g.shown("result panel"));

  const std::string terms = ludo::pages::kTermsText;
  auto item = [&](const char* n) {
    std::size_t at = terms.find(std::string("\n") + n + ". ");
    if (n[0] == '1') at = 0;
    EXPECT_NE(at, std::string::npos) << n;
    return at == std::string::npos ? std::string() : terms.substr(at, terms.find("\n\n", at + 2) - at);
  };
  const std::string kept = item("3");
  struct Kind {
    std::vector<std::string> keys;
    const char* phrase;
  } kinds[] = {{{"plyr"}, "the player count"},
               {{"terms"}, "that you accepted these terms"},
               {{"showad"}, "advert places"},
               {{"ludo", "ludon", "ludos", "ludosh", "ludogol2", "ludogol", "snk"}, "the board backgrounds"},
               {{"owin1", "owin2", "owin3"}, "the last winner"},
               {{"coins", "wcoins", "f"}, "coin"}};
  std::set<std::string> stored;
  for (auto& [k, v] : g.w.settings().all()) stored.insert(k);
  for (const Kind& kind : kinds) {
    bool written = std::any_of(kind.keys.begin(), kind.keys.end(), [&](auto& k) { return stored.count(k) > 0; });
    EXPECT_EQ(kept.find(kind.phrase) != std::string::npos, written) << kind.phrase << " in: " << kept;
  }
  for (const std::string& k : stored) {
    bool named = std::any_of(std::begin(kinds), std::end(kinds), [&](const Kind& kind) {
      return std::find(kind.keys.begin(), kind.keys.end(), k) != kind.keys.end();
    });
    EXPECT_TRUE(named) << "the terms do not name the stored " << k;
  }
  // Share keeps its picture in the data folder and the notice says where; nothing hands it on.
  const std::string share = item("4");
  EXPECT_NE(share.find("in the game's data folder"), std::string::npos) << share;
  EXPECT_EQ(share.find("share function"), std::string::npos) << share;
  EXPECT_TRUE(g.w.bridge().calls().empty());
}

// On every screen the pages keep a readable column: no line of more than about 70 letters,
// letters of 12 pixels or more where the screen's short side has 540, and on a wide screen
// lines that use the column rather than a phone's width.
TEST(TruthfulScreens, PagesKeepAReadableColumn) {
  for (eng::Vec2 size : {eng::Vec2{540, 960}, eng::Vec2{360, 640}, eng::Vec2{960, 540}, eng::Vec2{1280, 720},
                         eng::Vec2{1920, 1080}, eng::Vec2{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
    eng::HeadlessBackend backend;
    backend.screen = size;
    eng::World w{backend};
    ludo::GameHooks hooks;
    walk::open_at(w, hooks, ludo::scene::kSix);
    for (const char* page : {"terms page", "help text"}) {
      w.find(page)->set_active(true);
      w.run_frame(1.0 / 60, -1);
      std::size_t longest = 0;
      float px = 0;
      for (int k = 1; eng::Node* row = w.find(std::string(page) + " row " + std::to_string(k)); ++k) {
        auto* l = row->find<eng::UiLabel>();
        px = l->font_size * eng::ui_scale(size);
        std::size_t letters = 0;
        for (unsigned char ch : l->text()) letters += (ch & 0xC0) != 0x80;
        longest = std::max(longest, letters);
      }
      EXPECT_LE(longest, 76u) << page;
      if (std::min(size.x, size.y) >= 540) {
        EXPECT_GE(px, 12.f - 1e-3f) << page;
      }
      if (size.x >= 1280) {
        EXPECT_GE(longest, 55u) << page;
      }
      w.find(page)->set_active(false);
    }
  }
}

// Our pages are read in the game: every line fits its row, the arrows reach the end, and no
// web address is offered unless one is configured.
TEST(TruthfulScreens, TermsAndHelpAreReadInTheGame) {
  {
    Game g;
    g.backend.opener = true;
    ASSERT_TRUE(g.reach(ludo::scene::kMenu));
    g.click("how to play");
    g.click("help page");
    ASSERT_TRUE(g.shown("help text"));
    EXPECT_EQ(g.w.find("help text web"), nullptr) << "no address configured";
    auto* first = &g.part<eng::UiRect>("help text row 1");
    float row_w = first->size().x;
    for (int k = 0; k < 60 && g.part<eng::UiButton>("help text down").interactable; ++k) g.click("help text down");
    // The last row of the page shows at the end.
    std::vector<std::string> rows;
    for (int k = 1; g.w.find("help text row " + std::to_string(k)); ++k) rows.push_back(g.text("help text row " + std::to_string(k)));
    auto last = std::find_if(rows.rbegin(), rows.rend(), [](auto& r) { return !r.empty(); });
    ASSERT_NE(last, rows.rend());
    EXPECT_TRUE(std::string(ludo::pages::kHelpText).ends_with(*last)) << *last;
    for (auto& r : rows) EXPECT_LE(ludo::text_width(r, 20), row_w) << r;
    g.back();
    EXPECT_FALSE(g.shown("help text")) << "the back key closes the page first";
    EXPECT_TRUE(g.shown("instructions"));
    g.back();
    EXPECT_FALSE(g.shown("instructions")) << "then the help panel";
    g.click("how to play");
    g.click("instructions terms");
    EXPECT_TRUE(g.shown("terms page"));
    EXPECT_TRUE(g.w.device().opened().empty()) << "nothing opened on the web";
  }
  {
    ::setenv(ludo::pages::kHelpAddressVar, "https://help.example/ludo", 1);
    Game g;
    g.backend.opener = true;
    ASSERT_TRUE(g.reach(ludo::scene::kMenu));
    g.click("how to play");
    g.click("help page");
    g.click("help text web");
    ::unsetenv(ludo::pages::kHelpAddressVar);
    ASSERT_EQ(g.w.device().opened().size(), 1u);
    EXPECT_EQ(g.w.device().opened()[0], "https://help.example/ludo");
  }
}

// The pages scroll as a desktop page does: the wheel, the keys and a drag, besides the arrows.
TEST(TruthfulScreens, PagesScrollWithTheWheelTheKeysAndADrag) {
  for (const char* page : {"help", "terms"}) {
    SCOPED_TRACE(page);
    Game g;
    ASSERT_TRUE(g.reach(ludo::scene::kMenu));
    g.click("how to play");
    g.click(page == std::string("help") ? "help page" : "instructions terms");
    std::string name = page == std::string("help") ? "help text" : "terms page";
    ASSERT_TRUE(g.shown(name));
    auto* view = g.node(name + " text").find<ludo::pages::PageView>();
    ASSERT_NE(view, nullptr);
    const int rows = static_cast<int>(view->rows.size());
    const int end = view->last_first(), window = rows - 1;
    ASSERT_GT(end, 4) << "a page longer than its window";
    auto key = [&](eng::Key k) {
      g.w.key(k);
      g.frame();
      return view->first();
    };
    auto wheel = [&](float notches) {
      g.w.wheel(notches);
      g.frame();
      return view->first();
    };
    auto in = [&](int v) { return std::clamp(v, 0, end); };
    EXPECT_EQ(key(eng::Key::PageDown), in(window));
    EXPECT_EQ(key(eng::Key::PageUp), 0);
    EXPECT_EQ(key(eng::Key::Up), 0) << "not above the top";
    EXPECT_EQ(key(eng::Key::Down), 1);
    EXPECT_EQ(key(eng::Key::Down), 2);
    EXPECT_EQ(key(eng::Key::End), end);
    EXPECT_EQ(key(eng::Key::Down), end) << "not past the end";
    EXPECT_EQ(key(eng::Key::PageUp), in(end - window));
    EXPECT_EQ(key(eng::Key::Home), 0);
    EXPECT_EQ(wheel(-1), 3) << "a notch towards the person shows what follows";
    EXPECT_EQ(wheel(1), 0);
    EXPECT_EQ(wheel(-0.5f), 1) << "a fine wheel's half notches add up";
    EXPECT_EQ(wheel(-0.5f), 3);
    EXPECT_EQ(wheel(1), 0);
    // A drag up over the text by four rows shows four rows further on.
    eng::Vec2 at = *g.w.screen_point_of(g.node(name + " text"));
    float row = view->row_height * eng::ui_scale(g.w.screen());
    g.w.press(at);
    g.frame();
    for (int k = 1; k <= 8; ++k) {
      g.w.pointer_moved(at + eng::Vec2(0, row * 0.5f * static_cast<float>(k)));
      g.frame();
    }
    g.w.release(at + eng::Vec2(0, row * 4));
    g.frame();
    EXPECT_EQ(view->first(), 4);
    // What the arrow keys do on a page is the page's: the focus stays where it was.
    EXPECT_EQ(g.w.focused(), nullptr);
  }
}

// The back key closes the topmost dialog first; the loading panel lies above every dialog.
TEST(TruthfulScreens, BackKeyClosesTheDialogBeforeItLeaves) {
  Game g;
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  g.click("settings");
  ASSERT_TRUE(g.reach(ludo::scene::kSix));
  g.click("reset");
  ASSERT_TRUE(g.shown("reset dialog"));
  g.back();
  EXPECT_FALSE(g.shown("reset dialog"));
  EXPECT_FALSE(g.shown("loading")) << "no load under the dialog";
  g.click("reset");
  g.node("loading").set_active(true);  // a load under way: its panel is drawn over the dialog
  auto list = g.w.build_draw_list();
  auto index_of = [&](const std::string& text) {
    for (std::size_t i = 0; i < list.ui.size(); ++i)
      if (list.ui[i].text == text) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GT(index_of("Loading"), index_of("Reset everything?"));
  const eng::Node* picked = &g.w.ui_at({270, 480})->node();
  while (picked && picked->name() != "loading") picked = picked->parent();
  EXPECT_NE(picked, nullptr) << "the dialog takes no presses under the loading panel";
  g.node("loading").set_active(false);
  g.back();
  g.back();
  EXPECT_TRUE(g.shown("loading")) << "with no dialog open the back key leaves";

  // "No connection" on the online menu, the same way.
  Game h;
  h.backend.reach_answer = eng::Reach::None;
  ASSERT_TRUE(h.reach(ludo::scene::kMenu));
  h.click("online play");
  ASSERT_TRUE(h.reach(ludo::scene::kSubmenu));
  h.node("online menu").find<ludo::selectlvl>()->onlinera();
  ASSERT_TRUE(h.shown("no internet"));
  h.back();
  EXPECT_FALSE(h.shown("no internet"));
  EXPECT_FALSE(h.shown("loading"));
  h.back();
  EXPECT_TRUE(h.shown("loading"));
}

// Without a match in this run the seats screen offers a quick match that picks the board.
TEST(TruthfulScreens, SeatsQuickMatchPicksTheBoardByTheCount) {
  Game g;
  ASSERT_TRUE(g.reach(ludo::scene::kMenu));
  g.click("snk");
  g.click("seats");
  ASSERT_TRUE(g.reach(ludo::scene::kFakeBoard));
  EXPECT_FALSE(g.shown("play again"));
  EXPECT_FALSE(g.shown("blue-mark")) << "no count chosen yet: no seat is marked";
  g.click("quick 5");
  ASSERT_TRUE(g.reach(ludo::scene::kBoardGol6));
  EXPECT_EQ(g.w.settings().get(ludo::key::kPlayers), 5);
  EXPECT_TRUE(ludo::admob::adinstance(g.w)->vsone);
  EXPECT_EQ(colours_in_play(g.w).size(), 5u);
}

}  // namespace
