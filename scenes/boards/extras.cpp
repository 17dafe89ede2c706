// The extras of every board scene:
//   - the camera fit on the board picture (`camOrtho`);
//   - the turn indicator (`indicatg`): a coloured halo round the dice on the corner of the colour on
//     turn (orange and violet too on the six-colour boards), pushed behind the dice by the depth
//     switch (`dicepos`);
//   - turn arrows (`aroow`) beside the corners of the colours in play, and the "Menu" button (`menura`);
//   - the light and dark looks: `darkTheme` (backdrop and board tint, stored per board scene) with
//     `Theme` (light board overlay, trails) or, on boards with progress labels, `Theme2` (the labels),
//     on one "Look" button; a "Hints" button shows or hides the path hints (their `changeToken`);
//   - path hint markers (`indicatb`, `indicatr`, `indicaty`) on the four-colour boards;
//   - trail colours (`ludoTrailColor`) on every piece's trail;
//   - on the six-colour boards, the seat hider (`ludogolHider`) takes away the progress labels and
//     auto-roll switches of the colours that do not play at the player count the board was opened with;
//   - sound objects: a chime (`stairs`) on the start squares (on "snk" on the squares its scene names), and a rush of
//     air (`swalo`) while a captured piece walks home.
#include <algorithm>
#include <cmath>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/synth.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "frontend/board_objects.hpp"
#include "frontend/indicators.hpp"
#include "frontend/seat_hider.hpp"
#include "frontend/themes.hpp"
#include "scenes/boards/kit.hpp"
#include "scenes/kit/ui.hpp"
#include "turn/ludomanager.hpp"

namespace ludo {

namespace {

using eng::Vec2;
using eng::Vec3;
namespace synth = eng::synth;

// Drawing orders of the extras, between the board's own layers.
constexpr int kOrderBackdrop = -200;
constexpr int kOrderVeil = -58;  // just over the board's plate, under its panels and squares
// Under every layer of the pieces (from -15 up) and over the squares and marks: a hint
// resting on a home square never covers the pieces there.
constexpr int kOrderHint = -20;
constexpr int kOrderHalo = 9;
constexpr int kOrderArrow = 40;

constexpr std::array<Colour, 4> kFour{Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow};

std::size_t idx(Colour c) { return static_cast<std::size_t>(c); }

// Puts objects on the dice corners of their colours (plus an offset) once the
// match manager has set its corners at start.
class AtCorners : public eng::Script {
 public:
  const char* kind() const override { return "corner placement"; }
  struct Item {
    eng::Ref<eng::Node> node;
    Colour colour;
    Vec3 offset;
    bool keep_z;
  };
  std::vector<Item> items;
  void started() override {
    set_enabled(false);  // once only
    ludomanager* m = ludomanager::find(world(), refs_, "corner placement");
    if (!m) return;
    for (Item& it : items) {
      eng::Node* n = it.node.get();
      if (!n) continue;
      Vec3 p = m->corner(it.colour) + it.offset;
      if (it.keep_z) p.z = n->position().z;
      n->set_position(p);
    }
  }

 private:
  MissingRefs refs_;
};

// Shows `target` exactly while a captured piece walks home.
class WhileWalkingHome : public eng::Script {
 public:
  const char* kind() const override { return "walk-home show"; }
  eng::Ref<eng::Node> target;
  void each_frame() override {
    ludomanager* m = ludomanager::find(world(), refs_, "walk-home show");
    if (eng::Node* t = target.get(); m && t && t->active_flag() != m->goback) t->set_active(m->goback);
  }

