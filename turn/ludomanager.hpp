#pragma once
// The match manager: the shared state of one match on a board scene, the
// hand-over of the dice, the kill tally and the piece-look switch.
#include <span>
#include <string>
#include <vector>

#include "common/missing_refs.hpp"
#include "common/types.hpp"
#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/math.hpp"
#include "eng/node.hpp"
#include "eng/sound.hpp"
#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "eng/world.hpp"

namespace ludo {

class admob;

class ludomanager : public eng::Script {
 public:
  const char* kind() const override { return "ludomanager"; }
  using NodeList = std::vector<eng::Ref<eng::Node>>;

  // Home sparkles; orange and violet use yellow's.
  eng::Ref<eng::SparkEffect> bps, gps, rps, yps;
  eng::ClipRef roll, myturn;
  eng::Ref<eng::SoundSource> aud, aud2;
  eng::ClipRef forward, backward, win, katta;
  // Dice corners.
  eng::Vec3 bpos{0.f}, rpos{0.f}, gpos{0.f}, ypos{0.f}, opos{0.f}, vpos{0.f};
  // The match manager of the current board scene of world w; empty once that object is gone.
  static eng::Ref<ludomanager>& ludoinstance(eng::World& w);
  // Walking-home flag: a captured piece walks back to its yard. It follows the
  // count of send-home walks running: true while any of them runs.
  bool goback = false;
  int walks = 0;
  void walk_started() {
    ++walks;
    goback = true;
  }
  void walk_ended() {
    if (walks > 0) --walks;
    goback = walks > 0;
  }
  // Rolled flags.
  bool sbgo = false, srgo = false, sggo = false, sygo = false, sogo = false, svgo = false;
  eng::Ref<eng::Node> bd;
  eng::Ref<eng::BoxArea> bdcol;
  // Paths: element i is path index i, element 0 the yard exit point.
  NodeList ggb, ggr, ggg, ggy, ggo, ggv;
  // Piece lists: elements 0 to 3 are pieces 1 to 4.
  NodeList r, b, y, g, o, v;
  // Finished flags.
  bool myb = false, myr = false, myg = false, myy = false, myv = false, myo = false;
  // Absent flags (red and blue always play).
  bool midavatnahig = false, midavatnahiy = false, midavatnahio = false, midavatnahiv = false;
  bool vsone = false;
  // The kill tally: text XYt shows the score XYcount.
  eng::Ref<eng::UiLabel> brt, bgt, byt, bot, bvt;
  eng::Ref<eng::UiLabel> rbt, rgt, ryt, rot, rvt;
  eng::Ref<eng::UiLabel> gbt, grt, gyt, got, gvt;
  eng::Ref<eng::UiLabel> ybt, yrt, ygt, yot, yvt;
  eng::Ref<eng::UiLabel> obt, ort, ogt, oyt, ovt;
  eng::Ref<eng::UiLabel> vbt, vrt, vgt, vyt, vot;
  // The look indicator, with at least one child.
  eng::Ref<eng::Node> token2;

  // Hand the dice to the named colour, or the next one along the cycle that may take it.
  void damdam2(const std::string& s);  // g, r, y, b
  void damdam(const std::string& s);   // o, g, r, v, y, b
  void refreshkilldata();   // the 12 texts among blue, red, green and yellow
  void refreshkilldata2();  // all 30 texts
  void changeToken();       // looks of the blue, red, green and yellow pieces
  void changeToken2();      // looks of all six colours' pieces

  void created() override;
  void started() override;
  void destroying() override;

  // Per-colour access.
  NodeList& list(Colour c);
  NodeList& path(Colour c);
  eng::Vec3& corner(Colour c);
  bool& rolled(Colour c);
  bool& finished(Colour c);
  bool absent(Colour c) const;  // false for red and blue
  eng::Ref<eng::UiLabel>* tally(Colour capturer, Colour captured);  // null for capturer == captured

  // The colour whose dice corner the dice stands on, testing `order`.
  std::optional<Colour> on_turn(std::span<const Colour> order) const;

  // The live instance, or null after logging a scene error (once for `refs`) naming `who`.
  static ludomanager* find(eng::World& w, MissingRefs& refs, const char* who);

 private:
  static ludomanager* missing(eng::World& w, MissingRefs& refs, const char* who);
  void hand_over(std::span<const Colour> cycle, std::string s);
  void serve(Colour c);
  bool skipped(Colour c);
  void switch_looks(std::span<const Colour> colours);
  MissingRefs refs_;
};

// Both run many times a frame, so they are inline.
inline eng::Ref<ludomanager>& ludomanager::ludoinstance(eng::World& w) { return w.local<eng::Ref<ludomanager>>(); }

inline ludomanager* ludomanager::find(eng::World& w, MissingRefs& refs, const char* who) {
  if (ludomanager* m = ludoinstance(w).get()) return m;
  return missing(w, refs, who);
}

}  // namespace ludo
