#include "scenes/boards/kit.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "eng/synth.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "frontend/board_objects.hpp"
#include "frontend/text_fit.hpp"
#include "frontend/themes.hpp"
#include "pieces4/piece4.hpp"
#include "pieces6/piece6.hpp"
#include "scenes/boards/scene_check.hpp"
#include "scenes/kit/ui.hpp"
#include "scenes/kit/state_first.hpp"

namespace ludo::kit {

namespace {

using eng::Rgba;
using eng::Vec2;
using eng::Vec3;

using ui::rgb;
using ui::look;

std::string letters(ludo::Colour c) { return std::string(letter(c)); }

// Interface units of a world point under the board's camera: `canvas` is the canvas's size
// in those units, and the view is `width` world units wide.
struct View {
  Vec2 canvas;
  float width;
  Vec2 eye;  // the camera's centre
  Vec2 px(Vec2 world) const {
    float ppu = canvas.x / width;
    return {canvas.x * 0.5f + (world.x - eye.x) * ppu, canvas.y * 0.5f + (world.y - eye.y) * ppu};
  }
  Vec2 world(Vec2 px) const { return eye + (px - canvas * 0.5f) / ppu(); }
  float ppu() const { return canvas.x / width; }
};

// The gap between the board picture and the advert strip or the screen's lower edge on a wide
// screen, and the height of a row of buttons along the top or the bottom of its margins.
constexpr float kWideGap = 8.f, kWideRow = 48.f;
// How far the look switches at the top right reach down from the advert strip.
constexpr float kLookRow = 82.f;

// How wide the camera fit makes the view: the board design's width, or more on a screen
// wider than 9:16, so that the design's whole 9:16 view fits the screen's height. The view
// then holds the same world at the interface's scale, whatever the screen.
float view_width(const BoardDesign& d, Vec2 screen) {
  const float tall = eng::kUiReference.x / eng::kUiReference.y;
  const float aspect = screen.y > 0 ? screen.x / screen.y : tall;
  return std::isfinite(aspect) && aspect > tall ? d.board_width * aspect / tall : d.board_width;
}

// Screen pixels per interface unit on `canvas`.
float canvas_scale(const eng::Node& canvas) {
  auto* c = canvas.find<eng::Canvas>();
  return eng::ui_scale(canvas.world().screen(), c ? c->reference : eng::kUiReference);
}

// A rectangle of the interface, in units from the canvas's lower-left corner.
eng::Node& ui_box(eng::World& w, const std::string& name, eng::Node& parent, Vec2 lo, Vec2 hi) {
  auto& n = w.make(name, &parent);
  n.add<eng::UiRect>(Vec2{0}, Vec2{0}, lo, hi);
  return n;
}

// Keeps the remaining-steps labels of the pieces readable: the label in the
// piece's tree holds the text, a twin on the canvas shows it above the piece.
// Labels that would run into each other (pieces on one square, or close by) are
// laid out as one row: one label for each number, with a count where several
// pieces share it ("19×2"), side by side over the pieces' middle.
class StepsMirror : public eng::Script {
 public:
  const char* kind() const override { return "steps labels"; }
  struct Pair {
    eng::Ref<eng::Node> piece;
    eng::Ref<eng::UiLabel> source;
    eng::Ref<eng::Node> twin;
  };
  std::vector<Pair> pairs;
  float lift = 0.3f;  // world units above the piece
  std::uint8_t home = 0;  // a piece at home has no steps left to show
  static constexpr float kFont = 15.f, kHeight = 20.f, kMinWidth = 26.f, kGap = 3.f;
  float size = 1;  // the labels' size over their size at the interface's scale

  void after_frame() override {
    if (!world().backend().draws()) return;  // only there to be seen
    eng::Camera* cam = world().main_camera();
    const Vec3 origin = node().position();  // the twins are the canvas's children
    const float k = canvas_scale(node());
    spots_.clear();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      auto& p = pairs[i];
      eng::Node* piece = p.piece.get();
      eng::UiLabel* src = p.source.get();
      eng::Node* twin = p.twin.get();
      if (!twin) continue;
      auto* pc = piece ? piece->find<PieceBase>() : nullptr;
      bool show = piece && src && cam && piece->is_active() && !src->text().empty() && !(pc && pc->cwaypt == home);
      if (!show) {
        twin->set_active(false);
        continue;
      }
      eng::Node* root = tree::sprite_root(*piece);
      Vec3 at = (root ? root->position() : piece->position()) + Vec3(0, lift, 0);
      Vec3 s = cam->to_screen(at);
      spots_.push_back({i, {(s.x - origin.x) / k, (s.y - origin.y) / k}, src->text(), spots_.size()});
    }
    lay_out();
    for (const Row& row : rows_) {
      if (row.members.empty()) continue;
      for (const Label& l : row.labels) {
        eng::Node* twin = pairs[l.pair].twin.get();
        twin->set_active(true);
        // The rectangle first: setting it lays the twin out at its anchor.
        if (auto* r = twin->find<eng::UiRect>(); r && r->upper_right_offset().x != l.width * 0.5f) {
          r->set_lower_left_offset({-l.width * 0.5f, -kHeight * size * 0.5f});
          r->set_upper_right_offset({l.width * 0.5f, kHeight * size * 0.5f});
        }
        twin->set_local_position({l.x, row.y, 0});
        if (auto* t = twin->find<eng::UiLabel>(); t && t->text() != l.text) t->set_text(l.text);
      }
      for (std::size_t m : row.members)
        if (!row.shows(spots_[m].pair)) pairs[spots_[m].pair].twin->set_active(false);
    }
  }

 private:
  struct Spot {
    std::size_t pair;
    Vec2 at;
    std::string text;
    std::size_t row;
  };
  struct Label {
    std::size_t pair;  // whose twin shows it
    std::string text;
    float x, width;
  };
  struct Row {
    std::vector<std::size_t> members;  // spots
    std::vector<Label> labels;
    float y = 0;
    bool shows(std::size_t pair) const {
      return std::any_of(labels.begin(), labels.end(), [&](const Label& l) { return l.pair == pair; });
    }
  };

  // One row per spot, then rows whose labels meet are joined and laid out again, until none meet.
  void lay_out() {
    rows_.assign(spots_.size(), Row{});
    for (std::size_t i = 0; i < spots_.size(); ++i) {
      spots_[i].row = i;
      rows_[i].members = {i};
      arrange(rows_[i]);
    }
    for (bool joined = true; joined;) {
      joined = false;
      for (std::size_t a = 0; a < rows_.size() && !joined; ++a)
        for (std::size_t b = a + 1; b < rows_.size() && !joined; ++b)
          if (meet(rows_[a], rows_[b])) {
            for (std::size_t m : rows_[b].members) spots_[m].row = a;
            rows_[a].members.insert(rows_[a].members.end(), rows_[b].members.begin(), rows_[b].members.end());
            rows_[b] = Row{};
            arrange(rows_[a]);
            joined = true;
          }
    }
  }