 private:
  MissingRefs refs_;
};

eng::Node& sprite(eng::World& w, const std::string& name, eng::Node* parent, const char* image, Vec2 size,
                  Vec3 at, eng::Rgba tint, int order) {
  auto& n = w.make(name, parent);
  n.set_position(at);
  auto& sv = n.add<eng::SpriteView>(image, size, order);
  sv.set_colour(tint);
  return n;
}

// The extras' buttons along the top, under the advert strip and clear of the board's own: on the
// four-colour boards one row right of the quit button, short of the look switches at the right (the
// share button stands under the quit button); on the six-colour boards, whose kill tally fills the
// middle, Home under the quit button and the look button at the right under the look switches,
// beside the share button, all above the board's top strip.
enum class Spot { Home, Hints, Look };
eng::UiButton& top_button(BoardBuild& b, const std::string& name, const std::string& text, Spot slot) {
  float top = ui::banner_height(*b.canvas);
  ui::Rect r;
  if (ui::board_top_row(b.ui_reference)) {
    // In the one row over the board: Home and Hints after the quit button, the look button left
    // of the look switches.
    const float y = -top - ui::kBoardRowMiddle;
    if (slot == Spot::Look)
      r = ui::at({1.f, 1.f}, {-178.f, y}, {92, 48});
    else
      r = ui::at({0.f, 1.f}, {62.f + ui::kBoardRowStep * (slot == Spot::Home ? 1.f : 2.f), y}, {92, 48});
  } else if (six_colour(b.set)) {
    if (slot == Spot::Home)
      r = ui::at({0.f, 1.f}, {62.f, -top - 86.f}, {100, 44});
    else
      r = ui::at({1.f, 1.f}, {-51.f, -top - 118.f}, {82, 44});
  } else if (ui::landscape_layout(b.ui_reference)) {
    // On a wide screen the board takes the middle of the top row: Home beside the quit button,
    // the look button left of the look switches, Hints at the bottom left beside the share button.
    if (slot == Spot::Home)
      r = ui::at({0.f, 1.f}, {166.f, -top - 32.f}, {92, 48});
    else if (slot == Spot::Look)
      r = ui::at({1.f, 1.f}, {-178.f, -top - 32.f}, {92, 48});
    else
      r = ui::at({0.f, 0.f}, {166.f, 32.f}, {92, 48});
  } else {
    r = ui::at({0.f, 1.f}, {166.f + 98.f * static_cast<float>(slot), -top - 34.f}, {92, 48});
  }
  eng::UiButton& button = ui::button(*b.canvas, name, text, r, ui::style(ui::tone::kPanelLight, ui::tone::kText, 22));
  // The pointer feedback tests the pointer in every frame; these buttons do without, so that
  // a board runs as fast with its extras as without.
  if (auto* look = button.node().find<ui::ButtonLook>()) look->set_enabled(false);
  return button;
}

eng::ClipRef chime() {
  return synth::make("stairs chime", {{synth::Wave::Triangle, 880, 880, 0.12f, 0.35f, 0.003f, 5.f},
                                      {synth::Wave::Triangle, 1320, 1320, 0.18f, 0.3f, 0.003f, 6.f, 0.06f}});
}

eng::ClipRef rush() {
  return synth::make("walk-home rush", {{synth::Wave::Noise, 1, 1, 0.12f, 0.12f, 0.004f, 0.f}});
}

// ---------------------------------------------------------------- parts

void fit_camera(BoardBuild& b) {
  if (!b.board) return;
  (b.view ? b.view : b.board)->add<camOrtho>();
  // A camera built where the fit's raise would leave it (its interface laid out for that view)
  // is lowered first, so that the raise at start brings it back there.
  if (eng::Node* cam = b.camera) {
    float raise = camOrtho::raise_for(b.scene);
    Vec3 p = cam->position();
    if (std::abs(p.y - b.board->position().y - raise) < 1e-4f) cam->set_position({p.x, p.y - raise, p.z});
  }
}

void turn_indicator(BoardBuild& b, AtCorners& place) {
  eng::World& w = *b.world;
  auto& root = w.make("turn indicator");
  root.add<indicatg>().bd = b.dice;
  root.add<dicepos>().dice = b.dice;
  // Children 0 blue, 1 green, 2 red, 3 yellow; on the six-colour boards 4 orange and 5 violet,
  // so that their turns light their own corner, not the last one lit.
  std::vector<Colour> children{Colour::Blue, Colour::Green, Colour::Red, Colour::Yellow};
  if (six_colour(b.set)) children.insert(children.end(), {Colour::Orange, Colour::Violet});
  for (Colour c : children) {
    float size = 3.6f * b.dice->local_scale().x;
    auto& halo = sprite(w, std::string("turn ") + std::string(colour_name(c)), &root, "glow", Vec2(size), Vec3(0.f),
                        ui::look(c).hint, kOrderHalo);
    halo.set_active(false);
    place.items.push_back({&halo, c, Vec3(0.f), true});
  }
}

// Each colour's yard: the box round its pieces' places at build time.
struct Yard {
  Vec3 lo{0.f}, hi{0.f};
  Vec3 centre() const { return (lo + hi) * 0.5f; }
};
std::optional<Yard> yard_of(const std::vector<eng::Node*>& pieces) {
  if (pieces.empty()) return std::nullopt;
  Yard y{pieces[0]->position(), pieces[0]->position()};
  for (eng::Node* p : pieces) {
    y.lo = glm::min(y.lo, p->position());
    y.hi = glm::max(y.hi, p->position());
  }
  return y;
}

// The y range the camera shows once it is fitted and raised.
std::pair<float, float> view_rows(const BoardBuild& b) {
  if (!b.camera) return {-1e9f, 1e9f};
  float hh = b.camera->find<eng::Camera>() ? b.camera->find<eng::Camera>()->half_height : 5.f;
  float size = camOrtho::size_for(b.board_width, b.world->screen());
  if (size > 0.f) hh = size;
  float cy = b.camera->position().y + camOrtho::raise_for(b.scene);
  return {cy - hh, cy + hh};
}

void turn_arrows(BoardBuild& b) {
  eng::World& w = *b.world;
  auto& holder = w.make("turn arrows");
  auto& a = holder.add<aroow>();
  struct Slot {
    Colour c;
    eng::Ref<eng::Node>* follows;
    eng::Ref<eng::Node>* arrow;
  };
  const Slot slots[] = {{Colour::Blue, &a.bd, &a.ba}, {Colour::Yellow, &a.yd, &a.ya}, {Colour::Red, &a.rd, &a.ra},
                        {Colour::Green, &a.gd, &a.ga}};
  const Vec3 middle = b.board ? b.board->position() : Vec3(0.f);
  const auto rows = view_rows(b);
  for (const Slot& s : slots) {
    auto& list = b.pieces[idx(s.c)];
    if (list.size() == 4) *s.follows = list[3];  // piece 4 plays while its colour is in play
    auto& arrow = w.make(std::string("arrow ") + std::string(colour_name(s.c)), &holder);
    arrow.add<eng::SpriteView>("arrow", Vec2(0.42f), kOrderArrow).set_colour(ui::look(s.c).hint);
    arrow.set_active(false);
    *s.arrow = &arrow;
    // Beyond the yard's edge away from the board's middle, pointing into the yard; on the
    // other edge when that one is off the screen, and above where the yards stand in one row
    // along the bottom.
    std::optional<Yard> y = yard_of(list);
    if (!y) continue;
    const float gap = 0.45f;
    float side = b.scene == scene::kBoardSnake || y->centre().y >= middle.y ? 1.f : -1.f;
    auto spot = [&](float sd) { return sd > 0 ? y->hi.y + gap : y->lo.y - gap; };
    if (spot(side) > rows.second - 0.3f || spot(side) < rows.first + 0.3f) side = -side;
    arrow.set_position({y->centre().x, spot(side), y->centre().z - 1.f});
    arrow.set_local_rotation(eng::euler_deg({0, 0, side > 0 ? -90.f : 90.f}));
  }
  if (b.canvas) {
    eng::Ref<aroow> ref(&a);
    top_button(b, "home button", "Home", Spot::Home).clicked.add([ref] {
      if (aroow* r = ref.get()) r->menura();
    });
  }
}

// Draws each path hint only while the piece that stands for its colour is in play: a colour
// that does not play has its pieces taken out at start, and then no hint of its own. It switches
// the hint's picture, never the hint object, whose activity is the Hints button's cycle.
class HintsInPlay : public eng::Script {
 public:
  const char* kind() const override { return "hints in play"; }
  std::vector<std::pair<eng::Ref<eng::SpriteView>, eng::Ref<eng::Node>>> hints;  // hint's picture, its colour's piece 4
  void each_frame() override {
    for (auto& [hint, piece] : hints) {
      eng::SpriteView* h = hint.get();
      eng::Node* p = piece.get();
      if (h && p && h->enabled() != p->active_flag()) h->set_enabled(p->active_flag());
    }
  }
};

// Path hints and the node that holds them (null when the board has none).
eng::Node* path_hints(BoardBuild& b) {
  if (six_colour(b.set)) return nullptr;
  eng::World& w = *b.world;
  auto& group = w.make("path hints");
  auto marker = [&](Colour c) -> eng::Node& {
    auto& n = sprite(w, std::string("hint ") + std::string(colour_name(c)), &group, "twinkle", Vec2(0.42f), Vec3(0.f),
                     ui::look(c).hint, kOrderHint);
    const auto& path = b.paths[idx(c)];
    if (!path.empty()) n.set_position(path[0]->position());
    return n;
  };
  auto fill = [&](PathMarker& m, Colour c) {
    for (eng::Node* s : b.paths[idx(c)]) m.gg.push_back(s);
  };
  auto& in_play = group.add<HintsInPlay>();
  auto follow = [&](eng::Node& hint, Colour c) {
    if (b.pieces[idx(c)].size() == 4) in_play.hints.push_back({hint.find<eng::SpriteView>(), b.pieces[idx(c)][3]});
  };
  if (b.paths[idx(Colour::Blue)].size() >= 2) {
    eng::Node& n = marker(Colour::Blue);
    fill(n.add<indicatb>(), Colour::Blue);
    follow(n, Colour::Blue);
  }
  auto& red_follows = b.pieces[idx(Colour::Red)];
  auto& yellow_follows = b.pieces[idx(Colour::Yellow)];
  if (b.paths[idx(Colour::Red)].size() >= 11) {
    eng::Node& n = marker(Colour::Red);
    auto& m = n.add<indicatr>();
    fill(m, Colour::Red);
    follow(n, Colour::Red);
    m.rd = red_follows.size() == 4 ? red_follows[3] : &group;
  }
  if (b.paths[idx(Colour::Yellow)].size() >= 11) {
    eng::Node& n = marker(Colour::Yellow);
    auto& m = n.add<indicaty>();
    fill(m, Colour::Yellow);
    follow(n, Colour::Yellow);
    m.yd = yellow_follows.size() == 4 ? yellow_follows[3] : &group;
  }
  return &group;
}

void trail_colours(BoardBuild& b) {
  for (Colour c : kAllColours)
    for (eng::Node* p : b.pieces[idx(c)]) {
      eng::Node* t = p ? tree::trail(*p) : nullptr;
      if (!t || !t->find<eng::TrailView>()) continue;
      eng::Rgba tint = ui::look(c).hint;
      tint.a = 0.85f;
      t->add<ludoTrailColor>().c = tint;
    }
}

// Piece feet: small moving bodies that set off the chimes' triggers (the pieces' own colliders
// are off while they walk). A foot is switched on only while its piece moves towards a chime close
// by, so the triggers test a pair or two at a time and a piece leaving a chime's square is silent.
class PieceFeet : public eng::Script {
 public:
  const char* kind() const override { return "piece feet"; }
  struct Foot {
    eng::Ref<eng::Node> piece;
    eng::Ref<eng::BoxArea> box;
    Vec3 last{0.f};
  };
  std::vector<Foot> feet;
  std::vector<Vec3> chimes;
  std::vector<eng::Ref<eng::BoxArea>> triggers;  // armed only while a foot is on
  static constexpr float kReach = 0.6f;

