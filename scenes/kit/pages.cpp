/*
 * Shows a long text as a page laid over another screen. page_panel lays out the card, wraps the
 * text once into lines and makes only as many row labels as fit. PageView then scrolls by changing
 * which lines those labels hold; the labels themselves never move. Keys, wheel, drag and the two
 * arrow buttons all go through scroll, which keeps the first line in range and has show refresh
 * the rows, the buttons and the thumb.
 */
#include "scenes/kit/pages.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "eng/device.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "frontend/back_key.hpp"
#include "frontend/notice.hpp"
#include "frontend/text_fit.hpp"
#include "scenes/kit/ui.hpp"

namespace ludo::pages {

// The pieces of the literal join with nothing between them, so one that runs on into the next must
// end in a space. The paragraphs say what the game stores and sends, so a change to either needs a
// change of wording here.
const char* const kTermsText =
    "1. This game is for fun. You may play it as often as you like, alone against the computer or with "
    "friends on the same device.\n"
    "\n"
    "2. Everything happens on this device. The game sends nothing over the network. Online-style play "
    "only checks that the device has a connection; the other player there is always the computer.\n"
    "\n"
    "3. The game keeps a few settings on this device: the player count, that you accepted these terms "
    "(and so that the advert places may show), the board backgrounds and the last winner of a quick-mode "
    "or online-style match. Settings, then Reset all settings, deletes them.\n"
    "\n"
    "4. Share saves a picture of the screen in the game's data folder, and a line on the screen says "
    "where. The picture goes nowhere else. Nothing is saved unless you press Share.\n"
    "\n"
    "5. The strip at the top of the screen and the full-screen cards between matches are advert "
    "places. In this version they show no adverts from anyone.\n"
    "\n"
    "6. Coins have no value and cannot be bought, sold or exchanged.\n"
    "\n"
    "7. The game comes as it is, without any promise that it is free of faults.";

// The last sentence under "Keys" lists the scrolling keys that PageView::each_frame handles; the
// two have to change together.
const char* const kHelpText =
    "Starting a match\n"
    "Pick a board, then press a count. Against the computer you play blue and the computer plays the "
    "other colours, each with one piece. In pass and play every colour is a person on this device. "
    "Each count button says how many colours play. A button marked \"all home\" plays the same colours "
    "as the count before it, but the match goes on until every colour is home.\n"
    "\n"
    "The turn\n"
    "The dice rolls by itself at the start of each turn. In pass and play you can switch a colour's "
    "automatic roll off on its panel; then tap the dice to roll. When more than one piece can move, "
    "the pieces that can move are ringed: tap one.\n"
    "\n"
    "Moving\n"
    "A six brings a piece out of its yard onto its start square. A piece moves as many squares as the "
    "dice shows, and never past home.\n"
    "\n"
    "Capturing\n"
    "Landing on another colour's piece sends it back to its yard, unless the square is a safe square. "
    "A piece coming out of its yard captures nothing.\n"
    "\n"
    "Extra rolls\n"
    "A six, a capture or a piece reaching home gives another roll.\n"
    "\n"
    "The end\n"
    "A colour has finished when all four of its pieces are home. The match ends when all colours but "
    "one have finished (with an \"all home\" count: when all have). The winner screen shows the "
    "finishing order and who captured whom.\n"
    "\n"
    "The boards\n"
    "Classic: the cross of 57 steps. Counter and Mini: square rings walked inwards. Sprint: a track round "
    "the edge. Round: a ring with home columns. Six Round: six colours, each on its own path. Snake: "
    "one numbered track that all six colours share.\n"
    "\n"
    "During a match\n"
    "The back key (Escape) opens the quit dialog: go back to the menu or start the match again.\n"
    "\n"
    "Keys\n"
    "Enter or Space rolls when the dice waits for a tap. When pieces can move, a ring marks one: "
    "Enter takes it, Tab or the arrow keys move the ring, and 1 to 4 take the first to fourth piece. "
    "Tab and Shift+Tab go round the buttons; Enter or Space presses the marked one. Escape is the "
    "back key, F11 switches full screen, M turns the sound off and on. On these pages the mouse "
    "wheel, the arrow keys, Page Up, Page Down, Home and End scroll.\n"
    "\n"
    "Online-style play\n"
    "A dice match against a computer player at a table of your own: the higher roll scores, the first "
    "to three points wins. It needs a network connection but sends nothing.";

namespace {
constexpr float kColumnLetters = 70;
// A run of letters as often as in running English text, for the width of an average letter.
constexpr const char* kAverageLetters = "the quick brown fox jumps over the lazy dog and then it runs on";
}  // namespace

// An unset variable and an address the device check refuses both give an empty string, which
// page_panel takes as "no web button".
std::string configured_address(const char* variable) {
  const char* v = std::getenv(variable);
  if (!v || !eng::Device::safe_address(v)) return {};
  return v;
}

// The sizes become int before the subtraction because unsigned values would wrap when the page is
// shorter than its window. 50 lines in 20 rows give 30; 5 lines in 20 rows give 0.
int PageView::last_first() const {
  return std::max(0, static_cast<int>(lines.size()) - static_cast<int>(rows.size()));
}

void PageView::scroll(int by) {
  first_ = std::clamp(first_ + by, 0, last_first());
  show();
}

// Clamps again although scroll has done so, since lines and rows can be set from outside between
// calls. Rows past the last line get an empty string, or they would keep the text they held
// before.
void PageView::show() {
  first_ = std::clamp(first_, 0, last_first());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    std::size_t i = static_cast<std::size_t>(first_) + k;
    if (eng::UiLabel* l = rows[k].get()) l->set_text(i < lines.size() ? lines[i] : std::string());
  }
  // On a page that fits its window last_first() is 0, so both arrows are off.
  if (up) up->interactable = first_ > 0;
  if (down) down->interactable = first_ < last_first();
  // The thumb: its share of the track is the window's share of the page.
  auto* t = thumb ? thumb->find<eng::UiRect>() : nullptr;
  if (!t) return;
  // Counting at least one line keeps an empty page from dividing by zero.
  float n = static_cast<float>(std::max<std::size_t>(lines.size(), 1));
  float shown = std::min(1.f, static_cast<float>(rows.size()) / n);
  float top = static_cast<float>(first_) / n;
  // Anchors run from the bottom up, hence the subtraction from 1. With 100 lines, 20 rows and
  // first_ at 30, the thumb covers 0.5 to 0.7 of the track's height.
  t->set_anchors({0.f, 1.f - top - shown}, {1.f, 1.f - top});
}

