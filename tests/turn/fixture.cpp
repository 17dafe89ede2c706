/*
 * Builds a match board in code so that turn tests can drive it frame by frame. A Board takes a
 * plan; open() registers a boot scene and a board scene, runs one frame for the persistent object,
 * then opens the board, which runs build_board. The accessors keep no pointers: mgr(), piece(),
 * tally_text() and the rest look a node up by the name build_board gave it, on each call. A node's
 * name must therefore change in both places, and the board accessors need open() to have run and
 * the board scene to be loaded.
 */
#include "turn/fixture.hpp"

#include "scenes/boards/kit.hpp"

namespace turnfx {

using ludo::BoardSet;
using ludo::Colour;

// Dice and sbd2 map to the same set, so whatever is chosen by set (default scene, number of
// colours, piece classes) is the same for both; add_dice_class is where they part.
BoardSet set_of(DiceClass d) {
  switch (d) {
    case DiceClass::Dice:
    case DiceClass::sbd2: return BoardSet::S2;
    case DiceClass::sbd2n: return BoardSet::S2n;
    case DiceClass::sbd2s: return BoardSet::S2s;
    case DiceClass::sbd2sh: return BoardSet::S2sh;
    case DiceClass::sbd2gol: return BoardSet::S2gol;
    case DiceClass::sbdgol: return BoardSet::Gol;
    case DiceClass::lsbdgol: return BoardSet::LsGol;
  }
  // Reached only by a value outside the enum. The switch has no default label, so a compiler can
  // still warn when a new enumerator is not handled.
  return BoardSet::S2;
}

const char* name_of(DiceClass d) {
  switch (d) {
    case DiceClass::Dice: return "Dice";
    case DiceClass::sbd2: return "sbd2";
    case DiceClass::sbd2n: return "sbd2n";
    case DiceClass::sbd2s: return "sbd2s";
    case DiceClass::sbd2sh: return "sbd2sh";
    case DiceClass::sbd2gol: return "sbd2gol";
    case DiceClass::sbdgol: return "sbdgol";
    case DiceClass::lsbdgol: return "lsbdgol";
  }
  return "?";
}

std::string default_scene(DiceClass d) {
  switch (set_of(d)) {
    case BoardSet::S2: return "ludo";
    case BoardSet::S2n: return "ludon";
    case BoardSet::S2s: return "ludos";
    case BoardSet::S2sh: return "ludosh";
    case BoardSet::S2gol: return "ludogol2";
    case BoardSet::Gol: return "snk";
    case BoardSet::LsGol: return "ludogol";
  }
  return "ludo";
}

ludo::DiceController& add_dice_class(eng::Node& n, DiceClass d) {
  switch (d) {
    case DiceClass::Dice: return n.add<ludo::Dice>();
    case DiceClass::sbd2: return n.add<ludo::sbd2>();
    case DiceClass::sbd2n: return n.add<ludo::sbd2n>();
    case DiceClass::sbd2s: return n.add<ludo::sbd2s>();
    case DiceClass::sbd2sh: return n.add<ludo::sbd2sh>();
    case DiceClass::sbd2gol: return n.add<ludo::sbd2gol>();
    case DiceClass::sbdgol: return n.add<ludo::sbdgol>();
    case DiceClass::lsbdgol: return n.add<ludo::lsbdgol>();
  }
  return n.add<ludo::sbd2n>();
}

namespace {
// Makes a silent clip: what counts is its length, seconds times the clip's own sample rate, cut to
// whole samples. Zero seconds gives a clip object without samples, which is a different case from
// a null ClipRef.
eng::ClipRef make_clip(const std::string& name, float seconds) {
  auto c = std::make_shared<eng::SoundClip>();
  c->name = name;
  c->samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(c->rate)), 0.f);
  return c;
}

// Indexed by the numeric value of Colour, so the letters must stay in the enum's order. Both
// build_board and piece() form piece names from it.
const char* kColourLetters = "brgyov";
}  // namespace

// The scene name is settled here because open() registers and opens the board under it, and
// build_board picks the dice corner from it.
Board::Board(BoardPlan s) : plan(std::move(s)) {
  if (plan.scene.empty()) plan.scene = default_scene(plan.dice);
}

Board::~Board() = default;

std::string Board::scene() const { return plan.scene; }
int Board::colours() const { return ludo::six_colour(set_of(plan.dice)) ? 6 : 4; }

// The order matters: build_board gives each colour a row by its place in this list, and the two
// extra colours come last so the first four rows are the same on both board sizes.
std::vector<Colour> Board::colour_list() const {
  std::vector<Colour> out{Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow};
  if (colours() == 6) {
    out.push_back(Colour::Orange);
    out.push_back(Colour::Violet);
  }
  return out;
}

// The scene builders capture this and run when their scene is opened, so the Board must outlive
// its world's use of them. The frame between the two opens lets the persistent object start before
// any board object exists.
void Board::open() {
  world.add_scene("boot", [this](eng::World& w) {
    if (!plan.with_admob) return;
    auto& n = w.make("persistent");
    auto& a = n.add<ludo::admob>();
    a.currentScene = plan.scene;
    a.vsone = plan.vsone;
  });
  world.add_scene(plan.scene, [this](eng::World& w) { build_board(w); });
  world.open_scene("boot");
  world.run_frame(1.0 / 60, 0);
  world.open_scene(plan.scene);
}