  // A row's labels: each number once, in the order of the pieces from left to right, centred
  // over the pieces, at the height of the highest.
  void arrange(Row& row) {
    std::vector<std::size_t> m = row.members;
    std::sort(m.begin(), m.end(), [&](std::size_t a, std::size_t b) {
      return spots_[a].at.x != spots_[b].at.x ? spots_[a].at.x < spots_[b].at.x : spots_[a].pair < spots_[b].pair;
    });
    row.labels.clear();
    std::vector<int> counts;
    float mid = 0, top = -1e9f;
    for (std::size_t i : m) {
      const Spot& s = spots_[i];
      mid += s.at.x;
      top = std::max(top, s.at.y);
      auto it = std::find_if(row.labels.begin(), row.labels.end(), [&](const Label& l) { return l.text == s.text; });
      if (it == row.labels.end()) {
        row.labels.push_back({s.pair, s.text, 0, 0});
        counts.push_back(1);
      } else {
        ++counts[static_cast<std::size_t>(it - row.labels.begin())];
      }
    }
    mid /= static_cast<float>(m.size());
    row.y = top;
    float total = 0;
    for (std::size_t i = 0; i < row.labels.size(); ++i) {
      Label& l = row.labels[i];
      if (counts[i] > 1) l.text += "\xC3\x97" + std::to_string(counts[i]);
      l.width = std::max(kMinWidth * size, std::ceil(text_width(l.text, kFont * size, true)) + 8.f * size);
      total += l.width + (i ? kGap * size : 0.f);
    }
    float x = mid - total * 0.5f;
    for (Label& l : row.labels) {
      l.x = x + l.width * 0.5f;
      x += l.width + kGap * size;
    }
  }

  bool meet(const Row& a, const Row& b) const {
    if (a.members.empty() || b.members.empty() || std::abs(a.y - b.y) >= (kHeight + kGap) * size) return false;
    for (const Label& p : a.labels)
      for (const Label& q : b.labels)
        if (std::abs(p.x - q.x) < (p.width + q.width) * 0.5f + kGap * size) return true;
    return false;
  }

  std::vector<Spot> spots_;
  std::vector<Row> rows_;
};

// Pieces on one spot drawn so close that one hides another (a piece lifted off its square on its
// colour's turn stands over the square's row; small pieces crowd a start square into one lump):
// a compact badge right under the spot names each colour there with its count.
class CrowdBadges : public eng::Script {
 public:
  const char* kind() const override { return "crowd badges"; }
  struct Piece {
    ludo::Colour colour;
    eng::Ref<eng::Node> node;
  };
  struct Slot {
    eng::Ref<eng::Node> mark;
    eng::Ref<eng::UiLabel> count;
  };
  struct Badge {
    eng::Ref<eng::Node> node;
    std::vector<Slot> slots;
  };
  std::vector<Piece> pieces;
  std::vector<Badge> badges;
  std::vector<ludo::Colour> colours;  // the board's, in the order a badge lists them
  static constexpr float kMark = 8.f, kFont = 12.f, kPad = 2.f, kGap = 2.f, kHeight = 14.f;
  float size = 1;  // the badges' size over their size at the interface's scale
  // Two pieces closer than this share of a piece's drawn width hide each other.
  static constexpr float kApart = 0.55f;

  // Groups of pieces standing at one place, each with whether one of them is hidden.
  struct Crowd {
    Vec3 spot;
    std::vector<std::size_t> members;
    bool hidden = false;
    float width = 0;
  };
  static std::vector<Crowd> crowds(const std::vector<Piece>& pieces) {
    std::vector<Crowd> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      eng::Node* n = pieces[i].node.get();
      if (!n || !n->is_active()) continue;
      // A piece on its way stands on no square.
      if (const auto* pc = n->find<PieceBase>(); pc && pc->amichose) continue;
      auto it = std::find_if(out.begin(), out.end(), [&](const Crowd& c) { return same_position(c.spot, n->position()); });
      if (it == out.end()) {
        out.push_back({n->position(), {}, false, 0});
        it = out.end() - 1;
      }
      it->members.push_back(i);
    }
    std::erase_if(out, [](const Crowd& c) { return c.members.size() < 2; });
    for (Crowd& c : out)
      for (std::size_t a = 0; a < c.members.size(); ++a) {
        const Drawn da = drawn(*pieces[c.members[a]].node);
        c.width = std::max(c.width, da.width);
        for (std::size_t b = a + 1; b < c.members.size(); ++b) {
          const Drawn db = drawn(*pieces[c.members[b]].node);
          const Vec2 d = Vec2(da.at) - Vec2(db.at);
          c.hidden |= glm::length(d) < kApart * std::min(da.width, db.width);
        }
      }
    return out;
  }

  void after_frame() override {
    if (!world().backend().draws()) return;  // only there to be seen
    eng::Camera* cam = world().main_camera();
    std::size_t used = 0;
    if (cam)
      for (const Crowd& c : crowds(pieces)) {
        if (!c.hidden || used == badges.size()) continue;
        show(badges[used++], c, *cam);
      }
    for (; used < badges.size(); ++used)
      if (eng::Node* n = badges[used].node.get(); n && n->active_flag()) n->set_active(false);
  }

 private:
  struct Drawn {
    Vec3 at;
    float width;
  };
  static Drawn drawn(const eng::Node& piece) {
    const eng::Node* z = tree::sprite_root(piece);
    const eng::SpriteView* s = z ? z->find<eng::SpriteView>() : nullptr;
    if (!s) return {piece.position(), 0.f};
    return {z->position(), s->size.x * std::abs(z->lossy_scale().x)};
  }

  void show(Badge& b, const Crowd& c, eng::Camera& cam) {
    eng::Node* node = b.node.get();
    if (!node) return;
    std::vector<std::pair<ludo::Colour, int>> counts;
    for (ludo::Colour col : colours) {
      int n = 0;
      for (std::size_t m : c.members) n += pieces[m].colour == col;
      if (n) counts.push_back({col, n});
    }
    // Each slot: the colour's mark, then its count, as wide as the count's text.
    std::vector<float> counts_w;
    const float z = size, mark_w = kMark * z, gap = kGap * z, height = kHeight * z;
    float width = (kPad * 2 - kGap) * z;
    for (const auto& [col, n] : counts) {
      counts_w.push_back(std::ceil(text_width(std::to_string(n), kFont * z, true)) + z);
      width += mark_w + z + counts_w.back() + gap;
    }
    const float k = canvas_scale(*node->parent());
    const Vec3 s = cam.to_screen(c.spot - Vec3(0, c.width * 0.5f, 0));
    const Vec3 origin = node->parent() ? node->parent()->position() : Vec3(0);
    node->set_active(true);
    if (auto* r = node->find<eng::UiRect>(); r && r->upper_right_offset().x != width * 0.5f) {
      r->set_lower_left_offset({-width * 0.5f, -height * 0.5f});
      r->set_upper_right_offset({width * 0.5f, height * 0.5f});
    }
    // Right under the pieces' footprint, low enough to leave the pieces in view and short enough
    // to leave the middles of the next row's pieces in view.
    node->set_local_position({(s.x - origin.x) / k, (s.y - origin.y) / k - height * 0.5f, 0});
    float x = -width * 0.5f + kPad * z;
    for (std::size_t i = 0; i < b.slots.size(); ++i) {
      eng::Node* mark = b.slots[i].mark.get();
      eng::UiLabel* count = b.slots[i].count.get();
      if (!mark || !count) continue;
      const bool on = i < counts.size();
      if (mark->active_flag() != on) mark->set_active(on);
      if (!on) continue;
      const auto& [col, n] = counts[i];
      if (auto* r = mark->find<eng::UiRect>()) {
        r->set_lower_left_offset({x, -mark_w * 0.5f});
        r->set_upper_right_offset({x + mark_w, mark_w * 0.5f});
      }
      if (auto* r = count->node().find<eng::UiRect>()) r->set_upper_right_offset({z + counts_w[i], height * 0.5f});
      x += mark_w + z + counts_w[i] + gap;
      if (auto* pic = mark->find<eng::UiPicture>(); pic && pic->image != look(col).shape) {
        pic->image = look(col).shape;
        pic->set_colour(eng::blend(look(col).main, Rgba{1, 1, 1, 1}, 0.25f));
      }
      const std::string text = std::to_string(n);
      if (count->text() != text) count->set_text(text);
    }
  }
};

