/*
 * Keeps one state object per world, alive across scene changes, with the kill tally and finishing
 * order, and runs a banner and an interstitial advert. created() claims the world's handle or
 * marks the object as a duplicate, and started() then requests adverts only for the claimant. A
 * close of the current interstitial asks for the next one. score_names() lists the colour pairs
 * and score() maps a pair to its field; the reset and the JSON output are both built on these two.
 */
#include "turn/admob.hpp"

#include <algorithm>
#include <cstdlib>

#include "common/json.hpp"
#include "eng/world.hpp"

namespace ludo {

eng::Ref<admob>& admob::adinstance(eng::World& w) { return w.local<eng::Ref<admob>>(); }

namespace {
std::string from_env(const char* name) {
  // getenv() returns null for an unset variable, and a std::string must not be built from null, so
  // unset becomes empty.
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

admob::admob() : b(from_env("LUDO_AD_BANNER_ID")), i1(from_env("LUDO_AD_INTERSTITIAL_ID")) {}

eng::AdService& admob::ads() { return service ? *service : world().ads(); }

void admob::created() {
  if (admob* live = adinstance(world()).get(); live && live != this) {
    // A second persistent object: the first one keeps its state and adverts.
    duplicate_ = true;
    node().destroy();
    return;
  }
  world().keep_across_scenes(node());
  adinstance(world()) = this;
}

void admob::started() {
  // Keeps a duplicate from initializing the service and requesting a second set of adverts.
  if (duplicate_) return;
  ads().initialize([] {});
  RequestBannerUprka();
  RequestInterstitial();
}

void admob::RequestBannerUprka() {
  if (bannerUp) bannerUp->destroy();
  bannerUp = ads().make_banner(b, eng::BannerSize::Smart, eng::BannerPlace::Top);
  if (bannerUp) bannerUp->load(eng::AdRequest::Builder().build());
}

void admob::RequestInterstitial() {
  if (ii) ii->destroy();
  ii = ads().make_interstitial(i1);
  if (!ii) return;
  // The handler can outlive this object, so it holds a Ref and checks it on each event instead of
  // capturing this.
  eng::Ref<admob> self(this);
  ii->closed.add([self](const void* sender, const eng::AdEventArgs& args) {
    if (admob* a = self.get()) a->HandleOnAdClosed(sender, args);
  });
  ii->load(eng::AdRequest::Builder().build());
}

void admob::HandleOnAdClosed(const void* sender, const eng::AdEventArgs&) {
  // Only the close of the current interstitial asks for the next one.
  if (!ii || sender != static_cast<const void*>(ii.get())) return;
  RequestInterstitial();
}

void admob::showii() {
  if (ii && ii->is_loaded()) ii->show();
}

void admob::app_quitting() {
  if (bannerUp) bannerUp->destroy();
  if (ii) ii->destroy();
}

void admob::destroying() {
  // A duplicate is destroyed while the first object's handle is live; the check stops it from
  // clearing that handle.
  if (adinstance(world()).names(this)) adinstance(world()).reset();
}

admob* admob::find(eng::World& w, MissingRefs& refs, const char* who) {
  if (admob* a = adinstance(w).get()) return a;
  refs.report_once(w, "persistent state", std::string("scene (") + who + ")", "no persistent state object");
  return nullptr;
}

const std::vector<admob::ScoreName>& admob::score_names() {
  using C = Colour;
  static const std::vector<ScoreName> names{
      {"brcount", C::Blue, C::Red},      {"bgcount", C::Blue, C::Green},    {"bycount", C::Blue, C::Yellow},
      {"bocount", C::Blue, C::Orange},   {"bvcount", C::Blue, C::Violet},   {"rbcount", C::Red, C::Blue},
      {"rgcount", C::Red, C::Green},     {"rycount", C::Red, C::Yellow},    {"rocount", C::Red, C::Orange},
      {"rvcount", C::Red, C::Violet},    {"gbcount", C::Green, C::Blue},    {"grcount", C::Green, C::Red},
      {"gycount", C::Green, C::Yellow},  {"gocount", C::Green, C::Orange},  {"gvcount", C::Green, C::Violet},
      {"ybcount", C::Yellow, C::Blue},   {"yrcount", C::Yellow, C::Red},    {"ygcount", C::Yellow, C::Green},
      {"yocount", C::Yellow, C::Orange}, {"yvcount", C::Yellow, C::Violet}, {"vbcount", C::Violet, C::Blue},
      {"vrcount", C::Violet, C::Red},    {"vgcount", C::Violet, C::Green},  {"vycount", C::Violet, C::Yellow},
      {"vocount", C::Violet, C::Orange}, {"obcount", C::Orange, C::Blue},   {"orcount", C::Orange, C::Red},
      {"ogcount", C::Orange, C::Green},  {"oycount", C::Orange, C::Yellow}, {"ovcount", C::Orange, C::Violet},
  };
  return names;
}

const std::int32_t* admob::score(Colour x, Colour y) const {
  // The non-const overload only takes field addresses and writes nothing, so going through the
  // cast changes no const object.
  return const_cast<admob*>(this)->score(x, y);
}

// The row is the capturer and the column the captured colour, both by enum value: score(Red, Blue)
// reads rows[1][0] and gives &rbcount. A colour paired with itself gives null. The table is built
// on each call because it holds this object's own addresses.
std::int32_t* admob::score(Colour x, Colour y) {
  using C = Colour;
  // Rows in declaration order (violet before orange), columns b r g y o v.
  std::int32_t* rows[6][6] = {
      /* b */ {nullptr, &brcount, &bgcount, &bycount, &bocount, &bvcount},
      /* r */ {&rbcount, nullptr, &rgcount, &rycount, &rocount, &rvcount},
      /* g */ {&gbcount, &grcount, nullptr, &gycount, &gocount, &gvcount},
      /* y */ {&ybcount, &yrcount, &ygcount, nullptr, &yocount, &yvcount},
      /* o */ {&obcount, &orcount, &ogcount, &oycount, nullptr, &ovcount},
      /* v */ {&vbcount, &vrcount, &vgcount, &vycount, &vocount, nullptr},
  };
  static_assert(static_cast<int>(C::Blue) == 0 && static_cast<int>(C::Violet) == 5);
  return rows[static_cast<int>(x)][static_cast<int>(y)];
}

void admob::zero_scores() {
  // The dereference needs no null check because score_names() holds no pair of a colour with
  // itself.
  for (auto& s : score_names()) *score(s.capturer, s.captured) = 0;
}

std::optional<Colour> admob::match_winner() const {
  if (auto q = from_code(qwin)) return q;
  return owin.empty() ? std::nullopt : from_code(owin[0]);
}

// The winner leads even when owin lists another colour first, and repeats are dropped: with qwin
// red and owin blue, red, the result is red, blue.
std::vector<Colour> admob::standings() const {
  std::vector<Colour> out;
  if (auto w = match_winner()) out.push_back(*w);
  for (std::uint8_t c : owin)
    if (auto k = from_code(c); k && std::find(out.begin(), out.end(), *k) == out.end()) out.push_back(*k);
  return out;
}

std::string persistent_json(const admob* a) {
  if (!a) return "null";
  JsonWriter j(JsonWriter::Style::Spaced);
  j.begin_object().key("currentScene").text(a->currentScene).key("vsone").boolean(a->vsone);
  j.key("owin").begin_array();
  for (std::uint8_t c : a->owin) j.number(c);
  j.end_array();
  // The key is left out when qwin is 0, so a reader must cope without it; kills lists all thirty
  // pairs, zeros included.
  if (a->qwin) j.key("qwin").number(a->qwin);
  j.key("kills").begin_object();
  for (auto& s : admob::score_names()) j.key(s.name).number(*a->score(s.capturer, s.captured));
  j.end_object().end_object();
  return j.str();
}

}  // namespace ludo
