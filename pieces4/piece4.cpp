/*
 * Runs a piece from its yard to home, in small steps driven by the frame loop. tap() marks the
 * piece as chosen; each_step() then moves it out of the yard or along the path, and land() ends
 * the move and checks for a finished colour. A six is dealt with in land() itself, while another
 * roll sets not6 and is settled in after_frame(), which may capture and hands the dice on.
 * Captured pieces walk back in gobackbaba(), a routine that runs beside these steps. Whose turn it
 * is comes from where the dice node stands, not from a flag.
 */
#include "pieces4/piece4.hpp"

#include <algorithm>
#include <cmath>

#include "eng/world.hpp"
#include "turn/admob.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

namespace ludo {

// ---------------------------------------------------------------- the class rows

namespace piece_rows {
using C = Colour;
using B = BoardSet;
namespace r = set_rules;
// Set 2: its late step stays quiet once the match is over; blue rescales at its walk's end.
const PieceRow sbl2 = piece_class_row("sbl2", B::S2, r::s2, C::Blue, kWalkEndScale | kQuietAfterOver);
const PieceRow sgr2 = piece_class_row("sgr2", B::S2, r::s2, C::Green, kQuietAfterOver);
const PieceRow sre2 = piece_class_row("sre2", B::S2, r::s2, C::Red, kQuietAfterOver);
const PieceRow sye2 = piece_class_row("sye2", B::S2, r::s2, C::Yellow, kQuietAfterOver);
// Set 2n: red rolls again by itself and starts its walk sound twice; yellow wins on `aud`
// and shows its label in the yard.
const PieceRow sbl2n = piece_class_row("sbl2n", B::S2n, r::s2n, C::Blue, kResetsMatch);
const PieceRow sgr2n = piece_class_row("sgr2n", B::S2n, r::s2n, C::Green);
const PieceRow sre2n = piece_class_row("sre2n", B::S2n, r::s2n, C::Red, kRedOwnExtraRoll | kDoubleBackward);
const PieceRow sye2n = piece_class_row("sye2n", B::S2n, r::s2n, C::Yellow, kWinOnAud | kLabelInYard);
// Set 2s: blue's tap also moves z1.
const PieceRow sbl2s = piece_class_row("sbl2s", B::S2s, r::s2s, C::Blue, kResetsMatch | kTapMovesZ1);
const PieceRow sgr2s = piece_class_row("sgr2s", B::S2s, r::s2s, C::Green);
const PieceRow sre2s = piece_class_row("sre2s", B::S2s, r::s2s, C::Red, kRedOwnExtraRoll);
const PieceRow sye2s = piece_class_row("sye2s", B::S2s, r::s2s, C::Yellow);
// Set 2sh.
const PieceRow sbl2sh =
    piece_class_row("sbl2sh", B::S2sh, r::s2sh, C::Blue, kResetsMatch | kWalkEndScale | kQuietAfterOver);
const PieceRow sgr2sh = piece_class_row("sgr2sh", B::S2sh, r::s2sh, C::Green, kQuietAfterOver);
const PieceRow sre2sh = piece_class_row("sre2sh", B::S2sh, r::s2sh, C::Red, kRedOwnExtraRoll | kQuietAfterOver);
const PieceRow sye2sh = piece_class_row("sye2sh", B::S2sh, r::s2sh, C::Yellow, kQuietAfterOver);
// Set 2gol: blue and green stay quiet after the match; red and yellow hand on as their settle says.
const PieceRow sbl2gol =
    piece_class_row("sbl2gol", B::S2gol, r::s2gol, C::Blue, kResetsMatch | kWalkEndScale | kQuietAfterOver);
const PieceRow sgr2gol = piece_class_row("sgr2gol", B::S2gol, r::s2gol, C::Green, kQuietAfterOver);
const PieceRow sre2gol = piece_class_row("sre2gol", B::S2gol, r::s2gol, C::Red, kRedOwnExtraRoll);
const PieceRow sye2gol = piece_class_row("sye2gol", B::S2gol, r::s2gol, C::Yellow);
}  // namespace piece_rows

// Adds the piece class for this set and colour to `n`. Returns null, with nothing added, for a set
// not listed below or for orange and violet, so the caller must check the result.
Piece4* add_piece4(eng::Node& n, BoardSet set, Colour c) {
  using C = Colour;
  // The null pointers passed in carry types only: the class to add is read with decltype, and no
  // pointer is dereferenced.
  auto pick = [&](auto* b, auto* r, auto* g, auto* y) -> Piece4* {
    switch (c) {
      case C::Blue: return &n.add<std::remove_pointer_t<decltype(b)>>();
      case C::Red: return &n.add<std::remove_pointer_t<decltype(r)>>();
      case C::Green: return &n.add<std::remove_pointer_t<decltype(g)>>();
      case C::Yellow: return &n.add<std::remove_pointer_t<decltype(y)>>();
      default: return nullptr;
    }
  };
  switch (set) {
    case BoardSet::S2: return pick((sbl2*)nullptr, (sre2*)nullptr, (sgr2*)nullptr, (sye2*)nullptr);
    case BoardSet::S2n: return pick((sbl2n*)nullptr, (sre2n*)nullptr, (sgr2n*)nullptr, (sye2n*)nullptr);
    case BoardSet::S2s: return pick((sbl2s*)nullptr, (sre2s*)nullptr, (sgr2s*)nullptr, (sye2s*)nullptr);
    case BoardSet::S2sh: return pick((sbl2sh*)nullptr, (sre2sh*)nullptr, (sgr2sh*)nullptr, (sye2sh*)nullptr);
    case BoardSet::S2gol:
      return pick((sbl2gol*)nullptr, (sre2gol*)nullptr, (sgr2gol*)nullptr, (sye2gol*)nullptr);
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- helpers

namespace {

// Null for blue and red, which have no such flag, so started() never takes red out of play by the
// player count.
bool* absent_flag(ludomanager& m, Colour c) {
  switch (c) {
    case Colour::Green: return &m.midavatnahig;
    case Colour::Yellow: return &m.midavatnahiy;
    case Colour::Orange: return &m.midavatnahio;
    case Colour::Violet: return &m.midavatnahiv;
    default: return nullptr;
  }
}

eng::SparkEffect* sparkles(ludomanager& m, Colour c) {
  switch (c) {
    case Colour::Blue: return m.bps.get();
    case Colour::Red: return m.rps.get();
    case Colour::Green: return m.gps.get();
    default: return m.yps.get();  // yellow, and orange and violet with it
  }
}

template <class T>
eng::Ref<T> feature_of(eng::Node* n) {
  return n ? eng::Ref<T>(n->find<T>()) : eng::Ref<T>();
}

// Writes the order only when it differs, as highlight_step() asks for the same orders step after
// step.
void set_order(const eng::Ref<eng::SpriteView>& s, int order) {
  if (eng::SpriteView* v = s.get(); v && v->order() != order) v->set_order(order);
}

}  // namespace

// Keeps the address of the row, so the row must outlive the piece; the rows above are namespace
// constants and do.
Piece4::Piece4(const PieceRow& row) : PieceBase(row.base), row_(&row) {}

ludomanager* Piece4::manager() {
  if (ludomanager* m = ludomanager::ludoinstance(world()).get()) return m;  // without naming itself first
  return ludomanager::find(world(), refs_, kind());
}

admob* Piece4::persistent() { return admob::find(world(), refs_, kind()); }

// Searches the features of the dice node. When the rules name dice traits, they are matched by
// address; otherwise the first controller of the same set is taken. If neither finds one, the lack
// is reported once and the result is null.
DiceController* Piece4::dice() {
  ludomanager* m = manager();
  eng::Node* bd = m ? m->bd.get() : nullptr;
  if (!bd) return nullptr;
  for (auto& f : bd->features())
    if (auto* d = dynamic_cast<DiceController*>(f.get()))
      if (rules().dice ? &d->traits() == rules().dice : d->traits().set == rules().set) return d;
  refs_.report_once(world(), "dice controller", std::string("scene (") + kind() + ")",
                    "the dice lacks the set's controller");
  return nullptr;
}

// Without a controller this is 0, which yard_exit_step() takes as no six and passes the dice on.
std::uint8_t Piece4::rolled_value() {
  DiceController* d = dice();
  return d ? d->rolled_value() : 0;
}

// A colour has the turn while the dice node stands at its corner, so moving that node moves the
// turn. Without a manager or a dice node nobody has it.
bool Piece4::on_turn() {
  ludomanager* m = manager();
  eng::Node* bd = m ? m->bd.get() : nullptr;
  return bd && same_position(bd->position(), m->corner(colour()));
}

// Null for a negative index, an index past the end of the path, or no manager. move_step() relies
// on this when a roll points beyond the last square. With a shared path, blue's list serves the
// other colours too.
eng::Node* Piece4::square(int k) {
  ludomanager* m = manager();
  if (!m || k < 0) return nullptr;
  auto& p = m->path(rules().shared_path ? Colour::Blue : colour());
  return k < static_cast<int>(p.size()) ? p[static_cast<std::size_t>(k)].get() : nullptr;
}

// Compares places, not indices: during a hop cwaypt names the square being approached, so it can
// be ahead of where the piece stands.
bool Piece4::on_square(int k) {
  eng::Node* s = square(k);
  return s && same_position(node().position(), s->position());
}

void Piece4::clear_winners() {
  static constexpr eng::Settings::Entry kCleared[] = {{key::kWinner1, 0}, {key::kWinner2, 0}, {key::kWinner3, 0}};
  world().settings().set_all(kCleared);
}

Colour Piece4::next_colour() const { return six_colour(rules().set) ? next6(colour()) : next4(colour()); }

void Piece4::hand_to(Colour c) {
  ludomanager* m = manager();
  if (!m) return;
  std::string s(letter(c));
  if (six_colour(rules().set))
    m->damdam(s);
  else
    m->damdam2(s);
}

void Piece4::refresh_tally() {
  ludomanager* m = manager();
  if (!m) return;
  if (six_colour(rules().set))
    m->refreshkilldata2();
  else
    m->refreshkilldata();
}

void Piece4::play_forward() {
  ludomanager* m = manager();
  if (eng::SoundSource* a = m ? m->aud.get() : nullptr) {
    a->set_clip(m->forward);
    a->play_once(a->clip());
  }
}

PieceBase* Piece4::piece_at(Colour c, int index) {
  ludomanager* m = manager();
  if (!m) return nullptr;
  auto& l = m->list(c);
  eng::Node* n = index < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(index)].get() : nullptr;
  return n ? piece_of(*n, rules().set, c) : nullptr;
}

// Looks only at the colours this set plays, and a colour counts while it is neither finished nor
// absent. land() ends the match on a false result.
bool Piece4::anyone_can_take_dice() {
  ludomanager* m = manager();
  if (!m) return false;
  for (int i = 0; i < rules().colours(); ++i) {
    Colour c = kAllColours[static_cast<std::size_t>(i)];
    if (!m->finished(c) && !m->absent(c)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- start

void Piece4::started() {
  const SetRules& r = rules();
  eng::Node& n = node();
  myname = n.name();
  stopforloop = r.search_armed;
  // Taken before the piece moves, because rest_on(0) and a walk that ends in the yard put it back
  // here.
  myinipos = n.position();

  z = tree::sprite_root(n);
  z0 = tree::ring(n);
  z1 = tree::z1(n);
  z12n = tree::z12(n);
  zsp = feature_of<eng::SpriteView>(z.get());
  z0sp = feature_of<eng::SpriteView>(z0.get());
  z1sp = feature_of<eng::SpriteView>(z1.get());
  z11sp = feature_of<eng::SpriteView>(tree::z11(n));
  z110sp = feature_of<eng::SpriteView>(tree::z110(n));
  z12sp = feature_of<eng::SpriteView>(z12n.get());
  if (r.steps_label) t = feature_of<eng::UiLabel>(tree::steps_label(n));
  mycol = collider();
  ludomanager* m = manager();
  if (m && m->bd) bdcol = m->bd->find<eng::BoxArea>();

  if (!z || !z0 || !z1 || !tree::z11(n) || !tree::z110(n) || !mycol || !bdcol || (r.steps_label && !t))
    refs_.report_once(world(), "piece tree", std::string("scene (") + kind() + " " + myname + ")",
                      "the piece lacks part of its tree, its collider or the dice collider");

  if (colour() == Colour::Blue) {
    if (has(kResetsMatch)) {
      if (m)
        for (int i = 0; i < r.colours(); ++i) m->rolled(kAllColours[static_cast<std::size_t>(i)]) = false;
      clear_winners();
    }
    maxwaypt = 0;
    sixPadgoNi = false;
    jinkle = false;
    jinklebt = 0;
    return;  // blue always plays
  }
  jinklebt = 0;
  maxwaypt = 0;
  if (!m) return;

  // Out of play by the player count: detached, inactive, counted as home, flagged.
  if (bool* flag = absent_flag(*m, colour())) {
    *flag = false;
    if (r.absent(colour(), world().settings().get(key::kPlayers))) {
      cwaypt = home();
      n.set_parent(nullptr);
      n.set_active(false);
      *flag = true;
    }
  }
  // A computer colour keeps only its piece 4; the others stay under their parents.
  bool vs = m->vsone;
  // The persistent object's flag replaces the manager's when that object is found; otherwise the
  // manager's stands.
  if (r.vs_from_persistent)
    if (admob* a = persistent()) vs = a->vsone;
  const char l = letter(colour())[0];
  if (vs && myname.size() == 2 && myname[0] == l && myname[1] >= '1' && myname[1] <= '3') {
    // Pieces 1 to 3 count as home from the start, so piece 4 reaching home is enough to bring the
    // sum in land() to 4 * home(). Their maxwaypt stays 0, which keeps after_frame() from giving
    // them the home look.
    cwaypt = home();
    n.set_active(false);
  }
}

void Piece4::destroying() { stop_routines(); }

// Puts the piece at rest on square k without a walk and clears the state of a move under way. k =
// 0 means the yard place, not square 0 of the path, and leaves sixPadgoNi false, so a six is
// needed again. cwaypt and maxwaypt are set together because move_step() adds the next roll to
// maxwaypt.
void Piece4::rest_on(std::uint8_t k) {
  if (k == 0)
    node().set_position(myinipos);
  else if (eng::Node* s = square(k))
    node().set_position(s->position());
  cwaypt = maxwaypt = k;
  sixPadgoNi = k > 0;
  amichose = maxwayptsupport = phad2 = not6 = yahaseChalo = false;
}

// ---------------------------------------------------------------- physics step

void Piece4::each_step() {
  const SetRules& r = rules();
  if (r.home_early_exit && on_square(home())) return;
  const bool turn = on_turn();
  if (r.steps_label) label_step(turn);
  // Comes before the turn test below, because a piece attaches to its square in the steps when it
  // is not on turn.
  parent_step(turn);
  if (!turn) return;
  highlight_step();
  eng::BoxArea* dcol = bdcol.get();
  if (!dcol || dcol->enabled() || !amichose) return;  // the dice waits for a roll
  if (sixPadgoNi)
    move_step();
  else
    yard_exit_step();
}

// Shows the steps left, home() - cwaypt: if home() were 56, index 50 would read 6. The text goes
// blank only off turn, on the indices in label_blank, and kLabelInYard keeps it visible at index
// 0.
void Piece4::label_step(bool turn) {
  eng::UiLabel* l = t.get();
  if (!l) return;
  bool blank = false;
  if (!turn) {
    auto& list = rules().label_blank;
    blank = std::find(list.begin(), list.end(), cwaypt) != list.end() && !(has(kLabelInYard) && cwaypt == 0);
  }
  std::string s = blank ? std::string() : std::to_string(static_cast<int>(home()) - cwaypt);
  if (l->text() != s) l->set_text(std::move(s));
}

// Keeps a moving piece free of a parent and attaches a resting one to its square. On turn, walking
// back or at home, the piece is detached and stopforloop is armed; the first step after that
// searches the path once and disarms it, so the search is not repeated every step. With no match,
// as for a piece off the path, the parent stays as it is.
void Piece4::parent_step(bool turn) {
  if (turn || goback || cwaypt == home()) {
    node().set_parent(nullptr);
    stopforloop = true;
    return;
  }
  if (!stopforloop) return;
  ludomanager* m = manager();
  if (m) {
    // The last matching index wins, as when two entries of the path lie at one place.
    auto& p = m->path(rules().shared_path ? Colour::Blue : colour());
    const eng::Vec3 at = node().position();
    eng::Node* parent = nullptr;
    const int last = std::min<int>(home(), static_cast<int>(p.size()) - 1);
    for (int k = rules().search_from; k <= last; ++k)
      if (eng::Node* s = p[static_cast<std::size_t>(k)].get(); s && same_position(at, s->position())) parent = s;
    if (parent) node().set_parent(parent);
  }
  stopforloop = false;
}

// Marks a piece that can be chosen: the dice collider is off, which means a roll has been made,
// this piece's own collider is on, and the piece is neither home nor already chosen.
void Piece4::highlight_step() {
  eng::Collider* col = mycol.get();
  eng::BoxArea* dcol = bdcol.get();
  if (!col || !col->enabled() || !dcol || dcol->enabled()) return;
  if (cwaypt == home() || amichose) return;
  if (same_position(node().position(), eng::Vec3(0.f))) return;
  const SetRules& r = rules();
  eng::Node* root = z.get();
  if (root) {
    float s = r.highlight_fixed;
    // Swings between 1.4 and 1.6: at clock time 0.1, 0.1 / 0.2 gives 0.5 and so a scale of 1.5; at
    // 0.2 it peaks and turns back.
    if (r.highlight_scale == SetRules::Scale::Pulse)
      s = 1.4f + 0.20000005f * eng::ping_pong(world().clock().now() / 0.2f, 1.f);
    root->set_local_scale(s);
  }
  if (eng::Node* ring = z0.get()) {
    if (!same_position(ring->local_scale(), eng::Vec3(1.14f))) ring->set_local_scale(1.14f);
    ring->turn_local({0.f, 0.f, 2.f});
  }
  set_order(z0sp, r.ring_order);
  int base = 1;
  if (r.orders == SetRules::Orders::ByName && myname.size() >= 2) {
    int n = myname.back() - '0';
    // Gives each piece its own band of orders: piece 1 starts at 1, piece 2 at -4, piece 3 at -9
    // and piece 4 at -14. The layers below use base to base + 3, so steps of 5 keep the bands
    // apart.
    if (n >= 1 && n <= 4) base = 1 - 5 * (n - 1);
  }
  set_order(zsp, base);
  set_order(z1sp, base + 1);
  set_order(z11sp, base + 2);
  if (r.orders != SetRules::Orders::Fixed) set_order(z12sp, base + 2);
  set_order(z110sp, base + 3);
  // The exact compare acts as a one-time switch: it matches only a root whose x is -0.15f, and the
  // new x of -0.25f no longer does.
  if (r.nudge && root && root->local_position().x == -0.15f) root->set_local_position({-0.25f, -0.35f, 0.f});
}

// Advances a chosen piece by one physics step. The first step of a move adds the roll to maxwaypt,
// and maxwayptsupport keeps later steps from adding it again until land() clears it.
void Piece4::move_step() {
  const SetRules& r = rules();
  if (eng::Collider* c = mycol.get()) c->set_enabled(false);
  if (!maxwayptsupport) {
    if (eng::Node* root = z.get()) root->set_local_position(eng::Vec3(0.f));
    if (r.setup_moves_z1)
      if (eng::Node* n1 = z1.get()) n1->set_local_position({0.f, 0.f, -0.001f});
    yahaseChalo = false;
    maxwaypt = static_cast<std::uint8_t>(maxwaypt + rolled_value());
    maxwayptsupport = true;
  }
  if (!yahaseChalo && !on_square(maxwaypt)) {
    hop(+1);
    if (r.bounce_back && on_square(home())) {
      // A target beyond home is reflected back from it; an exact one stays.
      yahaseChalo = true;
      // If home() were 56 and the target 59, the piece would stand at 56 here and the target would
      // become 2 * 56 - 59 = 53. The hop(-1) below then walks it back.
      maxwaypt = static_cast<std::uint8_t>(2 * cwaypt - maxwaypt);
    }
  }
  if (yahaseChalo && !on_square(maxwaypt)) hop(-1);
  // phad2 tells that hop() reached the place of the target. The index must agree as well, since
  // two entries of the path can lie at one place.
  if (phad2 && maxwaypt == cwaypt && on_square(cwaypt)) land();
}

// Moves the piece one step toward square(cwaypt). When it already stands there, the index goes on
// by `dir` and the speed drops to 0; spd then grows by hop_step at each step, so a hop starts
// slowly and quickens.
void Piece4::hop(int dir) {
  eng::Node* sq = square(cwaypt);
  if (!sq) return;
  const SetRules& r = rules();
  const float dt = world().clock().step_length();
  eng::Vec3 pos = node().position();
  const float dist = glm::distance(pos, sq->position());
  if (!maxscalesupport) {
    // The full length of this hop, measured once. The piece scales toward hop_up until half of it
    // is left, then toward hop_down: for a gap of 80 the change comes at 40.
    maxscale = dist;
    maxscalesupport = true;
  }
  if (dist <= maxscale * 0.5f) scaler = false;
  if (same_position(pos, sq->position())) {
    spd = 0.f;
    cwaypt = static_cast<std::uint8_t>(cwaypt + dir);
    scaler = true;
    maxscalesupport = false;
    play_forward();
    sq = square(cwaypt);
    if (!sq) return;
  }
  node().set_local_scale(move_towards(node().local_scale(), eng::Vec3(scaler ? r.hop_up : r.hop_down),
                                      spd * 3.f * dt));
  node().set_position(move_towards(node().position(), sq->position(), spd * dt));
  spd += r.hop_step;
  // Tested after the move, so the step that arrives can also be the one in which move_step()
  // lands.
  if (on_square(maxwaypt)) phad2 = true;
}

void Piece4::land() {
  const SetRules& r = rules();
  ludomanager* m = manager();
  node().set_local_scale(r.land_scale);
  if (r.is_katta(cwaypt))
    if (eng::SoundSource* a = m ? m->aud.get() : nullptr) {
      a->set_clip(m->katta);
      a->play_once(a->clip());
    }
  // Opens the way for the next move: with maxwayptsupport still set, the next roll would not be
  // added to maxwaypt, and with amichose set the piece would still count as chosen.
  maxwayptsupport = false;
  amichose = false;

  // All home: finished, on the finishing list, then the match ends or the dice goes on.
  bool over = false;
  if (m && !m->finished(colour())) {
    int sum = 0;
    for (int i = 0; i < 4; ++i)
      if (PieceBase* p = piece_at(colour(), i)) sum += p->cwaypt;
    all_home_note(sum);
    if (sum == 4 * home()) {
      m->finished(colour()) = true;
      admob* a = persistent();
      if (a) a->owin.push_back(code(colour()));
      const int players = world().settings().get(key::kPlayers);
      // The list already includes this colour, added just above. With 4 players, the third entry
      // gives 4 == 3 + 1 and the match ends with one colour left.
      const int finished = a ? static_cast<int>(a->owin.size()) : 0;
      // A count outside the tables never meets the first test; the second ends such a match
      // once nobody is left to take the dice.
      if (players == finished + 1 || !anyone_can_take_dice()) {
        game_over();
        over = true;
      } else {
        hand_to(next_colour());
      }
    }
  }

  // A six captures right here, and the same colour rolls again whether or not it caught anything.
  // Another roll is left to settle(), where the capture itself can earn the extra roll.
  if (rolled_value() == 6) {
    if (!r.is_safe(cwaypt)) capture();
    if (!over || r.extra_roll_after_game_over) hand_to(colour());
  } else {
    not6 = true;
  }
  phad2 = false;
}

void Piece4::game_over() {
  // settle() reads this, and for rows with kQuietAfterOver it then no longer hands the dice on.
  match_over_ = true;
  stop_routines();
  world().request_scene(scene::kWinner);
}

// Sends home the active opposing pieces that stand at this piece's place and returns how many, or
// 0 without a manager. It does not ask whether the square is safe, so callers test is_safe()
// first. Each capture adds 1 to the capturer's score against the victim and takes 1 from the
// opposite score, which can therefore go below 0.
int Piece4::capture() {
  ludomanager* m = manager();
  if (!m) return 0;
  admob* a = persistent();
  const Colour x = colour();
  const eng::Vec3 at = node().position();
  const auto& victims = rules().victims[static_cast<std::size_t>(x)];
  int count = 0;
  for (int i = 0; i < 4; ++i)
    for (Colour v : victims) {
      auto& l = m->list(v);
      eng::Node* p = i < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(i)].get() : nullptr;
      // Removed pieces are out of play and stay where they are.
      if (!p || !p->is_active() || !same_position(p->position(), at)) continue;
      auto* victim = dynamic_cast<Piece4*>(piece_of(*p, rules().set, v));
      if (!victim) {
        world().report_error(std::string("scene (") + kind() + ")", p->name() + " lacks its piece class");
        continue;
      }
      if (victim->goback) continue;  // already on its way home
      if (a) {
        ++*a->score(x, v);
        --*a->score(v, x);
      }
      refresh_tally();
      // Paired with the walk_ended() that closes gobackbaba(), so the two calls must stay one for
      // one.
      m->walk_started();
      ++count;
      run(victim->gobackbaba(), victim->node());
    }
  return count;
}

// ---------------------------------------------------------------- late step

void Piece4::after_frame() {
  if (!on_turn()) return;
  if (jinkle) {
    // Tested before the count goes up: the first counted frame sees 0, so quick_win() comes on the
    // 37th, when the count reads 36. Only frames on turn are counted, and the count stops at 255.
    if (jinklebt > 35) quick_win();
    if (jinklebt < 255) ++jinklebt;
  }
  // Home once it has landed there: during its last hop the index already reads home.
  if (cwaypt == home() && maxwaypt == home() && !maxwayptsupport) home_look();
  if (not6) settle();
}

// Stores the winning colour both in the settings and in qwin of the persistent object before it
// asks for the winner scene.
void Piece4::quick_win() {
  world().settings().set(key::kWinner1, code(colour()));
  if (admob* a = admob::adinstance(world()).get()) a->qwin = code(colour());
  stop_routines();
  world().request_scene(scene::kWinner);
}

// Runs in each frame that finds the piece resting at home on its turn, so the pose is set again
// and again, while sparklesupport and am_home let the sparks and the win sound start only once. In
// quick mode a single piece at home sets jinkle, which starts the count toward quick_win().
void Piece4::home_look() {
  const SetRules& r = rules();
  if (r.quick_mode && world().settings().get(key::kQuickMode) == 1) jinkle = true;
  if (eng::Node* root = z.get()) {
    root->set_local_scale(r.home_scale);
    root->set_local_position(mylastpos);
  }
  ludomanager* m = manager();
  if (!m) return;
  if (!sparklesupport) {
    if (eng::SparkEffect* s = sparkles(*m, colour())) s->play();
    sparklesupport = true;
  }
  if (!am_home) {
    if (eng::SoundSource* src = (has(kWinOnAud) ? m->aud : m->aud2).get()) {
      src->set_clip(m->win);
      if (r.win_plays_source)
        src->play();
      else
        src->play_once(src->clip());
    }
    am_home = true;
  }
}

// Decides who gets the dice after a roll other than six. Reaching home or making a capture gives
// the same colour another roll; a safe square short of home, or a landing that catches nobody,
// passes the dice on. `quiet` holds back only the handing on: the capture and the clearing of the
// flags still take place.
void Piece4::settle() {
  const bool quiet = has(kQuietAfterOver) && match_over_;
  auto extra_roll = [&] {
    if (quiet) return;
    if (has(kRedOwnExtraRoll)) {
      // The dice already stands on this colour's corner.
      if (eng::BoxArea* d = bdcol.get()) d->set_enabled(true);
      if (ludomanager* m = manager()) m->rolled(colour()) = false;
    } else {
      hand_to(colour());
    }
  };
  auto pass = [&] {
    if (!quiet) hand_to(next_colour());
  };
  if (rules().is_safe(cwaypt)) {
    if (cwaypt == home())
      extra_roll();
    else
      pass();
  } else {
    if (capture() > 0) enemy = true;
    if (enemy)
      extra_roll();
    else
      pass();
  }
  enemy = false;
  not6 = false;
}

// ---------------------------------------------------------------- tap

void Piece4::tap_released() {
  // The rules pick one of the two release events, so tap() answers to this one or to the next, not
  // to both.
  if (!rules().tap_over) tap();
}

void Piece4::tap_released_over() {
  if (rules().tap_over) tap();
}

// Chooses this piece for the roll. The rings are hidden and the colour's other pieces lose their
// choice before the test for home, so both happen even when the tapped piece is already home. An
// accepted tap also turns off the colliders of the whole colour, which stops highlight_step(), and
// sets amichose, which each_step() waits for.
void Piece4::tap() {
  if (!on_turn()) return;
  ludomanager* m = manager();
  if (!m) return;
  auto& l = m->list(colour());
  for (auto& ref : l)
    if (eng::Node* p = ref.get())
      if (eng::Node* ring = tree::ring(*p)) ring->set_active(false);
  for (auto& ref : l)
    if (eng::Node* p = ref.get(); p && p != &node())
      if (PieceBase* other = piece_of(*p, rules().set, colour())) other->amichose = false;
  if (has(kTapMovesZ1))
    if (eng::Node* n1 = z1.get()) n1->set_local_position({0.f, 0.f, -0.001f});
  if (cwaypt == home() || amichose) return;
  for (auto& ref : l)
    if (eng::Node* p = ref.get())
      if (eng::Collider* c = piece_collider(*p, traits().collider())) c->set_enabled(false);
  amichose = true;
  m->rolled(colour()) = true;
}

// ---------------------------------------------------------------- send-home walk

eng::Routine Piece4::gobackbaba() {
  // Stays set for the whole walk: capture() passes over a piece with this flag, and parent_step()
  // keeps it detached.
  goback = true;
  if (ludomanager* m = manager())
    if (eng::SoundSource* a2 = m->aud2.get()) {
      a2->set_clip(m->backward);
      if (has(kDoubleBackward)) a2->play();
      a2->play_once(a2->clip());
    }
  co_await eng::end_of_frame();

  if (eng::Collider* c = mycol.get()) c->set_enabled(false);
  if (eng::Node* tr = tree::trail(node()))
    if (auto* tv = tr->find<eng::TrailView>()) tv->set_enabled(true);
  node().set_parent(nullptr);

  const float secs = rules().walk_seconds;
  const WalkRule& rule = walk_rule();
  int passes_at_zero = 0;
  for (;;) {
    eng::Node* start = square(0);
    if (!start || same_position(node().position(), start->position())) break;
    // The position may still differ from square 0 after a move to it. Three moves with the index
    // at 0 are allowed; the pass after them puts the piece in place and leaves the loop.
    if (cwaypt == 0 && passes_at_zero >= 3) {
      node().set_position(start->position());  // the walk always ends
      break;
    }
    if (cwaypt > 0) cwaypt = rule.next(cwaypt);
    if (cwaypt == 0) ++passes_at_zero;
    eng::Node* to = square(cwaypt);
    // An empty entry of the path is passed over without a wait, and the next pass takes a further
    // index.
    if (!to) continue;
    world().tweens().move_to(node(), to->position(), secs);
    co_await eng::seconds(secs);
  }

  if (rules().walk_ends_in_yard) node().set_position(myinipos);
  goback = false;
  cwaypt = 0;
  maxwaypt = 0;
  // Back to the yard state: the next tap goes through yard_exit_step() and needs a six.
  sixPadgoNi = false;
  if (eng::Node* root = z.get()) {
    if (has(kWalkEndScale)) root->set_local_scale(1.5f);
    root->set_local_position(eng::Vec3(0.f));
  }
  if (ludomanager* m = manager()) m->walk_ended();
}

// ---------------------------------------------------------------- yard exit

void Piece4::yard_exit_step() {
  if (rolled_value() != 6) {
    hand_to(next_colour());
    return;
  }
  // The target is square 1, as the six is spent on leaving the yard. Once there, sixPadgoNi sends
  // later moves to move_step(), where a roll of 4 makes the target 1 + 4 = 5.
  maxwaypt = 1;
  auto leave = [&] {
    amichose = false;
    sixPadgoNi = true;
    hand_to(colour());
  };
  if (on_square(1)) {
    // Already on the start square: the exit is done.
    cwaypt = 1;
    leave();
    return;
  }
  // With the index at 0, a piece whose yard place is off the path first goes to square 0, and only
  // there does the index rise to 1. A piece already on square 0 heads straight for square 1.
  if (on_square(cwaypt)) {
    spd = 0.f;
    cwaypt = static_cast<std::uint8_t>(cwaypt + 1);
  }
  if (eng::Node* sq = square(cwaypt))
    node().set_position(move_towards(node().position(), sq->position(), spd * world().clock().step_length()));
  spd += rules().exit_step;
  if (on_square(1)) leave();
}

}  // namespace ludo