void PageView::each_frame() {
  // The keys and the wheel, as on a desktop page: a row, a window less one row, either end.
  eng::Keys& keys = world().keys();
  // One row of the old window stays in view after Page Up or Page Down, and a window of one row
  // still moves by one.
  int window = std::max(1, static_cast<int>(rows.size()) - 1);
  if (keys.claim(eng::Key::Down)) scroll(1);
  if (keys.claim(eng::Key::Up)) scroll(-1);
  if (keys.claim(eng::Key::PageDown)) scroll(window);
  if (keys.claim(eng::Key::PageUp)) scroll(-window);
  if (keys.claim(eng::Key::Home)) scroll(-first_);
  if (keys.claim(eng::Key::End)) scroll(last_first() - first_);
  // A notch away from the person shows what comes before, three rows a notch.
  wheel_ += keys.claim_wheel() * kRowsPerNotch;
  // The cast drops the fraction and only the whole rows are taken off, so slow wheels and
  // touchpads add up over frames: half a notch is 1.5 rows, which scrolls one and leaves 0.5 for
  // later.
  if (int by = static_cast<int>(wheel_); by != 0) {
    scroll(-by);
    wheel_ -= static_cast<float>(by);
  }
  // A press held on the text drags the page: up shows what follows.
  const eng::UiRect* held = world().pressed_ui();
  auto p = world().pointer();
  // Forgetting the start when the press ends or lies elsewhere makes the next drag begin from its
  // own first point, without a jump.
  if (!area || held != area.get() || !p) {
    drag_from_.reset();
    return;
  }
  if (!drag_from_) drag_from_ = p->y;
  float moved = p->y - *drag_from_;
  int by = static_cast<int>(moved / row_height);
  if (by != 0) {
    // The start point moves on by whole rows only, so the rest of the movement counts towards the
    // next row: with rows of 28, a move of 70 scrolls two and leaves 14. It moves on even when
    // scroll is stopped at an end, so dragging back takes effect without first undoing the excess.
    scroll(by);
    *drag_from_ += static_cast<float>(by) * row_height;
  }
}