  void started() override {
    for (Foot& f : feet)
      if (eng::Node* p = f.piece.get()) f.last = p->position();
  }
  void each_step() override {
    bool any = false;
    for (Foot& f : feet) {
      eng::Node* p = f.piece.get();
      eng::BoxArea* box = f.box.get();
      if (!p || !box) continue;
      if (p->parent()) {  // resting on a square
        if (box->enabled()) box->set_enabled(false);
        continue;
      }
      Vec3 at = p->local_position();
      bool on = false;
      if (at != f.last)
        for (const Vec3& c : chimes) {
          Vec3 now = at - c, before = f.last - c;
          float d2 = glm::dot(now, now);
          on |= d2 < kReach * kReach && d2 < glm::dot(before, before);
        }
      f.last = at;
      if (box->enabled() != on) box->set_enabled(on);
      any |= on;
    }
    if (any == armed_) return;
    armed_ = any;
    for (auto& t : triggers)
      if (eng::BoxArea* box = t.get()) {
        box->trigger = any;
        box->set_enabled(any);
      }
  }

 private:
  bool armed_ = true;
};

void piece_feet(BoardBuild& b, const std::vector<eng::Node*>& chimes) {
  if (chimes.empty()) return;
  auto& watch = b.world->make("piece feet").add<PieceFeet>();
  for (eng::Node* c : chimes) {
    watch.chimes.push_back(c->position());
    watch.triggers.push_back(c->find<eng::BoxArea>());
  }
  for (auto& list : b.pieces)
    for (eng::Node* p : list) {
      if (!p) continue;
      auto& feet = b.world->make(p->name() + " feet", p);
      auto& box = feet.add<eng::BoxArea>(Vec3(0.1f));
      box.moving_body = true;
      box.set_enabled(false);
      watch.feet.push_back({p, &box, p->position()});
    }
}

void sound_objects(BoardBuild& b) {
  eng::World& w = *b.world;
  auto clip = chime();
  // On "snk" a chime on each of the squares its scene data names; elsewhere where each colour's path begins.
  std::vector<eng::Node*> spots;
  if (b.scene == scene::kBoardSnake) {
    const auto& track = b.paths[idx(Colour::Blue)];
    for (std::size_t square : {4, 13, 33, 42, 50, 62, 74})
      if (square < track.size()) spots.push_back(track[square]);
  } else {
    for (Colour c : kAllColours)
      if (b.paths[idx(c)].size() >= 2) spots.push_back(b.paths[idx(c)][1]);
  }
  int i = 0;
  std::vector<eng::Node*> chimes;
  for (eng::Node* spot : spots) {
    auto& n = w.make("chime " + std::to_string(i++));
    chimes.push_back(&n);
    n.set_position(spot->position());
    // Deep, so that a foot meets it at any depth and scale of its piece.
    n.add<eng::BoxArea>(Vec3(0.15f, 0.15f, 4.f)).trigger = true;
    auto& src = n.add<eng::SoundSource>();
    src.set_clip(clip);
    src.volume = 0.5f;
    n.add<stairs>();
  }
  piece_feet(b, chimes);
  auto& gust = w.make("walk-home rush");
  auto& src = gust.add<eng::SoundSource>();
  src.set_clip(rush());
  src.volume = 0.25f;
  gust.add<swalo>();
  gust.set_active(false);
  w.make("walk-home watch").add<WhileWalkingHome>().target = &gust;
}

// The four-colour boards whose player panels show progress labels; the dark look's panels need
// them white, which `Theme2` switches.
bool has_progress_labels(const BoardBuild& b) {
  if (six_colour(b.set)) return false;
  for (const char* n : {"bp", "rp", "gp", "yp"})
    if (eng::Node* l = b.world->find(n); l && l->find<eng::UiLabel>()) return true;
  return false;
}

// The dark look's own pictures, shown only in the dark look (the look switch tints them white
// there and clear in the light look, so their colours are their pictures' own): a dark face for
// each board picture, under the squares and
// pieces so that their colours read as in the light look; a dark twin of each player panel, and
// on it a light strip behind the kill scores, whose figures keep their dark ink.
std::vector<eng::Node*> dark_dressing(BoardBuild& b) {
  eng::World& w = *b.world;
  std::vector<eng::Node*> out;
  // The switch tints them white: their colours are their pictures' own.
  auto twin = [&](eng::Node& of, const std::string& image, eng::Rgba tint, float nearer) -> eng::Node* {
    auto* sv = of.find<eng::SpriteView>();
    if (!sv) return nullptr;
    auto& n = sprite(w, of.name() + " dark", nullptr, image.c_str(), sv->size, of.position() - Vec3(0, 0, nearer),
                     tint, sv->order());
    n.set_rotation(of.rotation());
    n.find<eng::SpriteView>()->set_colour(tint);
    out.push_back(&n);
    return &n;
  };
  // Board pictures that have a dark face.
  for (const char* name : {"board", "board disc"})
    if (eng::Node* n = name == std::string("board") ? b.board : w.find(name))
      if (auto* sv = n->find<eng::SpriteView>())
        for (const char* image : {"board_plate", "board_disc", "board_ludogol", "board_snk"})
          if (sv->image == image) twin(*n, std::string(image) + "_dark", {1, 1, 1, 1}, 0.005f);
  // Player panels and their kill scores.
  const Vec2 screen = w.screen();
  const float ppu = screen.x / b.board_width;
  const Vec3 eye = (b.camera ? b.camera->position() : Vec3(0.f)) + Vec3(0, camOrtho::raise_for(b.scene), 0);
  auto world_of = [&](Vec2 px) { return Vec2(eye.x, eye.y) + (px - screen * 0.5f) / ppu; };
  for (Colour c : kFour) {
    const std::string l(letter(c));
    eng::Node* panel = w.find("panel " + l);
    if (!panel) continue;
    twin(*panel, "player_panel_dark", {1, 1, 1, 1}, 0.005f);
    if (w.find("card " + l)) continue;  // the scores stand on a card beside the board
    Vec2 lo(1e9f), hi(-1e9f);
    for (Colour v : kFour)
      for (const std::string& part : {l + std::string(letter(v)) + "t shape", l + std::string(letter(v)) + "t"})
        if (eng::Node* t = w.find(part))
          if (auto* r = t->find<eng::UiRect>()) {
            r->layout();
            lo = glm::min(lo, r->screen_min());
            hi = glm::max(hi, r->screen_max());
          }
    if (lo.x > hi.x) continue;
    const Vec2 a = world_of(lo - Vec2(6, 2)), z = world_of(hi + Vec2(6, 2));
    auto& strip = sprite(w, "tally strip " + l, nullptr, "player_panel", z - a,
                         Vec3((a + z) * 0.5f, panel->position().z - 0.01f), {0.93f, 0.94f, 0.96f, 1},
                         panel->find<eng::SpriteView>()->order());
    out.push_back(&strip);
  }
  return out;
}

// Colours of the board's own marks and interface that follow the look: each item has its light
// and its dark colour, applied whenever the stored look changes. The colour marks beside the
// panels and the six-colour tally and strip, drawn for a light ground, stay readable on black.
class LookColours : public eng::Script {
 public:
  const char* kind() const override { return "look colours"; }
  eng::Ref<darkTheme> look;
  struct Item {
    eng::Ref<eng::Feature> part;  // a sprite, an interface picture or a text
    eng::Rgba light, dark;
  };
  std::vector<Item> items;
  void each_frame() override {
    darkTheme* t = look.get();
    const bool dark = t && t->dark();
    if (applied_ && dark == dark_) return;
    applied_ = true;
    dark_ = dark;
    for (Item& it : items) {
      eng::Feature* f = it.part.get();
      const eng::Rgba c = dark ? it.dark : it.light;
      if (auto* s = dynamic_cast<eng::SpriteView*>(f)) s->set_colour(c);
      else if (auto* u = dynamic_cast<eng::UiPicture*>(f)) u->set_colour(c);
      else if (auto* l = dynamic_cast<eng::UiLabel*>(f)) l->set_colour(c);
    }
  }