void Board::build_board(eng::World& w) {
  const BoardSet set = set_of(plan.dice);
  const bool six = ludo::six_colour(set);
  const bool with_label = set == BoardSet::S2n || set == BoardSet::S2s;

  auto& cam = w.make("camera");
  cam.set_position({0, 0, -10});
  cam.add<eng::Camera>();

  // The manager first, then the objects it refers to.
  auto& mn = w.make("ludo manager");
  auto& m = mn.add<ludo::ludomanager>();

  auto& aud = w.make("aud");
  m.aud = &aud.add<eng::SoundSource>();
  auto& aud2 = w.make("aud2");
  m.aud2 = &aud2.add<eng::SoundSource>();
  m.roll = make_clip("roll", 0.3f);
  // Without the prompt the reference stays unset; with myturn_seconds at 0 it points to an empty
  // clip. The prompt tests need both cases.
  if (plan.with_myturn) m.myturn = make_clip("myturn", plan.myturn_seconds);
  m.forward = make_clip("forward", 0.1f);
  m.backward = make_clip("backward", 0.3f);
  m.win = make_clip("win", 0.5f);
  m.katta = make_clip("katta", 0.2f);
  for (auto [name, ref] : {std::pair{"bps", &m.bps}, {"gps", &m.gps}, {"rps", &m.rps}, {"yps", &m.yps}}) {
    auto& sp = w.make(name);
    *ref = &sp.add<eng::SparkEffect>();
  }

  // Scene values that nothing on a four-colour board reads.
  m.opos = {9, 9, 9};
  m.vpos = {-9, 9, 9};

  auto& dice = w.make("bd");
  // The corner depends on the scene name, while colours and pieces depend on the dice class. A
  // plan that names a scene board_set_of does not know gets the S2 corners.
  dice.set_position(ludo::dice_corner(ludo::board_set_of(plan.scene).value_or(BoardSet::S2), plan.opening));
  dice.set_local_scale(0.4f);
  dice.add<eng::BoxArea>(eng::Vec3(1.f));
  dice.add<eng::DiceMesh>().faces = ludo::dice_faces();
  auto& ctl = add_dice_class(dice, plan.dice);
  m.bd = &dice;

  // Progress bars and labels, the kill tally and the look indicator.
  for (Colour c : colour_list()) {
    auto& lab = w.make(std::string(ludo::letter(c)) + "p");
    ctl.label(c) = &lab.add<eng::UiLabel>("scene text");
    auto& img = w.make(std::string(ludo::letter(c)) + "img");
    auto& pic = img.add<eng::UiPicture>();
    // Half full, like the label's "scene text", is a marker: a test that still finds it knows that
    // the controller has not written there.
    pic.set_fill(0.5f);
    ctl.bar(c) = &pic;
  }
  // Runs over six colours even on a four-colour board, giving 6 x 5 = 30 labels, one for each
  // ordered pair of different colours.
  for (Colour x : ludo::kAllColours)
    for (Colour y : ludo::kAllColours) {
      if (x == y) continue;
      std::string name = std::string(ludo::letter(x)) + std::string(ludo::letter(y)) + "t";
      auto& t = w.make(name);
      *m.tally(x, y) = &t.add<eng::UiLabel>("scene " + name);
    }
  auto& token = w.make("token2");
  w.make("token2 child", &token);
  m.token2 = &token;

  // Paths and pieces.
  int ci = 0;
  for (Colour c : colour_list()) {
    auto& path = m.path(c);
    // The bound is inclusive: path_squares = 6 makes seven nodes, with indices 0 to 6.
    for (int k = 0; k <= plan.path_squares; ++k) {
      auto& sq = w.make(std::string("sq ") + ludo::letter(c).data()[0] + std::to_string(k));
      sq.set_position({-2.f + 0.3f * float(k), -1.f + 0.4f * float(ci), 0});
      path.push_back(&sq);
    }
    for (int i = 0; i < 4; ++i) {
      std::string name = std::string(1, kColourLetters[static_cast<int>(c)]) + std::to_string(i + 1);
      auto& p = w.make(name);
      p.set_position({2.f + 0.3f * float(i), -1.f + 0.4f * float(ci), 0});
      // The tree is piece > z > z1 > z11 and z12, with ring beside z1 and trail beside z11. The
      // ludo::tree lookups used by the tests depend on this shape, and a new piece shows z11 with
      // z12 and ring switched off.
      auto& z = w.make("z", &p);
      z.set_local_scale(1.5f);
      auto& ringn = w.make("ring", &z);
      ringn.add<eng::SpriteView>("ring", eng::Vec2(0.3f));
      ringn.set_active(false);
      auto& z1 = w.make("z1", &z);
      auto& trail = w.make("trail", &z1);
      trail.add<eng::TrailView>().set_enabled(false);
      auto& z11 = w.make("z11", &z1);
      w.make("z110", &z11);
      auto& z12 = w.make("z12", &z1);
      z12.set_active(false);
      if (with_label) {
        auto& holder = w.make("label", &z);
        auto& txt = w.make("steps", &holder);
        txt.add<eng::UiLabel>("");
      }
      if (six)
        p.add<eng::CircleArea>(0.15f);
      else
        p.add<eng::BoxArea>(eng::Vec3(0.3f, 0.3f, 0.3f));
      // The tree and the collider are in place by now, so a plan's own piece_class can look them
      // up on the node it is given.
      auto& pc = plan.piece_class ? plan.piece_class(p, set, c) : ludo::kit::add_piece_class(p, set, c);
      // The row is the colour's enum value, and the index is narrowed to eight bits, so start
      // values must lie within 0 to 255.
      pc.cwaypt = static_cast<std::uint8_t>(plan.start[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)]);
      m.list(c).push_back(&p);
    }
    ++ci;
  }
  // Runs last so that a test can replace anything built above, such as an entry of a colour's
  // piece list.
  if (plan.setup) plan.setup(m, w);
}