// On the six-colour boards a colour's last piece home hands the dice on before it can take
// its home look, and would stay full-size on the one home square, over the others' last
// pieces. Once a colour has finished, this gives its pieces at home the look the others took.
class FinishedHomeLook : public eng::Script {
 public:
  const char* kind() const override { return "finished home look"; }
  std::vector<std::pair<ludo::Colour, eng::Ref<eng::Node>>> pieces;
  std::uint8_t home = 0;
  float scale = 0.8f;
  void each_frame() override {
    ludomanager* m = ludomanager::ludoinstance(world()).get();
    if (!m || std::none_of(kAllColours.begin(), kAllColours.end(), [m](Colour c) { return m->finished(c); })) return;
    // Every frame: each piece's class is looked up once, its sprite root only when it applies.
    found_.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      auto& [c, ref] = pieces[i];
      eng::Node* p = ref.get();
      if (!p) continue;
      Piece4* pc = found_[i].get();
      if (!pc || &pc->node() != p) found_[i] = pc = p->find<Piece4>();
      if (!pc || pc->cwaypt != home || !m->finished(c)) continue;
      eng::Node* root = tree::sprite_root(*p);
      if (!root) continue;
      if (root->local_position() != pc->mylastpos) root->set_local_position(pc->mylastpos);
      if (root->local_scale() != Vec3(scale)) root->set_local_scale(scale);
    }
  }

 private:
  std::vector<eng::Ref<Piece4>> found_;  // the class on each of pieces
};

// Refreshes the auto-roll switch texts of the player panels. In versus mode the switches do
// nothing, and each is shown as a label: no pill, nothing to press, its text in its colour's
// ink for the look in force.
class PanelSwitches : public eng::Script {
 public:
  const char* kind() const override { return "panel switches"; }
  eng::Ref<DiceController> dice;
  struct Switch {
    ludo::Colour colour;
    eng::Ref<eng::UiLabel> label;
    eng::Ref<eng::UiPicture> pill;
    eng::Ref<eng::UiButton> button;
  };
  std::vector<Switch> labels;
  void each_frame() override {
    DiceController* d = dice.get();
    if (!d) return;
    const ludomanager* m = ludomanager::ludoinstance(world()).get();
    const bool vs = m && m->vsone;
    if (vs && !look_) look_ = find_look();
    const bool dark = look_ && look_->dark();
    for (auto& [c, ref, pill, button] : labels) {
      eng::UiLabel* l = ref.get();
      const char* want = d->auto_roll(c) ? "AUTO" : "TAP";
      if (l && l->text() != want) l->set_text(want);
      if (eng::UiPicture* p = pill.get(); p && p->enabled() == vs) p->set_enabled(!vs);
      if (eng::UiButton* b = button.get(); b && b->interactable == vs) b->interactable = !vs;
      if (l) {
        const eng::Rgba ink = !vs ? eng::Rgba{1, 1, 1, 1} : dark ? look(c).light : look(c).dark;
        if (l->colour() != ink) l->set_colour(ink);
      }
    }
  }

 private:
  darkTheme* find_look() {
    eng::Node* n = world().find("look switch");
    return n ? n->find<darkTheme>() : nullptr;
  }
  eng::Ref<darkTheme> look_;
};

// The look switches' icons show the pieces' look in force, read from blue's first piece: the
// match manager's switch its third look (the flat token) while its own indicator is hidden, the
// dice's switch the pawn, the flat token or the bare badge.
class LookIcons : public eng::Script {
 public:
  const char* kind() const override { return "look icons"; }
  eng::Ref<eng::Node> piece, indicator, flat;
  eng::Ref<eng::UiPicture> style;
  std::string badge;  // the piece's badge, shown when neither pawn nor token is
  void each_frame() override {
    if (eng::Node* f = flat.get())
      if (eng::Node* i = indicator.get(); i && f->active_flag() == i->active_flag()) f->set_active(!i->active_flag());
    eng::UiPicture* icon = style.get();
    eng::Node* p = piece.get();
    if (!icon || !p) return;
    eng::Node* z11 = tree::z11(*p);
    eng::Node* z12 = tree::z12(*p);
    const std::string& want = z11 && z11->active_flag() ? kPawn : z12 && z12->active_flag() ? kToken : badge;
    if (icon->image != want) icon->image = want;
  }

 private:
  const std::string kPawn = "pawn", kToken = "token";
};

// At start, after the match manager has taken its set's dice corners: the corners the board's
// layout gives the dice on a wide screen, and the dice on its corner among them.
class LaidOutCorners : public eng::Script {
 public:
  const char* kind() const override { return "laid-out corners"; }
  std::vector<std::pair<ludo::Colour, Vec3>> corners;
  eng::Ref<eng::Node> dice;
  void started() override {
    set_enabled(false);  // once only
    ludomanager* m = ludomanager::ludoinstance(world()).get();
    if (!m) return;
    eng::Node* d = dice.get();
    for (const auto& [c, at] : corners) {
      if (d && same_position(d->position(), m->corner(c))) d->set_position(at);
      m->corner(c) = at;
    }
  }
};

// The sprite root's local position at home, on the piece classes that keep it.
template <class T>
void set_last(T* p, Vec3 v) {
  if constexpr (requires { p->mylastpos = v; })
    if (p) p->mylastpos = v;
}
void set_home_offset(PieceBase& pc, Vec3 v) {
  set_last(dynamic_cast<Piece4*>(&pc), v);
  set_last(dynamic_cast<Piece6*>(&pc), v);
}

eng::ClipRef clip(const std::string& name) {
  using eng::synth::Part;
  using eng::synth::Wave;
  if (name == "roll")
    return eng::synth::make(name, {{Wave::Noise, 0, 0, 0.05f, 0.35f, 0.002f, 9},
                                   {Wave::Noise, 0, 0, 0.05f, 0.3f, 0.002f, 9, 0.07f},
                                   {Wave::Noise, 0, 0, 0.06f, 0.25f, 0.002f, 9, 0.15f},
                                   {Wave::Triangle, 300, 220, 0.08f, 0.2f, 0.002f, 8, 0.24f}});
  if (name == "myturn")
    return eng::synth::make(name, {{Wave::Sine, 660, 660, 0.16f, 0.35f, 0.005f, 5},
                                   {Wave::Sine, 880, 880, 0.3f, 0.35f, 0.005f, 5}});
  if (name == "forward") return eng::synth::make(name, {{Wave::Triangle, 520, 760, 0.07f, 0.4f, 0.002f, 7}});
  if (name == "backward") return eng::synth::make(name, {{Wave::Triangle, 700, 240, 0.28f, 0.35f, 0.004f, 4}});
  if (name == "katta")
    return eng::synth::make(name, {{Wave::Square, 440, 440, 0.08f, 0.25f, 0.002f, 6},
                                   {Wave::Square, 587, 587, 0.14f, 0.25f, 0.002f, 6}});
  // win
  return eng::synth::make(name, {{Wave::Sine, 523, 523, 0.12f, 0.35f, 0.004f, 3},
                                 {Wave::Sine, 659, 659, 0.12f, 0.35f, 0.004f, 3},
                                 {Wave::Sine, 784, 784, 0.12f, 0.35f, 0.004f, 3},
                                 {Wave::Sine, 1047, 1047, 0.45f, 0.4f, 0.004f, 4}});
}

}  // namespace