 private:
  bool applied_ = false, dark_ = false;
};

eng::Rgba lighter(eng::Rgba c, float t) { return eng::blend(c, {1, 1, 1, c.a}, t); }

// The object `name`'s part F follows the look.
template <class F>
void follow_look(LookColours& lc, const std::string& name, eng::Rgba light, eng::Rgba dark) {
  if (eng::Node* n = lc.world().find(name))
    if (F* f = n->find<F>()) lc.items.push_back({f, light, dark});
}

void look_colours(BoardBuild& b, darkTheme& dt) {
  eng::World& w = *b.world;
  auto& lc = w.make("look colours").add<LookColours>();
  lc.look = &dt;
  const eng::Rgba slate{0.17f, 0.2f, 0.27f, 0.92f}, ink{0.17f, 0.18f, 0.21f, 1}, pale{0.91f, 0.93f, 0.95f, 1};
  // The strip's face in the dark look, over the black backdrop: the progress labels take their
  // colour's hue, lightened only as far as reading on it needs.
  const eng::Rgba strip_face{slate.r * slate.a, slate.g * slate.a, slate.b * slate.a, 1};
  for (Colour c : kAllColours) {
    const ui::ColourLook& lk = ui::look(c);
    const std::string l(letter(c));
    // The colour mark beside each panel.
    follow_look<eng::SpriteView>(lc, "panel shape " + l, lk.dark, lighter(lk.main, 0.3f));
    // The card beside the board on a wide screen, with its scores.
    follow_look<eng::UiPicture>(lc, "card " + l, lighter(lk.light, 0.2f), slate);
    if (!six_colour(b.set) && !w.find("card " + l)) continue;
    if (six_colour(b.set)) {
      // The six-colour tally: its row marks, its cells' marks and scores; the progress labels.
      follow_look<eng::UiPicture>(lc, "tally " + l, lk.dark, lighter(lk.main, 0.3f));
      follow_look<eng::UiLabel>(lc, l + "p", lk.dark, ui::readable_on(lk.main, strip_face, 4.8f));
    }
    for (Colour v : kAllColours) {
      const std::string cell = l + std::string(letter(v)) + "t";
      follow_look<eng::UiPicture>(lc, cell + " shape", ui::look(v).main, lighter(ui::look(v).main, 0.3f));
      follow_look<eng::UiLabel>(lc, cell, ink, pale);
    }
  }
  follow_look<eng::UiPicture>(lc, "kill tally", {1, 1, 1, 0.75f}, slate);
  follow_look<eng::UiPicture>(lc, "colour strip", {1, 1, 1, 0.8f}, slate);
}

void looks(BoardBuild& b, eng::Node* hints) {
  eng::World& w = *b.world;
  const bool dark = w.settings().get(b.scene) != 0;  // the look this board was left in
  // Backdrop: white in the light look, black in the dark one.
  Vec3 at = b.board ? b.board->position() : Vec3(0.f);
  auto& back = sprite(w, "backdrop", nullptr, "square", Vec2(60.f), at + Vec3(0, 0, 20.f), {1, 1, 1, 1}, kOrderBackdrop);
  auto& dt = w.make("look switch").add<darkTheme>();
  dt.backwala = &back;
  dt.c = {1, 1, 1, 0};  // the dark look's pictures are clear in the light look
  for (eng::Node* n : dark_dressing(b)) {
    n->find<eng::SpriteView>()->set_colour(dark ? eng::Rgba{1, 1, 1, 1} : dt.c);
    dt.gg.push_back(n);
  }
  look_colours(b, dt);
  // The light board overlay over the board picture, shown in the light look.
  auto& overlay = sprite(w, "light board", nullptr, "square", Vec2(60.f), at + Vec3(0, 0, -0.01f),
                         {1, 1, 1, 0.22f}, kOrderVeil);
  std::vector<eng::TrailView*> trails;
  for (auto& list : b.pieces)
    for (eng::Node* p : list)
      if (eng::Node* t = p ? tree::trail(*p) : nullptr)
        if (auto* tv = t->find<eng::TrailView>()) trails.push_back(tv);
  if (!b.canvas) return;
  auto& look_button = top_button(b, "look button", "", Spot::Look);
  eng::UiLabel* label = look_button.node().find<eng::UiLabel>();
  eng::Ref<darkTheme> dref(&dt);
  look_button.clicked.add([dref] {
    if (darkTheme* d = dref.get()) d->OnClicked();
  });
  eng::UiButton* hints_button = hints ? &top_button(b, "hints button", "Hints", Spot::Hints) : nullptr;
  if (has_progress_labels(b)) {
    // The progress labels: white on the dark panels, black on the light ones. This switch's
    // object stands for the dark look: shown while it lasts.
    auto& th = w.make("look labels").add<Theme2>();
    auto& dark_look = w.make("dark look");
    overlay.set_active(false);
    dark_look.set_active(dark);
    th.LightBoard = &dark_look;
    th.t = label;
    const char* names[] = {"bp", "rp", "gp", "yp"};
    eng::Ref<eng::UiLabel>* texts[] = {&th.t1, &th.t2, &th.t3, &th.t4};
    for (int i = 0; i < 4; ++i)
      if (eng::Node* n = w.find(names[i]))
        if (auto* l = n->find<eng::UiLabel>()) {
          *texts[i] = l;
          l->set_colour(dark ? eng::Rgba{1, 1, 1, 1} : eng::Rgba{0, 0, 0, 1});
        }
    label->set_text(dark ? "Light" : "Dark");
    th.token = hints;
    eng::Ref<Theme2> ref(&th);
    look_button.clicked.add([ref] {
      if (Theme2* t = ref.get()) t->changeTheme();
    });
    if (hints_button)
      hints_button->clicked.add([ref] {
        if (Theme2* t = ref.get()) t->changeToken();
      });
  } else {
    auto& th = w.make("look overlay").add<Theme>();
    th.LightBoard = &overlay;
    overlay.set_active(!dark);
    th.t = label;
    label->set_text(dark ? "Light" : "Dark");
    for (eng::TrailView* tv : trails) {
      th.trails.push_back(tv);
      tv->end_colour = dark ? eng::Rgba{1, 1, 1, 0} : eng::Rgba{0, 0, 0, 0};
    }
    th.token = hints;
    eng::Ref<Theme> ref(&th);
    look_button.clicked.add([ref] {
      if (Theme* t = ref.get()) t->changeTheme();
    });
    if (hints_button)
      hints_button->clicked.add([ref] {
        if (Theme* t = ref.get()) t->changeToken();
      });
  }
}

// Six-colour boards seat 2 (blue, red), 3 (and green), 4 (and yellow), 5 (and orange) or all six.
void seat_hider(BoardBuild& b) {
  if (!six_colour(b.set)) return;
  eng::World& w = *b.world;
  // A colour's progress label and auto-roll switch along the bottom.
  auto chips = [&](std::initializer_list<Colour> cs) {
    std::vector<eng::Ref<eng::Node>> out;
    for (Colour c : cs)
      for (const std::string& name : {std::string(letter(c)) + "p", "toggle " + std::string(letter(c))})
        if (eng::Node* n = w.find(name)) out.push_back(n);
    return out;
  };
  auto two = chips({Colour::Green, Colour::Yellow, Colour::Orange, Colour::Violet});
  if (two.empty()) return;
  auto& h = w.make("seat hider").add<ludogolHider>();
  h.twoplayer = std::move(two);
  h.threeplayer = chips({Colour::Yellow, Colour::Orange, Colour::Violet});
  h.fourplayer = chips({Colour::Orange, Colour::Violet});
  h.i = w.settings().get(key::kPlayers);  // this opening of the board is laid out for that count
}

}  // namespace

void add_board_extras(BoardBuild& b) {
  if (!b.world) return;
  eng::World& w = *b.world;
  auto& place = w.make("corner placement").add<AtCorners>();
  fit_camera(b);
  if (b.dice) turn_indicator(b, place);
  turn_arrows(b);
  eng::Node* hints = path_hints(b);
  trail_colours(b);
  sound_objects(b);
  looks(b, hints);
  seat_hider(b);
}

}  // namespace ludo
