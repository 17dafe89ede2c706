#pragma once
// The menu controller: board, player count and mode, then the board scene
// through the loading panel; the other scenes the menu leads to; the net check.
#include <optional>
#include <string>

#include "common/missing_refs.hpp"
#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/node.hpp"
#include "eng/routine.hpp"

namespace ludo {

class selectlvl : public eng::Script {
 public:
  const char* kind() const override { return "selectlvl"; }

  eng::Ref<eng::Node> loadingPanl;                 // carries the loading panel component
  eng::Ref<eng::Node> chknetcon;                   // the no-internet panel
  eng::Ref<eng::Node> rusurpanl;                   // the quit-confirm panel
  eng::Ref<eng::Node> checkNetConnectionTextShow;  // the no-internet text
  eng::Ref<eng::Node> checkNetPanel;               // removed once the internet is reachable

  // Button handlers.
  void Onlyludo(const std::string& whichbtn);
  void ludo6(int n);
  void ac(bool canLoad, int number, bool isai, const std::string& scn);
  void afterClick(bool canLoad, int number, bool isai);
  void FekLudo();
  void Reloadra();
  void Reloadrafek();
  void homera();
  void onlineGames();
  void onlinera();
  void CheckNet();
  eng::Routine disableText();
  void showUrl(const std::string& url);
  void quitra();
  void Showrusurepanl();
  void hiderusurepanl();

  void started() override;
  void destroying() override;

  // What a menu code does.
  struct Choice {
    enum Kind { Board, Count, SixCount } kind;
    int players = 0;     // Count and SixCount
    bool vs = false;     // Count and SixCount
    const char* board = nullptr;  // Board: the scene it stores
  };
  static std::optional<Choice> code(const std::string& whichbtn);
  // What an integer count button does: the count, the mode and the board.
  struct Count {
    int players;
    bool vs;
    const char* board;
  };
  static std::optional<Count> count(int n);

 private:
  void leave(const std::string& scene);
  MissingRefs refs_;
};

}  // namespace ludo
