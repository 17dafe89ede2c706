#pragma once
// The persistent state object: the one object kept across scene loads. It
// carries the chosen board, the mode flag, the finishing list and the net kill
// scores from scene to scene, and runs the banner and the interstitial.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/missing_refs.hpp"
#include "common/types.hpp"
#include "eng/ads.hpp"
#include "eng/feature.hpp"
#include "eng/handle.hpp"

namespace eng {
class World;
}

namespace ludo {

class admob : public eng::Script {
 public:
  admob();
  const char* kind() const override { return "admob"; }

 private:
  std::shared_ptr<eng::BannerView> bannerUp;

 public:
  // Advert unit ids; they come from the environment (LUDO_AD_BANNER_ID,
  // LUDO_AD_INTERSTITIAL_ID), never from the source or the scenes.
  std::string b;
  std::string i1;
  std::shared_ptr<eng::Interstitial> ii;
  // The one live instance of world w; empty once that object is gone.
  static eng::Ref<admob>& adinstance(eng::World& w);
  std::string currentScene;
  bool vsone = false;
  std::vector<std::uint8_t> owin;
  // The colour code of the last match's quick-mode winner; 0 when it ended otherwise (or runs on).
  std::uint8_t qwin = 0;
  // The colours in play in the match last started on a board (empty before any).
  std::vector<Colour> played;

  // Net kill scores: XYcount rises when an X piece captures a Y piece.
  // Rows blue, red, green, yellow, violet, orange.
  std::int32_t brcount = 0, bgcount = 0, bycount = 0, bocount = 0, bvcount = 0;
  std::int32_t rbcount = 0, rgcount = 0, rycount = 0, rocount = 0, rvcount = 0;
  std::int32_t gbcount = 0, grcount = 0, gycount = 0, gocount = 0, gvcount = 0;
  std::int32_t ybcount = 0, yrcount = 0, ygcount = 0, yocount = 0, yvcount = 0;
  std::int32_t vbcount = 0, vrcount = 0, vgcount = 0, vycount = 0, vocount = 0;
  std::int32_t obcount = 0, orcount = 0, ogcount = 0, oycount = 0, ovcount = 0;

  void showii();
  void RequestBannerUprka();
  void RequestInterstitial();
  void HandleOnAdClosed(const void* sender, const eng::AdEventArgs& args);

  void created() override;
  void started() override;
  void app_quitting() override;
  void destroying() override;

  // The advertising service; the world's local stand-in unless a test sets another.
  eng::AdService* service = nullptr;

  // The score of capturer x over captured y; null for x == y.
  std::int32_t* score(Colour x, Colour y);
  const std::int32_t* score(Colour x, Colour y) const;
  void zero_scores();

  // The match winner: the quick-mode winner when there was one, else the first finisher.
  std::optional<Colour> match_winner() const;
  // The places as the winner screen shows them: the winner first, then the finishers in order.
  std::vector<Colour> standings() const;

  // The 30 scores by name, in declaration order.
  struct ScoreName {
    const char* name;
    Colour capturer, captured;
  };
  static const std::vector<ScoreName>& score_names();

  // The live instance, or null after logging a scene error (once for `refs`) naming `who`.
  static admob* find(eng::World& w, MissingRefs& refs, const char* who);

 private:
  eng::AdService& ads();
  bool duplicate_ = false;
};

// The persistent state as JSON, or "null" without an instance:
// {"currentScene": "...", "vsone": false, "owin": [..], "kills": {"brcount": 0, ...}}, with
// "qwin": code after a quick-mode win
std::string persistent_json(const admob* a);

}  // namespace ludo