namespace {
// One set's classes in the order blue, red, green, yellow, orange, violet (four-colour sets have no O, V).
template <class B, class R, class G, class Y, class O = void, class V = void>
PieceBase& add_of(eng::Node& n, ludo::Colour c) {
  switch (c) {
    case ludo::Colour::Blue: return n.add<B>();
    case ludo::Colour::Red: return n.add<R>();
    case ludo::Colour::Green: return n.add<G>();
    case ludo::Colour::Yellow: return n.add<Y>();
    case ludo::Colour::Orange:
      if constexpr (!std::is_void_v<O>) return n.add<O>();
      break;
    case ludo::Colour::Violet:
      if constexpr (!std::is_void_v<V>) return n.add<V>();
      break;
  }
  throw std::logic_error("no piece class for that colour on that board set");
}
}  // namespace

PieceBase& add_piece_class(eng::Node& n, BoardSet set, ludo::Colour c) {
  switch (set) {
    case BoardSet::S2: return add_of<sbl2, sre2, sgr2, sye2>(n, c);
    case BoardSet::S2n: return add_of<sbl2n, sre2n, sgr2n, sye2n>(n, c);
    case BoardSet::S2s: return add_of<sbl2s, sre2s, sgr2s, sye2s>(n, c);
    case BoardSet::S2sh: return add_of<sbl2sh, sre2sh, sgr2sh, sye2sh>(n, c);
    case BoardSet::S2gol: return add_of<sbl2gol, sre2gol, sgr2gol, sye2gol>(n, c);
    case BoardSet::Gol: return add_of<sbgol, srgol, sggol, sygol, sogol, svgol>(n, c);
    case BoardSet::LsGol: return add_of<lsbgol, lsrgol, lsggol, lsygol, lsogol, lsvgol>(n, c);
  }
  throw std::logic_error("no such board set");
}

DiceController& add_dice_class(eng::Node& n, BoardSet s) {
  switch (s) {
    case BoardSet::S2: return n.add<sbd2>();
    case BoardSet::S2n: return n.add<sbd2n>();
    case BoardSet::S2s: return n.add<sbd2s>();
    case BoardSet::S2sh: return n.add<sbd2sh>();
    case BoardSet::S2gol: return n.add<sbd2gol>();
    case BoardSet::Gol: return n.add<sbdgol>();
    case BoardSet::LsGol: return n.add<lsbdgol>();
  }
  return n.add<sbd2>();
}

eng::Vec2 grid_point(float i, float j, int n, float cell) {
  float mid = float(n - 1) * 0.5f;
  return {(i - mid) * cell, (j - mid) * cell};
}

// ---------------------------------------------------------------- the kit

BoardKit::BoardKit(eng::World& w, BoardDesign design) : w_(&w), design_(std::move(design)) {
  b_.world = w_;
  b_.scene = design_.scene;
  b_.set = design_.set;
  b_.board_width = view_width(design_, w.screen());
  eye_ = {design_.camera_x, camOrtho::raise_for(design_.scene)};
  for (ludo::Colour c : kAllColours) corners_[static_cast<std::size_t>(c)] = dice_corner(design_.set, c);
  b_.ui_reference = ui::board_reference(w.screen());
  if (ui::board_top_row(b_.ui_reference)) {
    // The board picture as tall as the room under the row of buttons, or as the columns allow;
    // in the middle of that room, or at its right beside the one column.
    const Vec2 units = eng::ui_size(w.screen(), b_.ui_reference);
    const float top = units.y - ui::banner_height(w.screen(), b_.ui_reference) - ui::kBoardRowFoot - kWideGap;
    const float tall = design_.picture_height > 0 ? design_.picture_height : design_.board_width;
    const float columns = design_.one_column ? design_.column + kWideGap : 2 * design_.column;
    const float k = std::min((top - kWideGap) / tall, (units.x - columns) / design_.board_width);
    if (std::isfinite(k) && k > 0) {
      b_.board_width = units.x / k;
      const Vec2 middle{design_.one_column ? units.x - kWideGap - design_.board_width * k * 0.5f : units.x * 0.5f,
                        (top + kWideGap) * 0.5f};
      eye_ = design_.picture_centre + (units * 0.5f - middle) / k;
    }
  } else if (ui::landscape_layout(b_.ui_reference)) {
    // The board picture as tall as the room under the advert strip, or as the margins allow.
    const Vec2 units = eng::ui_size(w.screen(), b_.ui_reference);
    const float top = ui::banner_height(w.screen(), b_.ui_reference);
    const float tall = design_.picture_height > 0 ? design_.picture_height : design_.board_width;
    const float k = std::min((units.y - top - 2 * kWideGap) / tall,
                             (units.x - 2 * design_.wide_margin) / (design_.board_width + 2 * design_.wide_beside));
    if (std::isfinite(k) && k > 0) {
      b_.board_width = units.x / k;
      // Centred under the advert strip.
      eye_ = design_.picture_centre + Vec2{0, top * 0.5f / k};
    }
  }
  make_camera();
  make_manager();
}

void BoardKit::make_camera() {
  // Centred on the board; the board's camera fit (a dressing) sizes the view to the
  // board's width and raises it by camOrtho::raise_for, which the interface layout assumes.
  auto& cam = w_->make("Main Camera");
  // Where the fit's raise takes it to the eye.
  cam.set_position({eye_.x, eye_.y - camOrtho::raise_for(design_.scene), -10});
  auto& c = cam.add<eng::Camera>();
  Vec2 s = w_->screen();
  c.half_height = b_.board_width * s.y / s.x * 0.5f;
  c.background = design_.background;
  b_.camera = &cam;
  // What the camera fit reads: a sprite as wide as the view, with nothing drawn.
  b_.view = &picture("board view", "", {0, 0}, Vec2(b_.board_width), Rgba{1, 1, 1, 0}, order::kPlate - 1);

  auto& canvas = w_->make("Canvas");
  canvas.add<eng::Canvas>().reference = b_.ui_reference;
  w_->place_canvas(canvas);
  b_.canvas = &canvas;
}

void BoardKit::make_manager() {
  auto& mn = w_->make("ludomanager");
  mgr_ = &mn.add<ludomanager>();
  b_.manager = &mn;
  auto& aud = w_->make("aud");
  mgr_->aud = &aud.add<eng::SoundSource>();
  auto& aud2 = w_->make("aud2");
  mgr_->aud2 = &aud2.add<eng::SoundSource>();
  mgr_->roll = clip("roll");
  mgr_->myturn = clip("myturn");
  mgr_->forward = clip("forward");
  mgr_->backward = clip("backward");
  mgr_->win = clip("win");
  mgr_->katta = clip("katta");
  // Scene values of the corners nothing on a four-colour board reads.
  mgr_->opos = {9, 9, -5};
  mgr_->vpos = {-9, 9, -5};
}