// Builds the whole page and returns its root inactive; the caller shows it by making the root
// active. An empty address leaves out the web button and its notice.
eng::Node& page_panel(eng::Node& parent, const std::string& name, const std::string& title, const std::string& text,
                      const std::string& address, std::function<void(const std::string&)> open) {
  auto& root = ui::group(parent, name, ui::fill());
  root.add<closes_on_back>();
  auto& sh = ui::shade(root, name + " shade");
  const eng::Vec2 screen = parent.world().screen();
  float top = ui::banner_height(screen);
  // The text: a panel that takes the drag, rows over it, the arrows and the thumb beside it.
  // Its letters keep to 12 pixels or more, and its lines to a readable column of about
  // 70 letters where the screen is wider than that.
  const float font = std::max(20.f, 12.f / eng::ui_scale(screen)), row_h = font * 1.4f, side = 22, bar = 52;
  const float column = kColumnLetters * text_width(kAverageLetters, font) / static_cast<float>(std::strlen(kAverageLetters));
  // What is added to the column is what the rows lose again in row_w: two sides of 22, the arrow
  // bar of 52, a gap of 8 and two row insets of 14, 132 in all. A card of 500 units therefore has
  // rows of 368.
  const float width = std::min(eng::ui_size(screen).x - 40.f, column + 2 * side + bar + 8 + 28);
  auto& card = ui::panel(sh, name + " card", {{0.5f, 0}, {0.5f, 1}, {-width * 0.5f, 24}, {width * 0.5f, -top - 16}},
                         ui::tone::kPanel, 26);
  ui::label(card, name + " title", title, ui::band(24, 48, 20), 34, ui::tone::kAccent, true);

  // With an address, a band under the text keeps the line that says when it cannot open.
  const float area_top = 86, area_bottom = address.empty() ? 104 : 232;
  auto& area = ui::panel(card, name + " text", {{0, 0}, {1, 1}, {side, area_bottom}, {-side - bar - 8, -area_top}},
                         ui::tone::kPanelLight, 14);
  auto& view = area.add<PageView>();
  view.area = area.find<eng::UiRect>();
  view.row_height = row_h;
  eng::Vec2 card_size = card.find<eng::UiRect>()->size();
  float area_h = card_size.y - area_top - area_bottom;
  float row_w = card_size.x - 2 * side - bar - 8 - 28;
  // The 16 is a margin of 8 above and below the rows. An area 700 high with rows of 28 gives 684 /
  // 28, so 24 rows; a card too low for any still gets one.
  int count = std::max(1, static_cast<int>((area_h - 16) / row_h));
  for (int k = 0; k < count; ++k) {
    auto& l = ui::label(area, name + " row " + std::to_string(k + 1), "",
                        {{0, 1}, {1, 1}, {14, -8 - row_h * static_cast<float>(k + 1)}, {-14, -8 - row_h * static_cast<float>(k)}},
                        font, ui::tone::kText);
    l.align = eng::TextAlign::Left;
    view.rows.emplace_back(&l);
  }
  // Must use the same width and font as the row labels, since each wrapped line goes into one
  // label.
  view.lines = wrap_lines(text, row_w, font);

  auto& up = ui::button(card, name + " up", "\xE2\x96\xB2", {{1, 1}, {1, 1}, {-side - bar, -area_top - bar}, {-side, -area_top}},
                        ui::style(ui::tone::kQuiet, ui::tone::kText, 22));
  auto& down = ui::button(card, name + " down", "\xE2\x96\xBC", {{1, 0}, {1, 0}, {-side - bar, area_bottom}, {-side, area_bottom + bar}},
                          ui::style(ui::tone::kQuiet, ui::tone::kText, 22));
  auto& track = ui::panel(card, name + " track",
                          {{1, 0}, {1, 1}, {-side - bar * 0.5f - 5, area_bottom + bar + 8}, {-side - bar * 0.5f + 5, -area_top - bar - 8}},
                          ui::tone::kQuiet, 5);
  view.thumb = &ui::panel(track, name + " thumb", ui::fill(), ui::tone::kAccent, 5);
  view.up = &up;
  view.down = &down;
  // The arrows keep two rows of the old window in view: 24 rows move by 22.
  const int page_step = std::max(1, count - 2);
  // The handlers hold a Ref and test it, so a click that comes after the view has gone does
  // nothing.
  eng::Ref<PageView> v(view);
  up.clicked.add([v, page_step] {
    if (PageView* p = v.get()) p->scroll(-page_step);
  });
  down.clicked.add([v, page_step] {
    if (PageView* p = v.get()) p->scroll(page_step);
  });

  if (!address.empty()) {
    auto& web = ui::button(card, name + " web", "Open on the web", ui::at({0.5f, 0.f}, {0, 136}, {420, 56}),
                           ui::style(ui::tone::kPanelLight, ui::tone::kText, 22));
    // Both are captured by value because the click comes long after page_panel has returned;
    // without an opener the click does nothing.
    web.clicked.add([open, address] {
      if (open) open(address);
    });
    notice(card, ui::at({0.5f, 0.f}, {0, 200}, {card_size.x - 16, 52}), std::max(16.f, 12.f / eng::ui_scale(screen)));
  }
  auto& close = ui::button(card, name + " close", "Close", ui::at({0.5f, 0.f}, {0, 58}, {420, 60}));
  eng::Ref<eng::Node> r(root);
  // Closing only hides the page, so the same nodes can be shown again.
  close.clicked.add([r] {
    if (eng::Node* n = r.get()) n->set_active(false);
  });
  root.set_active(false);
  return root;
}

// Panel, label and notice_line share one node, so switching that node on or off takes box and text
// together. It starts inactive because its text is still empty.
eng::Node& notice(eng::Node& parent, ui::Rect r, float font) {
  auto& n = ui::panel(parent, "notice", r, {0.3f, 0.08f, 0.1f, 0.95f}, 16);
  auto& l = n.add<eng::UiLabel>("", font);
  l.set_colour(ui::tone::kText);
  n.add<notice_line>();
  n.set_active(false);
  return n;
}

}  // namespace ludo::pages
