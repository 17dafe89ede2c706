/*
 * Walks a built board through its match manager and gathers what is missing or misplaced as lines
 * of text. The dice come first, because their controller tells the board set and the colours by
 * which pieces, paths, yards and tally texts are then judged. Without a manager, dice or
 * controller the check stops there; other problems are added up and the walk goes on. A script
 * object can run the same check as it starts and write the result to the log.
 */
#include "scenes/boards/scene_check.hpp"

#include <set>

#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"

namespace ludo {

namespace {

// List indexes count from 0 and piece names from 1, so index 0 gives the colour's letter and "1".
std::string where(Colour c, int i) { return std::string(letter(c)) + std::to_string(i + 1); }

std::string at_text(eng::Vec3 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
  return buf;
}

// Holds the result by reference, so every fail() lands in the SceneCheck that check_board_scene
// returns.
struct Checker {
  SceneCheck& out;
  void fail(std::string s) { out.problems.push_back(std::move(s)); }

  void piece_tree(const eng::Node& p, const std::string& name, BoardSet set) {
    struct Part {
      eng::Node* n;
      const char* what;
    };
    const Part sprites[] = {{tree::sprite_root(p), "sprite root (0)"}, {tree::ring(p), "ring (0/0)"},
                            {tree::z1(p), "z1 (0/1)"},                 {tree::z11(p), "z11 (0/1/1)"},
                            {tree::z110(p), "z110 (0/1/1/0)"},         {tree::z12(p), "z12 (0/1/2)"}};
    for (const Part& s : sprites) {
      // Existence is tested before the sprite, so an absent part gives one problem and is never
      // dereferenced.
      if (!s.n)
        fail(name + ": no " + s.what);
      else if (!s.n->find<eng::SpriteView>())
        fail(name + ": " + s.what + " has no sprite");
    }
    eng::Node* trail = tree::trail(p);
    if (!trail || !trail->find<eng::TrailView>()) fail(name + ": no trail (0/1/0)");
    if (set == BoardSet::S2n || set == BoardSet::S2s) {
      eng::Node* t = tree::steps_label(p);
      if (!t || !t->find<eng::UiLabel>()) fail(name + ": no remaining-steps label (0/2/0)");
    }
    // An absent ring was reported in the loop above; here it is only skipped.
    if (eng::Node* ring = tree::ring(p); ring && ring->active_flag()) fail(name + ": ring shown at start");
  }
};

}  // namespace

std::string SceneCheck::summary() const {
  if (problems.empty()) return "ok";
  std::string s;
  for (const auto& p : problems) s += (s.empty() ? "" : "\n") + p;
  return s;
}

SceneCheck check_board_scene(eng::World& w, std::optional<BoardSet> expected) {
  SceneCheck out;
  Checker ck{out};
  ludomanager* m = ludomanager::ludoinstance(w).get();
  if (!m) {
    ck.fail("no match manager");
    return out;
  }

  // The dice: one controller of the set, an enabled box collider, on a corner.
  eng::Node* dice = m->bd.get();
  if (!dice) {
    ck.fail("the match manager has no dice (bd)");
    return out;
  }
  auto controllers = dice->find_all<DiceController>();
  if (controllers.size() != 1) {
    ck.fail("the dice carries " + std::to_string(controllers.size()) + " dice controllers");
    // With no controller neither set nor colours are known, so nothing further can be judged. With
    // two or more the check goes on with the first.
    if (controllers.empty()) return out;
  }
  DiceController& dc = *controllers.front();
  const BoardSet set = dc.traits().set;
  // From here on the set found on the dice counts, even where it differs from the expected one.
  out.set = set;
  if (expected && *expected != set) ck.fail(std::string("the dice carries ") + dc.kind() + ", not the scene's board set");
  if (set == BoardSet::S2 && std::string(dc.kind()) != "sbd2") ck.fail("set 2 boards carry sbd2 on the dice");
  auto boxes = dice->find_all<eng::BoxArea>();
  if (boxes.size() != 1)
    ck.fail("the dice has " + std::to_string(boxes.size()) + " box colliders");
  else if (!boxes.front()->enabled())
    ck.fail("the dice collider is disabled");
  if (!m->on_turn(dc.colours())) ck.fail("the dice stands on no corner: " + at_text(dice->position()));

  // Pieces: four per list, of the set's class, with the tree and a disabled collider of the set's kind.
  const bool six = six_colour(set);
  const PieceCollider kind = piece_collider_of(set);
  const std::uint8_t E = home_index(set);
  // The squares of all colours are gathered before any piece is looked at, so a piece placed under
  // another colour's square is found too.
  std::set<const eng::Node*> squares;
  for (Colour c : dc.colours())
    for (auto& ref : m->path(c))
      if (ref.get()) squares.insert(ref.get());
  for (Colour c : dc.colours()) {
    auto& list = m->list(c);
    if (list.size() != 4) ck.fail(std::string(colour_name(c)) + " list holds " + std::to_string(list.size()) + " pieces");
    // Runs over the list's real length, so a list of three or five is reported once and its pieces
    // are still checked.
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      const std::string name = where(c, i);
      eng::Node* p = list[static_cast<std::size_t>(i)].get();
      if (!p) {
        ck.fail(name + ": missing");
        continue;
      }
      if (p->name() != name) ck.fail(name + ": the object is named \"" + p->name() + "\"");
      PieceBase* pc = piece_of(*p, set, c);
      if (!pc)
        ck.fail(name + ": no piece class of the board set");
      else if (p->is_active() && (pc->cwaypt != 0 || pc->amichose))  // removed pieces rest at home
        ck.fail(name + ": does not start in its yard");
      // The reverse of the dice: a piece must have its collider, but switched off at the start.
      eng::Collider* col = piece_collider(*p, kind);
      if (!col)
        ck.fail(name + (six ? ": no circle collider" : ": no box collider"));
      else if (col->enabled())
        ck.fail(name + ": collider enabled at start");
      if (p->find_all<eng::Collider>().size() != 1) ck.fail(name + ": more than one collider");
      // Climbs to the top of the tree, so a square counts even when it is not the direct parent.
      for (const eng::Node* a = p->parent(); a; a = a->parent())
        if (squares.count(a)) ck.fail(name + ": placed under a square");
      ck.piece_tree(*p, name, set);
      if (same_position(p->position(), eng::Vec3(0))) ck.fail(name + ": the yard is at the world origin");
    }
  }