eng::Node& BoardKit::picture(const std::string& name, const std::string& image, Vec2 at, Vec2 size, Rgba tint,
                             int ord, float degrees) {
  auto& n = w_->make(name);
  n.set_position({at.x, at.y, 0});
  if (degrees != 0) n.set_rotation(eng::euler_deg({0, 0, degrees}));
  auto& s = n.add<eng::SpriteView>(image, size, ord);
  s.set_colour(tint);
  return n;
}

eng::Node& BoardKit::plate(const std::string& image, Rgba tint) {
  auto& n = picture("board", image, {0, 0}, {design_.board_width, design_.board_width}, tint, order::kPlate);
  b_.board = &n;
  return n;
}

eng::Node& BoardKit::square(const std::string& name, Vec2 at, float size, Rgba tint, const std::string& image,
                            float degrees) {
  auto& n = w_->make(name);
  n.set_position({at.x, at.y, 0});
  if (!image.empty()) {
    if (degrees != 0) n.set_rotation(eng::euler_deg({0, 0, degrees}));
    n.add<eng::SpriteView>(image, Vec2(size), order::kSquare).set_colour(tint);
  }
  b_.squares.push_back(&n);
  return n;
}

void BoardKit::set_path(ludo::Colour c, std::vector<eng::Node*> path) {
  auto& list = mgr_->path(c);
  list.clear();
  for (eng::Node* n : path) list.push_back(n);
  b_.paths[static_cast<int>(c)] = std::move(path);
}

const std::vector<eng::Node*>& BoardKit::path(ludo::Colour c) const { return b_.paths[static_cast<int>(c)]; }

eng::Node& BoardKit::piece(ludo::Colour c, int index, Vec2 yard, Vec3 home_offset) {
  const ui::ColourLook& lk = look(c);
  const float sz = design_.piece_size;
  const bool set2_orders = design_.set == BoardSet::S2 || design_.set == BoardSet::LsGol;
  // Drawing orders as the highlight writes them, so nothing jumps on the first offer.
  const int base = set2_orders ? 1 - 5 * index : 1;
  const int ring_order = set2_orders ? -15 : 0;

  auto& p = w_->make(letters(c) + std::to_string(index + 1));
  p.set_position({yard.x, yard.y, 0});
  p.set_local_scale(design_.piece_scale);

  auto& z = w_->make("z", &p);
  z.set_local_scale(design_.root_scale);
  z.add<eng::SpriteView>("piece_shadow", Vec2(sz), base);

  auto& ring = w_->make("ring", &z);
  ring.add<eng::SpriteView>("ring", Vec2(sz * 1.3f), ring_order).set_colour(rgb(0xfff4b0));
  ring.set_active(false);

  // The badge in the colour's shape, always shown.
  auto& z1 = w_->make("z1", &z);
  z1.add<eng::SpriteView>(lk.shape, Vec2(sz * 0.92f), base + 1).set_colour(lk.main);
  auto& trail = w_->make("trail", &z1);
  auto& tv = trail.add<eng::TrailView>();
  tv.start_colour = eng::blend(lk.light, lk.main, 0.3f);
  tv.end_colour = {lk.main.r, lk.main.g, lk.main.b, 0};
  tv.width = sz * design_.piece_scale * design_.root_scale * 0.35f;
  tv.lifetime = 0.35f;
  tv.order = base;
  tv.set_enabled(false);

  // Look A: the pawn with its mark; B: the pawn alone; C: the flat token.
  auto& z11 = w_->make("z11", &z1);
  z11.set_local_position({0, sz * 0.06f, 0});
  z11.add<eng::SpriteView>("pawn", Vec2(sz * 0.82f), base + 2).set_colour(lk.main);
  auto& z110 = w_->make("z110", &z11);
  z110.set_local_position({0, sz * 0.2f, 0});
  z110.add<eng::SpriteView>(lk.shape, Vec2(sz * 0.26f), base + 3);
  auto& z12 = w_->make("z12", &z1);
  z12.add<eng::SpriteView>("token", Vec2(sz * 0.8f), base + 2).set_colour(lk.main);
  auto& z12m = w_->make("z12 mark", &z12);
  // Above every order the square layouts and highlights give a piece's layers, so that
  // the mark stays over its token wherever the token is lifted.
  z12m.add<eng::SpriteView>(lk.shape, Vec2(sz * 0.34f), order::kTokenMark);
  z12.set_active(false);

  if (design_.steps_label) {
    auto& holder = w_->make("label", &z);
    auto& t = w_->make("t", &holder);
    t.add<eng::UiLabel>("", 22.f).bold = true;
  }

  float edge = design_.collider / design_.piece_scale;
  eng::Collider* col = nullptr;
  if (six_colour(design_.set))
    col = &p.add<eng::CircleArea>(edge * 0.5f);
  else
    col = &p.add<eng::BoxArea>(Vec3(edge, edge, edge));
  col->set_enabled(false);

  PieceBase& pc = add_piece_class(p, design_.set, c);
  pc.cwaypt = 0;
  pc.amichose = false;
  set_home_offset(pc, home_offset);
  mgr_->list(c).push_back(&p);
  pieces_[static_cast<int>(c)].push_back(&p);
  b_.pieces[static_cast<int>(c)].push_back(&p);
  return p;
}

void BoardKit::yard(ludo::Colour c, Vec2 centre, float size, const std::array<Vec2, 4>& spots, float well) {
  const ui::ColourLook& lk = look(c);
  std::string l = letters(c);
  picture("yard " + l, "yard", centre, Vec2(size), lk.main, order::kArea);
  picture("yard shape " + l, lk.shape, centre, Vec2(size * 0.22f), eng::blend(lk.light, Rgba{1, 1, 1, 1}, 0.3f),
          order::kArea + 1);
  for (int i = 0; i < 4; ++i)
    picture("yard well " + l + std::to_string(i + 1), "well", spots[static_cast<std::size_t>(i)], Vec2(well),
            lk.light, order::kArea + 2);
}

void BoardKit::safe_mark(Vec2 at, float size) {
  picture("safe", "safe_star", at, Vec2(size), rgb(0x5c6673), order::kMark);
}

void BoardKit::shape_mark(ludo::Colour c, Vec2 at, float size, float alpha) {
  Rgba t = look(c).dark;
  t.a = alpha;
  picture("shape " + letters(c), look(c).shape, at, Vec2(size), t, order::kMark);
}

void BoardKit::make_dice() {
  auto& d = w_->make("bd");
  d.set_position(corner(design_.opening));
  auto& ctl = add_dice_class(d, design_.set);
  d.set_local_scale(ctl.traits().rest_scale);
  d.add<eng::DiceMesh>().faces = dice_faces();
  d.add<eng::BoxArea>(Vec3(1.f)).set_enabled(true);
  ctl.force_rolls(0);
  dice_ = &ctl;
  mgr_->bd = &d;
  b_.dice = &d;
}

eng::Vec2 BoardKit::screen_point(Vec2 world) const {
  return View{eng::ui_size(w_->screen(), b_.ui_reference), b_.board_width, eye_}.px(world);
}