void Board::frame(int steps) { world.run_frame(1.0 / 60, steps); }

void Board::frames(int n, int steps) {
  for (int i = 0; i < n; ++i) frame(steps);
}

// Compares with the count at entry, so a roll evaluated before the call is not taken for the
// awaited one. Frames run without physics steps, which keeps the next colour's auto-roll from
// starting before the caller has looked at the result. The default limit of 120 frames is two
// seconds of game time.
bool Board::finish_roll(int max_frames) {
  int before = dice().evaluations();
  for (int i = 0; i < max_frames; ++i) {
    frame(0);
    if (dice().evaluations() > before) return true;
  }
  return false;
}

void Board::tap_dice() {
  auto px = world.screen_point_of(dice_node());
  if (!px) throw std::logic_error("the dice has no screen point");
  world.press(*px);
  world.release(*px);
}

ludo::ludomanager& Board::mgr() const {
  auto* n = world.find("ludo manager");
  if (!n || !n->find<ludo::ludomanager>()) throw std::logic_error("no match manager");
  return *n->find<ludo::ludomanager>();
}

eng::Node& Board::dice_node() const {
  auto* n = world.find("bd");
  if (!n) throw std::logic_error("no dice");
  return *n;
}

ludo::DiceController& Board::dice() const { return *dice_node().find<ludo::DiceController>(); }

ludo::admob& Board::state() const {
  auto* n = world.find("persistent");
  if (!n || !n->find<ludo::admob>()) throw std::logic_error("no persistent object");
  return *n->find<ludo::admob>();
}

// Index 0 to 3 becomes the name's digit 1 to 4: blue's index 2 is "b3". A piece that has been
// destroyed is no longer found and throws.
eng::Node& Board::piece(Colour c, int index) const {
  std::string name = std::string(1, kColourLetters[static_cast<int>(c)]) + std::to_string(index + 1);
  auto* n = world.find(name);
  if (!n) throw std::logic_error("no piece " + name);
  return *n;
}

ludo::PieceBase& Board::piece_class(Colour c, int index) const {
  return *piece(c, index).find<ludo::PieceBase>();
}

eng::Collider& Board::piece_collider(Colour c, int index) const {
  return *piece(c, index).find<eng::Collider>();
}

eng::Node& Board::ring(Colour c, int index) const { return *ludo::tree::ring(piece(c, index)); }

eng::UiLabel& Board::progress_label(Colour c) const {
  return *world.find(std::string(ludo::letter(c)) + "p")->find<eng::UiLabel>();
}

eng::UiPicture& Board::progress_bar(Colour c) const {
  return *world.find(std::string(ludo::letter(c)) + "img")->find<eng::UiPicture>();
}

// The two colours must differ, since no label is built for a colour against itself.
eng::UiLabel& Board::tally_text(Colour x, Colour y) const {
  return *world.find(std::string(ludo::letter(x)) + std::string(ludo::letter(y)) + "t")->find<eng::UiLabel>();
}

eng::SoundSource& Board::aud() const { return *world.find("aud")->find<eng::SoundSource>(); }

// Changes the indices alone; the piece nodes stay where they stand.
void Board::set_path(Colour c, std::array<int, 4> idx) {
  for (int i = 0; i < 4; ++i) piece_class(c, i).cwaypt = static_cast<std::uint8_t>(idx[static_cast<std::size_t>(i)]);
}

void Board::give_dice(Colour c) {
  auto& m = mgr();
  dice_node().set_position(m.corner(c));
  m.rolled(c) = false;
  dice_node().find<eng::BoxArea>()->set_enabled(true);
}

// Sounds from aud2 are left out. The count covers everything recorded so far, so a test that wants
// new events alone calls clear_sounds first.
int Board::sound_count(eng::SoundEvent::Kind k, const std::string& clip) const {
  int n = 0;
  for (auto& e : world.sounds())
    if (e.kind == k && e.clip == clip && e.source == "aud") ++n;
  return n;
}

}  // namespace turnfx