  // Paths: squares 0 to E at distinct positions; one object where colours share a position.
  std::vector<std::pair<eng::Vec3, const eng::Node*>> seen;
  for (Colour c : dc.colours()) {
    auto& path = m->path(c);
    if (set == BoardSet::Gol && c != Colour::Blue && path.empty()) continue;  // one shared track
    const std::string pname = std::string("path of ") + std::string(colour_name(c));
    // Indexes run from 0 to E, both included: a home index of 83 needs 84 squares.
    if (path.size() != static_cast<std::size_t>(E) + 1) {
      ck.fail(pname + " holds " + std::to_string(path.size()) + " squares, not " + std::to_string(E + 1));
      continue;
    }
    bool whole = true;
    for (std::size_t i = 0; i < path.size(); ++i)
      if (!path[i].get()) {
        ck.fail(pname + ": square " + std::to_string(i) + " missing");
        whole = false;
      }
    // The loops below dereference every square. All gaps are listed first, then the path is left.
    if (!whole) continue;
    for (std::size_t i = 0; i < path.size(); ++i) {
      eng::Vec3 pi = path[i]->position();
      // Starting at i + 1 meets each pair once and never compares a square with itself.
      for (std::size_t j = i + 1; j < path.size(); ++j)
        if (same_position(pi, path[j]->position()))
          ck.fail(pname + ": squares " + std::to_string(i) + " and " + std::to_string(j) + " at one position");
      // The home square, index E, is exempt, since it may be the centre of the board and lie at
      // the origin.
      if (i < E && same_position(pi, eng::Vec3(0)))
        ck.fail(pname + ": square " + std::to_string(i) + " at the world origin");
      // Equal positions are fine when both paths hold the same object, as with one home square
      // shared by six paths. Two objects at one place are a problem.
      for (auto& [q, n] : seen)
        if (n != path[i].get() && same_position(q, pi))
          ck.fail(pname + ": square " + std::to_string(i) + " lies on another object's square; share one object");
      for (eng::Node* ch : path[i]->children()) {
        bool piece = false;
        // A child passes when at least one of its features derives from PieceBase.
        for (auto& f : ch->features()) piece = piece || dynamic_cast<PieceBase*>(f.get());
        if (!piece) ck.fail(pname + ": square " + std::to_string(i) + " holds \"" + ch->name() + "\", not a piece");
      }
    }
    for (std::size_t i = 0; i < path.size(); ++i) seen.push_back({path[i]->position(), path[i].get()});
  }