eng::Vec2 BoardKit::world_point(Vec2 ui) const {
  return View{eng::ui_size(w_->screen(), b_.ui_reference), b_.board_width, eye_}.world(ui);
}

bool BoardKit::wide() const {
  return ui::landscape_layout(b_.ui_reference);
}

float BoardKit::label_size() const {
  return ui::legible(CrowdBadges::kFont, w_->screen(), b_.ui_reference) / CrowdBadges::kFont;
}

float BoardKit::auto_font() const { return ui::legible(kAutoFont, w_->screen(), b_.ui_reference); }

float BoardKit::auto_width() const { return kAutoWidth * auto_font() / kAutoFont; }

float BoardKit::ui_per_unit() const { return eng::ui_size(w_->screen(), b_.ui_reference).x / b_.board_width; }

void BoardKit::set_corner(ludo::Colour c, Vec3 at) {
  corners_[static_cast<std::size_t>(c)] = at;
  moved_corners_ = true;
  if (b_.dice && c == design_.opening) b_.dice->set_position(at);
}

void BoardKit::progress_ui(ludo::Colour c, Vec2 lo, float width) {
  const ui::ColourLook& lk = look(c);
  const std::string l = letters(c);
  eng::Node& canvas = ui_parent_ ? *ui_parent_ : *b_.canvas;
  if (dice_->traits().progress == DiceTraits::Progress::None) return;
  auto& lab = ui_box(*w_, l + "p", canvas, {lo.x, lo.y + 12}, {lo.x + width, lo.y + 42});
  auto& t = lab.add<eng::UiLabel>("0%", 24.f);
  t.bold = true;
  t.set_colour(lk.dark);
  t.align = eng::TextAlign::Left;
  dice_->label(c) = &t;
  if (dice_->traits().progress != DiceTraits::Progress::BarsAndLabels) return;
  auto& back = ui_box(*w_, l + "bar back", canvas, lo, {lo.x + width, lo.y + 10});
  back.add<eng::UiPicture>("", rgb(0x000000, 0.15f)).corner = 5;
  auto& bar = w_->make(l + "img", &back);  // the fill over its track
  bar.add<eng::UiRect>(Vec2{0}, Vec2{1}, Vec2{0}, Vec2{0});
  auto& pic = bar.add<eng::UiPicture>("", lk.main);
  pic.corner = 5;
  pic.set_fill(0);
  dice_->bar(c) = &pic;
}

void BoardKit::tally_ui(ludo::Colour c, Vec2 lo, float step) {
  eng::Node& canvas = ui_parent_ ? *ui_parent_ : *b_.canvas;
  const std::string l = letters(c);
  float tx = lo.x;
  // The icon gives way in a narrow step, so that "-4" still ends short of the next icon.
  const float icon = std::clamp(step - 23.f, 10.f, 15.f), mid = lo.y + 11.5f;
  for (ludo::Colour v : design_.colours) {
    if (v == c) continue;
    eng::Ref<eng::UiLabel>* slot = mgr_->tally(c, v);
    if (!slot) continue;
    std::string name = l + letters(v) + "t";
    auto& chip = ui_box(*w_, name + " shape", canvas, {tx, mid - icon * 0.5f}, {tx + icon, mid + icon * 0.5f});
    chip.add<eng::UiPicture>(look(v).shape, look(v).main);
    auto& tn = ui_box(*w_, name, canvas, {tx + icon + 2, lo.y + 1}, {tx + step, lo.y + 21});
    auto& tl = tn.add<eng::UiLabel>("0", 17.f);
    tl.align = eng::TextAlign::Left;
    tl.set_colour(rgb(0x2b2f36));
    *slot = &tl;
    tx += step;
  }
}

void BoardKit::auto_switch(ludo::Colour c, Vec2 lo) {
  eng::Node& canvas = *b_.canvas;
  auto* switches = canvas.find<PanelSwitches>();
  if (!switches) {
    switches = &canvas.add<PanelSwitches>();
    switches->dice = dice_;
  }
  // Enlarged to read where the screen shrinks the interface (auto_width), the pill with it.
  const float width = auto_width();
  auto& sw = ui_box(*w_, "toggle " + letters(c), ui_parent_ ? *ui_parent_ : canvas, lo, {lo.x + width, lo.y + 22});
  auto& pill = sw.add<eng::UiPicture>("", look(c).dark);
  pill.corner = 11;
  auto& st = sw.add<eng::UiLabel>("AUTO", auto_font());
  st.bold = true;
  eng::Ref<DiceController> dref(dice_);
  auto& button = sw.add<eng::UiButton>();
  button.clicked.add([dref, c] {
    DiceController* d = dref.get();
    if (!d) return;
    switch (c) {
      case ludo::Colour::Blue: d->toglb(); break;
      case ludo::Colour::Red: d->toglr(); break;
      case ludo::Colour::Green: d->toglg(); break;
      case ludo::Colour::Yellow: d->togly(); break;
      case ludo::Colour::Orange: d->toglo(); break;
      case ludo::Colour::Violet: d->toglv(); break;
    }
  });
  switches->labels.push_back({c, &st, &pill, &button});
}

void BoardKit::look_buttons(Vec2 lo) {
  eng::Node& canvas = *b_.canvas;
  // The match manager's look switch with its indicator.
  auto& looks = ui_box(*w_, "looks button", canvas, {lo.x + 60, lo.y}, {lo.x + 114, lo.y + 54});
  looks.add<eng::UiPicture>("", rgb(0x2b3444, 0.85f)).corner = 12;
  eng::Ref<ludomanager> mref(mgr_);
  const bool six = six_colour(design_.set);
  looks.add<eng::UiButton>().clicked.add([mref, six] {
    if (ludomanager* m = mref.get()) six ? m->changeToken2() : m->changeToken();
  });
  auto& token = w_->make("token2", &looks);
  token.add<eng::UiRect>(Vec2{0.5f}, Vec2{0.5f}, Vec2{-20, -22}, Vec2{20, 22});
  token.add<eng::UiPicture>("pawn", rgb(0xeef0f3));
  auto& token_mark = w_->make("token2 mark", &token);
  token_mark.add<eng::UiRect>(Vec2{0.5f}, Vec2{0.5f}, Vec2{-6, 2}, Vec2{6, 14});
  token_mark.add<eng::UiPicture>("mark_circle", rgb(0x1f64c8));
  mgr_->token2 = &token;
  // The third look, shown while the indicator is hidden: the flat token with its mark.
  auto& flat = w_->make("token2 flat", &looks);
  flat.add<eng::UiRect>(Vec2{0.5f}, Vec2{0.5f}, Vec2{-18, -18}, Vec2{18, 18});
  flat.add<eng::UiPicture>("token", rgb(0xeef0f3));
  auto& flat_mark = w_->make("token2 flat mark", &flat);
  flat_mark.add<eng::UiRect>(Vec2{0.5f}, Vec2{0.5f}, Vec2{-7, -7}, Vec2{7, 7});
  flat_mark.add<eng::UiPicture>("mark_circle", rgb(0x1f64c8));
  flat.set_active(false);
  auto& icons = looks.add<LookIcons>();
  icons.indicator = &token;
  icons.flat = &flat;
  const auto& blues = pieces_[static_cast<int>(ludo::Colour::Blue)];
  if (!blues.empty()) icons.piece = blues[0];
  icons.badge = look(ludo::Colour::Blue).shape;
  // The dice's own look switch, on the sets that have one.
  if (dice_->traits().looks == DiceTraits::Looks::None) return;
  auto& style = ui_box(*w_, "style button", canvas, lo, {lo.x + 54, lo.y + 54});
  style.add<eng::UiPicture>("", rgb(0x2b3444, 0.85f)).corner = 12;
  auto& icon = w_->make("style icon", &style);
  icon.add<eng::UiRect>(Vec2{0.5f}, Vec2{0.5f}, Vec2{-17, -17}, Vec2{17, 17});
  icons.style = &icon.add<eng::UiPicture>("pawn", rgb(0xeef0f3));
  eng::Ref<DiceController> dref(dice_);
  style.add<eng::UiButton>().clicked.add([dref] {
    if (DiceController* d = dref.get()) d->changeToken();
  });
}

