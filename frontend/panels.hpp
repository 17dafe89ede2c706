#pragma once
// Small components around the menu: the terms gate, the instructions panel,
// web-address buttons, the click sound and two that only touch stored settings.
#include <string>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"
#include "eng/ui.hpp"

namespace ludo {

// The accept button on the terms panel.
class play : public eng::Script {
 public:
  const char* kind() const override { return "play"; }
  eng::Ref<eng::Node> termspanel;
  eng::Ref<eng::UiLabel> umstagri;  // the warning: accept pressed without the toggle
  eng::Ref<eng::UiSwitch> termstogl;

  void activated() override;
  void OnClicked();

 private:
  bool listening_ = false;
};

// The button that opens the terms page: our own page in the game.
class terms : public eng::Script {
 public:
  const char* kind() const override { return "terms"; }
  eng::Ref<eng::Node> page;  // the terms page, shown on a click
  void activated() override;
  void OnClicked();

 private:
  bool listening_ = false;
};

// Hides the terms panel once accepted; opens and closes the instructions panel.
class disablsuchna : public eng::Script {
 public:
  const char* kind() const override { return "disablsuchna"; }
  eng::Ref<eng::Node> instruc_panl;
  eng::Ref<eng::Node> termspanel;

  void started() override;
  void suchnaDakhwa();
  void suchnaBand();
};

// A web-address button; the address comes with the binding. A failure is shown to the player.
class openurl : public eng::Script {
 public:
  const char* kind() const override { return "openurl"; }
  void OpenURL(const std::string& url);
};

// Plays the audio source on its object when the button there is clicked.
class onclk : public eng::Script {
 public:
  const char* kind() const override { return "onclk"; }
  void started() override;
  void cll();
};

// Marks "showad" when created.
class showchad : public eng::Script {
 public:
  const char* kind() const override { return "showchad"; }
  void created() override;
};

// Deletes every stored setting when it starts. Only a confirmed reset may carry it.
class delp : public eng::Script {
 public:
  const char* kind() const override { return "delp"; }
  void started() override;
};

}  // namespace ludo