  // Yards and entry points off every square an opponent can land on.
  for (Colour c : dc.colours())
    for (auto& ref : m->list(c)) {
      eng::Node* p = ref.get();
      if (!p) continue;
      for (Colour o : dc.colours()) {
        if (o == c) continue;
        auto& path = m->path(o);
        // Leaves out the path's first and last squares: of 84, indexes 1 to 82 are compared.
        // Writing k + 1 < size keeps an empty path from wrapping around, as size - 1 would on an
        // unsigned zero.
        for (std::size_t k = 1; k + 1 < path.size(); ++k)
          if (path[k].get() && same_position(p->position(), path[k]->position()))
            ck.fail(p->name() + ": its yard lies on square " + std::to_string(k) + " of " + std::string(colour_name(o)));
      }
    }
  if (set == BoardSet::S2n || set == BoardSet::S2s)
    for (Colour c : dc.colours()) {
      auto& own = m->path(c);
      // The path loop above reports gaps but removes nothing, so empty paths and null squares can
      // still turn up here.
      if (own.empty() || !own[0].get()) continue;
      for (Colour o : dc.colours()) {
        if (o == c) continue;
        auto& path = m->path(o);
        // Unlike the yard test, this one includes the other colour's last square.
        for (std::size_t k = 1; k < path.size(); ++k)
          if (path[k].get() && same_position(own[0]->position(), path[k]->position()))
            ck.fail(std::string(colour_name(c)) + "'s entry point lies on square " + std::to_string(k) + " of " +
                    std::string(colour_name(o)));
      }
    }

  // The tally texts and the look indicator.
  for (Colour x : dc.colours())
    for (Colour y : dc.colours())
      if (x != y && !m->tally(x, y)->get())
        ck.fail(std::string("no kill tally text ") + std::string(letter(x)) + std::string(letter(y)) + "t");
  if (!m->token2.get() || !m->token2->child(0)) ck.fail("no look indicator with a child (token2)");
  if (!m->aud.get() || !m->aud2.get()) ck.fail("the match manager lacks its audio sources");
  (void)w;
  return out;
}

namespace {
class SceneCheckRun : public eng::Script {
 public:
  explicit SceneCheckRun(BoardSet s) : expected(s) {}
  const char* kind() const override { return "scene check"; }
  BoardSet expected;
  // Every problem gets its own log line headed by the scene's name; a sound board logs a single
  // "ok".
  void started() override {
    SceneCheck r = check_board_scene(world(), expected);
    const std::string head = "scene check " + world().scene_name() + ": ";
    if (r.ok()) world().log().line(head + "ok");
    for (const auto& p : r.problems) world().log().line(head + p);
  }
};
}  // namespace

void add_scene_check(eng::World& w, BoardSet expected) { w.make("scene check").add<SceneCheckRun>(expected); }

}  // namespace ludo