constexpr float kPanelWidth = 2.1f;
constexpr float kPlateSize = 0.9f;  // the plate under a dice spot: its height, and its width on a landscape screen
// A colour's card in a column: the switch and the progress side by side where the column is wide
// enough for "100%" beside the switch, else the switch over the progress (a taller card).
constexpr float kCardPad = 10, kCardPercent = 62, kCardHeight = 86, kStackedCardHeight = 114;
float card_height(float width) {
  return width >= 2 * kCardPad + BoardKit::kAutoWidth + 8 + kCardPercent ? kCardHeight : kStackedCardHeight;
}

// On a wide screen a colour's progress, tally and auto-roll switch stand on a card in the
// margin on its corner's side, from the screen's edge to the plate under its dice spot, level
// with the dice where the rows of buttons along the top and the bottom leave room.
void BoardKit::side_card(ludo::Colour c, float y, bool left) {
  constexpr float kEdge = 10, kHeight = kCardHeight;
  eng::Node& canvas = *b_.canvas;
  const Vec2 units = eng::ui_size(w_->screen(), b_.ui_reference);
  const float top = units.y - ui::banner_height(canvas) - kLookRow - kWideGap;
  const float bottom = kWideGap + kWideRow + kWideGap;
  const float mid = std::clamp(y, bottom + kHeight * 0.5f, top - kHeight * 0.5f);
  const Vec3 at = corner(c);
  const float plate = screen_point({at.x + (left ? -0.45f : 0.45f), at.y}).x;
  const float x0 = left ? kEdge : plate + kWideGap, x1 = left ? plate - kWideGap : units.x - kEdge;
  card(c, {x0, mid - kHeight * 0.5f}, {x1, mid + kHeight * 0.5f}, left, false);
}

void BoardKit::card(ludo::Colour c, Vec2 lo, Vec2 hi, bool left, bool stacked) {
  eng::Node& canvas = *b_.canvas;
  const float x0 = lo.x, x1 = hi.x, y0 = lo.y, width = x1 - x0;
  const std::string l = letters(c);
  // One object holds the card's parts, so that they show and hide together.
  auto& holder = w_->make(l + " progress", &canvas);
  holder.add<eng::UiRect>(Vec2{0}, Vec2{1}, Vec2{0}, Vec2{0}).blocks_taps = false;
  auto& face = ui_box(*w_, "card " + l, holder, lo, hi);
  face.find<eng::UiRect>()->blocks_taps = false;
  face.add<eng::UiPicture>("", eng::blend(look(c).light, Rgba{1, 1, 1, 1}, 0.2f)).corner = 12;
  // The switch at the top on the outer side, the progress beside it (or under it) and its bar
  // under that, the tally along the bottom.
  ui_parent_ = &holder;
  const float ax = left ? x0 + kCardPad : x1 - kCardPad - auto_width();
  if (stacked) {
    auto_switch(c, {ax, y0 + 82});
    progress_ui(c, {x0 + kCardPad, y0 + 38}, width - 2 * kCardPad);
  } else {
    auto_switch(c, {ax, y0 + 54});
    const float px = left ? ax + auto_width() + 8 : x0 + kCardPad, pw = width - 2 * kCardPad - auto_width() - 8;
    progress_ui(c, {px, y0 + 38}, pw);
  }
  // A narrow card's tally takes its whole width, so that "-4" keeps to one line.
  const float tally_pad = stacked ? 4.f : kCardPad;
  tally_ui(c, {x0 + tally_pad, y0 + 8}, (width - 2 * tally_pad) / 3.f);
  ui_parent_ = nullptr;
}

// Under a row of buttons a colour's parts stand in the column on its corner's side: the plate
// under its dice spot at the column's top or foot, level with the board's edge, and its card
// between that and the middle.
void BoardKit::column_parts(ludo::Colour c) {
  constexpr float kEdge = 8;
  const Vec2 units = eng::ui_size(w_->screen(), b_.ui_reference);
  const float top = units.y - ui::banner_height(*b_.canvas) - ui::kBoardRowFoot - kWideGap, bottom = kWideGap;
  const Vec3 at = dice_corner(design_.set, c);
  const bool left = at.x < 0, high = at.y > 0;
  const float half = design_.board_width * 0.5f;
  const float x0 = left ? kEdge : screen_point({half, 0}).x + kWideGap;
  const float x1 = left ? screen_point({-half, 0}).x - kWideGap : units.x - kEdge;
  const float plate = kPlateSize * ui_per_unit();
  const float py = high ? top - plate * 0.5f : bottom + plate * 0.5f;
  const Vec2 spot = world_point({(x0 + x1) * 0.5f, py});
  set_corner(c, {spot.x, spot.y, at.z});
  const float h = card_height(x1 - x0);
  const float y0 = high ? py - plate * 0.5f - kWideGap - h : py + plate * 0.5f + kWideGap;
  card(c, {x0, y0}, {x1, y0 + h}, left, h == kStackedCardHeight);
}

