#pragma once
// The online-styled screens: result screen, connection-lost watcher, coin reward
// and coin total. Nothing here is networked; coins are stored settings.
#include <cstdint>

#include "common/missing_refs.hpp"
#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"
#include "eng/ui.hpp"

namespace ludo {

// The online-styled result: the result text tinted by the stored winner, the coin
// reward started; two replays and home, each through the loading panel.
class onwinr : public eng::Script {
 public:
  const char* kind() const override { return "onwinr"; }
  eng::Ref<eng::Node> loadingPanl;
  eng::Ref<eng::UiLabel> txt1;
  eng::Ref<eng::UiLabel> coinswintxt;
  eng::Ref<eng::Node> f;  // the coin reward object

  void started() override;
  void each_frame() override;
  void Reloadrafek();
  void Reloadra();
  void homera();

 private:
  void leave(const char* scene, bool advert);
  MissingRefs refs_;
};

// Shows the connection-lost panel after a pause outside the play panel, then reloads "on".
class onpaz : public eng::Script {
 public:
  const char* kind() const override { return "onpaz"; }
  eng::Ref<eng::Node> playpanl;
  eng::Ref<eng::Node> servrconlose;

  void started() override { i = 0; }
  void app_paused(bool paused) override;
  void app_focused(bool focused) override;
  void each_frame() override;

  bool paused_outside() const { return isPaused; }
  bool counting() const { return ug; }

 private:
  bool in_play() const { return playpanl && playpanl->is_active(); }
  bool isPaused = false;
  bool ug = false;
  std::int32_t i = 0;
};

// Shows the eight coins below its object one by one, then flies to `middlepoint` and hides.
class showcoin : public eng::Script {
 public:
  const char* kind() const override { return "showcoin"; }
  static constexpr int kCoins = 8;
  static constexpr float kSpeed = 300.f;  // units a second of unscaled time
  eng::Ref<eng::Node> playpanl;
  eng::Ref<eng::Node> middlepoint;

  void started() override;
  void each_frame() override;
  int shown() const { return j; }

 private:
  std::int32_t i = 0;
  std::int32_t j = 0;
  MissingRefs refs_;
};

// The stored coin total on the text of its object.
class mycoins : public eng::Script {
 public:
  const char* kind() const override { return "mycoins"; }
  void each_frame() override;
};

}  // namespace ludo