void BoardKit::make_panels() {
  const Vec2 canvas = eng::ui_size(w_->screen(), b_.ui_reference);
  // The look switches at the right of the top row, under the advert strip.
  const bool row = ui::board_top_row(b_.ui_reference);
  look_buttons({canvas.x - 124, canvas.y - ui::banner_height(*b_.canvas) - (row ? ui::kBoardRowFoot : kLookRow)});
  if (!design_.player_panels) return;
  const bool wide = this->wide();
  // On a wide screen the dice corners stand beside the board, level with the yards (or in the
  // columns under a row of buttons).
  if (wide && row)
    for (ludo::Colour c : design_.colours) column_parts(c);
  else if (wide)
    for (ludo::Colour c : design_.colours) {
      const Vec3 at = dice_corner(design_.set, c);
      const float sx = at.x < 0 ? -1.f : 1.f, sy = at.y < 0 ? -1.f : 1.f;
      set_corner(c, {sx * (design_.board_width * 0.5f + 0.55f), sy * 1.45f, at.z});
    }
  const float ppu = canvas.x / b_.board_width;
  // The outer end of each panel holds a column beside the dice spot: the colour's mark over its
  // auto-roll switch, the switch with room round it.
  const float column = (auto_width() + 8.f) / ppu, spot_edge = 0.36f;
  for (ludo::Colour c : design_.colours) {
    const ui::ColourLook& lk = look(c);
    const std::string l = letters(c);
    const Vec3 corner = this->corner(c);
    const float side = corner.x < 0 ? 1.f : -1.f;  // towards the middle of the screen
    // The panel behind the dice spot, in the world so that the dice stands in front of it.
    // Its inner edge ends short enough that the two panels of a row leave a gap in the middle.
    // On a wide screen, whose card beside the board holds the rest, only a plate under the dice spot.
    const float inner_edge = kPanelWidth - 0.55f, outer_edge = spot_edge + column;
    picture("panel " + l, "player_panel", {corner.x + (wide ? 0.f : side * (inner_edge - outer_edge) * 0.5f), corner.y},
            wide ? Vec2(kPlateSize) : Vec2(inner_edge + outer_edge, kPlateSize), eng::blend(lk.light, Rgba{1, 1, 1, 1}, 0.2f),
            order::kPanel);
    picture("dice spot " + l, "dice_spot", {corner.x, corner.y}, Vec2(0.66f), lk.main, order::kPanel + 1);
    // The colour's mark: in the plate's corner away from the board on a wide screen.
    const float column_x = corner.x - side * (wide ? 0.33f : spot_edge + column * 0.5f);
    picture("panel shape " + l, lk.shape, {column_x, corner.y + (wide ? 0.33f : 0.2f)}, Vec2(wide ? 0.16f : 0.2f),
            lk.dark, order::kPanel + 1);
    // Progress and tally on the inner side of the dice, the auto-roll switch on the outer side.
    const Vec2 dpx = screen_point({corner.x, corner.y});
    if (wide) {
      if (!row) side_card(c, dpx.y, corner.x < 0);
      continue;
    }
    // They end short of the panel's inner edge.
    const float inner = screen_point({corner.x + side * inner_edge, corner.y}).x;
    const float width = std::min(124.f, std::abs(inner - dpx.x) - 0.4f * ppu - 10.f);
    const float x0 = side > 0 ? dpx.x + 0.4f * ppu : dpx.x - 0.4f * ppu - width;
    progress_ui(c, {x0, dpx.y - 6}, width);
    tally_ui(c, {x0, dpx.y - 36}, std::min(design_.colours.size() > 4 ? 25.f : 42.f, width / 3.f));
    auto_switch(c, {screen_point({column_x, corner.y}).x - auto_width() * 0.5f, dpx.y - 28});
  }
}

void BoardKit::make_steps_mirror() {
  if (!design_.steps_label) return;
  eng::Node& canvas = *b_.canvas;
  auto& mirror = canvas.add<StepsMirror>();
  mirror.size = label_size();
  mirror.home = home_index(design_.set);
  mirror.lift = design_.piece_size * design_.piece_scale * design_.root_scale * 0.5f;
  for (auto& list : pieces_)
    for (eng::Node* p : list) {
      eng::Node* t = tree::steps_label(*p);
      auto& twin = w_->make(p->name() + " steps", &canvas);
      const float z = mirror.size;
      twin.add<eng::UiRect>(Vec2{0}, Vec2{0}, Vec2{-13, -10} * z, Vec2{13, 10} * z).blocks_taps = false;
      twin.add<eng::UiPicture>("", rgb(0x1d232d, 0.8f)).corner = 9 * z;
      twin.add<eng::UiLabel>("", StepsMirror::kFont * z).bold = true;
      twin.set_active(false);
      mirror.pairs.push_back({p, t ? t->find<eng::UiLabel>() : nullptr, &twin});
    }
}

void BoardKit::make_crowd_badges() {
  eng::Node& canvas = *b_.canvas;
  auto& crowd = canvas.add<CrowdBadges>();
  crowd.size = label_size();
  const float z = crowd.size;
  crowd.colours = design_.colours;
  for (ludo::Colour c : design_.colours)
    for (eng::Node* p : pieces_[static_cast<int>(c)]) crowd.pieces.push_back({c, p});
  for (int i = 0; i < 8; ++i) {
    auto& badge = w_->make("crowd badge " + std::to_string(i), &canvas);
    const float h = CrowdBadges::kHeight * z * 0.5f;
    badge.add<eng::UiRect>(Vec2{0}, Vec2{0}, Vec2{-h * 2, -h}, Vec2{h * 2, h}).blocks_taps = false;
    badge.add<eng::UiPicture>("", rgb(0x1d232d, 0.85f)).corner = h;
    CrowdBadges::Badge b{&badge, {}};
    for (std::size_t k = 0; k < design_.colours.size(); ++k) {
      auto& mark = w_->make("mark", &badge);
      mark.add<eng::UiRect>(Vec2{0.5f}, Vec2{0.5f}, Vec2{0}, Vec2{CrowdBadges::kMark * z}).blocks_taps = false;
      mark.add<eng::UiPicture>("mark_circle", rgb(0xffffff));
      auto& count = w_->make("count", &mark);
      count.add<eng::UiRect>(Vec2{1, 0.5f}, Vec2{1, 0.5f}, Vec2{z, -h}, Vec2{10 * z, h}).blocks_taps = false;
      auto& l = count.add<eng::UiLabel>("", CrowdBadges::kFont * z);
      l.bold = true;
      l.align = eng::TextAlign::Left;
      l.set_colour(rgb(0xffffff));
      mark.set_active(false);
      b.slots.push_back({&mark, &l});
    }
    badge.set_active(false);
    crowd.badges.push_back(std::move(b));
  }
}

void BoardKit::finish(const std::function<void(BoardKit&)>& dressing) {
  make_dice();
  // Home sparkles on each colour's home square.
  for (ludo::Colour c : {ludo::Colour::Blue, ludo::Colour::Green, ludo::Colour::Red, ludo::Colour::Yellow}) {
    auto& sp = w_->make(letters(c) + "ps");
    const auto& p = path(c);
    Vec3 at = p.empty() ? Vec3(0) : p.back()->position();
    sp.set_position({at.x, at.y, -1});
    auto& fx = sp.add<eng::SparkEffect>();
    fx.colour = eng::blend(look(c).main, Rgba{1, 1, 1, 1}, 0.35f);
    fx.count = 28;
    fx.size = 0.07f;
    by_colour(c, mgr_->bps, mgr_->rps, mgr_->gps, mgr_->yps, mgr_->yps, mgr_->yps) = &fx;
  }
  make_panels();
  make_steps_mirror();
  make_crowd_badges();
  if (six_colour(design_.set)) {
    auto& keep = w_->make("finished home look").add<FinishedHomeLook>();
    keep.home = home_index(design_.set);
    keep.scale = (design_.set == BoardSet::Gol ? set_rules::gol : set_rules::lsgol).home_scale;
    for (ludo::Colour c : design_.colours)
      for (eng::Node* p : pieces_[static_cast<int>(c)]) keep.pieces.push_back({c, p});
  }
  if (dressing) dressing(*this);
  if (moved_corners_) {
    auto& laid = w_->make("laid-out corners").add<LaidOutCorners>();
    laid.dice = b_.dice;
    for (ludo::Colour c : design_.colours) laid.corners.push_back({c, corner(c)});
  }
  add_board_panels(b_);
  add_board_extras(b_);
  add_seats_in_play(b_);
  place_square_layouts(b_);
  add_scene_check(*w_, design_.set);  // last, so that it runs after every other start
}

// ---------------------------------------------------------------- scenes

void add_board_scene(eng::World& w, const std::string& name, std::function<void(eng::World&)> build) {
  add_scene_after_state(w, name, name, std::move(build));
}

}  // namespace ludo::kit
