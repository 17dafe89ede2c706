// Online-style play: its menu, the table, and the dice match with its result.
// Nothing here is networked; the other seat is always a computer player.
#include <array>
#include <string>

#include "common/types.hpp"
#include "eng/sound.hpp"
#include "eng/synth.hpp"
#include "frontend/back_key.hpp"
#include "frontend/online.hpp"
#include "frontend/selectlvl.hpp"
#include "scenes/screens/frame.hpp"
#include "scenes/screens/screens.hpp"

namespace ludo::screens {

namespace {

const eng::Rgba kBlue = ui::look(Colour::Blue).screen;
const eng::Rgba kRed = ui::look(Colour::Red).screen;

eng::Node& seat_card(eng::Node& parent, const std::string& name, ui::Rect r, eng::Rgba chip,
                     const std::string& who, const std::string& status) {
  auto& card = ui::panel(parent, name, r, ui::tone::kPanel, 20);
  ui::panel(card, name + " chip", ui::at({0.f, 0.5f}, {44, 0}, {44, 44}), chip, 22);
  ui::label(card, name + " who", who, ui::at({0.f, 0.5f}, {235, 14}, {330, 34}), 25, ui::tone::kText, true)
      .align = eng::TextAlign::Left;
  ui::label(card, name + " status", status, ui::at({0.f, 0.5f}, {235, -18}, {330, 28}), 19, ui::tone::kMuted)
      .align = eng::TextAlign::Left;
  return card;
}

// The table fills: the computer player sits down, then the match may start.
class TableLobby : public eng::Script {
 public:
  const char* kind() const override { return "table lobby"; }
  eng::Ref<eng::UiLabel> seat2, status;
  eng::Ref<eng::UiButton> start;
  eng::Ref<eng::Node> spinner;
  // Both times count from the start of the screen, not one after the other: the seat fills at 1.2
  // s and the table is ready at 2 s, 0.8 s later. Keep ready_after at or above sit_after, or the
  // seat message would replace "The table is ready".
  float sit_after = 1.2f, ready_after = 2.f;

  // The button is built pressable, so it is locked here until the table is ready. The builder
  // fills the references after adding the script, which is why they are first read at the start
  // and not in a constructor.
  void started() override {
    if (start) start->interactable = false;
  }
  void each_frame() override {
    // Unscaled time keeps the table filling even if the game's time scale is slowed or stopped.
    t_ += world().clock().unscaled_delta();
    if (spinner && !ready_) spinner->turn_local({0, 0, -4});
    // The flag makes this step run once. It comes before the ready step because one long frame can
    // pass both times: then both run in this order, and the ready text is the one that stays.
    if (!seated_ && t_ >= sit_after) {
      seated_ = true;
      if (seat2) seat2->set_text("Computer player, ready");
      if (status) status->set_text("A computer player took the free seat");
    }
    if (!ready_ && t_ >= ready_after) {
      ready_ = true;
      if (spinner) spinner->set_active(false);
      if (status) status->set_text("The table is ready");
      if (start) start->interactable = true;
    }
  }

 private:
  float t_ = 0;
  bool seated_ = false, ready_ = false;
};

// First to three points: both roll, the higher roll scores, a tie scores nothing.
class DiceMatch : public eng::Script {
 public:
  const char* kind() const override { return "dice match"; }
  // A roll gives at most one point, and to one side, so the winner ends on exactly three and both
  // sides can't get there together.
  static constexpr int kTarget = 3;
  eng::Ref<eng::UiPicture> my_dice, cpu_dice;
  eng::Ref<eng::UiLabel> my_score, cpu_score, status, result, final_score;
  eng::Ref<eng::UiButton> roll;
  eng::Ref<eng::Node> play_panel, result_panel, back;
  // Set from the frame by the builder. Left null, the match still runs, but the back key is not
  // handed over to the result screen.
  ScreenNav* nav = nullptr;

  // Starts one roll and returns while the routine goes on over later frames. The flag is set
  // before the routine starts, so a second press during the tumble is dropped; without it two
  // routines would score side by side. Locking the button shows this to the player, but the flags
  // are what enforce it.
  void Roll() {
    if (rolling_ || over_) return;
    rolling_ = true;
    if (roll) roll->interactable = false;
    run(rolling());
  }
  bool over() const { return over_; }

 private:
  // Shows eight passing pairs of faces, 0.07 s each and so about 0.56 s in all, then draws the
  // pair that counts. It either unlocks the button for the next roll or carries on to the result,
  // so a single routine takes the match from the last roll to the result panel.
  eng::Routine rolling() {
    auto& rnd = world().random();
    for (int k = 0; k < 8; ++k) {
      show(rnd.int_between(1, 7), rnd.int_between(1, 7));
      co_await eng::seconds(0.07f);
    }
    // A fresh draw: the pairs shown during the tumble have no bearing on the score.
    int mine = rnd.int_between(1, 7), theirs = rnd.int_between(1, 7);
    show(mine, theirs);
    // A 5 against a 2 adds one to me_, a 2 against a 5 adds one to cpu_, and a 4 against a 4
    // passes both tests and changes nothing. The status line below repeats the same comparisons,
    // so the two must be changed together.
    if (mine > theirs) ++me_;
    if (theirs > mine) ++cpu_;
    if (my_score) my_score->set_text(std::to_string(me_));
    if (cpu_score) cpu_score->set_text(std::to_string(cpu_));
    if (status)
      status->set_text(mine > theirs ? "You score a point" : theirs > mine ? "The computer scores" : "A tie: roll again");
    // There is no wait between here and the setting of over_, so no press can slip in between the
    // two flags after the deciding roll.
    rolling_ = false;
    // At 2 to 2 the button is unlocked and the routine ends. At 3 to 1 it stays locked and the
    // closing steps follow.
    if (me_ < kTarget && cpu_ < kTarget) {
      if (roll) roll->interactable = true;
      co_return;
    }
    over_ = true;
    // One score is enough to tell who won, since this point is reached only when exactly one side
    // has three.
    bool won = me_ >= kTarget;
    // Stored before the pause and before the result panel is shown, so whatever reads the winner
    // once that panel is up finds this match's result and not an earlier one.
    world().settings().set(key::kWinner1, won ? code(Colour::Blue) : code(Colour::Red));
    if (status) status->set_text(won ? "You win the match!" : "The computer wins the match");
    // Leaves the last dice and the closing status in view for a second before the panels change
    // places.
    co_await eng::seconds(1.f);
    if (result) result->set_text(won ? "You win!" : "Computer wins");
    if (final_score)
      final_score->set_text("Final score: you " + std::to_string(me_) + ", computer " + std::to_string(cpu_));
    if (nav) nav->back_key = false;  // the result screen takes the back key
    if (back) back->set_active(false);
    // Both panels fill the same canvas, so the play panel has to go when the result comes.
    if (play_panel) play_panel->set_active(false);
    if (result_panel) result_panel->set_active(true);
  }
  // The face number is part of the picture's name, so 4 gives "dice_4". The tumble and the
  // counting roll both come through here.
  void show(int mine, int theirs) {
    if (my_dice) my_dice->image = "dice_" + std::to_string(mine);
    if (cpu_dice) cpu_dice->image = "dice_" + std::to_string(theirs);
  }
  int me_ = 0, cpu_ = 0;
  bool rolling_ = false, over_ = false;
};

// On the way in: the connection is checked once the screen shows; until one is found the check
// panel stays, says so and offers another try.
class ConnectionGate : public eng::Script {
 public:
  const char* kind() const override { return "connection gate"; }
  eng::Ref<selectlvl> menu;
  eng::Ref<eng::Node> panel;
  eng::Ref<eng::UiLabel> status;
  // Seconds for which the panel shows its opening text before the first check can change it.
  float first_after = 1.f;

  // Only the first check waits. "Try again" calls check() directly and so acts at once.
  void started() override { run(first_check()); }
  // Runs the menu's own check and then judges the outcome by the panel: if it is still active, no
  // connection was found and the status says so. The text is set after CheckNet() because the
  // panel's state before that call says nothing about this try. If the menu script is gone,
  // nothing happens.
  void check() {
    selectlvl* m = menu.get();
    if (!m) return;
    m->CheckNet();
    if (status && panel && panel->is_active())
      status->set_text("No connection found. Connect this device to a network, then try again.");
  }

 private:
  eng::Routine first_check() {
    co_await eng::seconds(first_after);
    check();
  }
};

// Made from two sine parts, a short one and a longer, higher one, so the coin sound needs no audio
// file.
eng::ClipRef coin_clip() {
  using eng::synth::Part;
  using eng::synth::Wave;
  return eng::synth::make("coin", {Part{Wave::Sine, 988, 988, 0.07f, 0.35f},
                                   Part{Wave::Sine, 1319, 1319, 0.16f, 0.35f, 0.005f, 5.f}});
}

}  // namespace

void build_online_menu(eng::World& w) {
  Frame f = frame(w, "Online-style play", "A dice match at a table of your own", false);
  coin_total(f);
  auto& menu = w.make("online menu");
  auto& sl = menu.add<selectlvl>();

  // On a wide screen: what the match is on the left, the ways on at the right.
  auto& card = f.column(ui::panel(*f.canvas, "about", ui::from_top(f.top + 340, {470, 370}), ui::tone::kPanel, 26),
                        Frame::kLeft);
  ui::picture(card, "about dice a", "dice_6", ui::at({0.5f, 1.f}, {-44, -62}, {72, 72}));
  ui::picture(card, "about dice b", "dice_3", ui::at({0.5f, 1.f}, {44, -62}, {72, 72}), {0.95f, 0.9f, 1, 1});
  ui::label(card, "about rules", "You and a computer player roll one die each. The higher roll scores; "
                                  "the first to three points wins.",
            ui::band(118, 126, 30), 23, ui::tone::kText);
  ui::label(card, "about network", "Nothing is sent over the network. The game only checks that this "
                                    "device has a connection, as online play would.",
            ui::band(258, 90, 30), 19, ui::tone::kMuted);

  auto& find = f.column(ui::button(*f.canvas, "find table", "Find a table", ui::from_top(f.top + 590, {320, 76}),
                                   ui::style(ui::tone::kGo, ui::tone::kText, 30)),
                        Frame::kRight);
  on_click(find, sl, [](selectlvl& s) { s.onlinera(); });
  auto& home = f.column(ui::button(*f.canvas, "online home", "Back to the menu", ui::from_top(f.top + 682, {320, 64}),
                                   ui::style(ui::tone::kQuiet, ui::tone::kText, 24)),
                        Frame::kRight);
  on_click(home, sl, [](selectlvl& s) { s.homera(); });
  f.arrange();

  // The connection check over the screen until a connection is found.
  auto& check_panel = ui::panel(*f.overlay, "check net panel", ui::fill(), {0.05f, 0.06f, 0.1f, 0.97f}, 0);
  auto& check_card = ui::panel(check_panel, "check net card", ui::at({0.5f, 0.5f}, {0, 20}, {460, 360}),
                               ui::tone::kPanel, 26);
  ui::label(check_card, "check net hint", "Checking the connection", ui::band(34, 44, 20), 26, ui::tone::kText, true);
  auto& status = ui::label(check_card, "check net status", "Online-style play needs a network connection.",
                           ui::band(92, 96, 30), 22, ui::tone::kMuted);
  auto& gate = menu.add<ConnectionGate>();
  gate.menu = &sl;
  gate.panel = &check_panel;
  gate.status = &status;
  auto& retry = ui::button(check_card, "check again", "Try again", ui::card_button(0, 2),
                           ui::style(ui::tone::kGo, ui::tone::kText));
  on_click(retry, gate, [](ConnectionGate& g) { g.check(); });
  auto& leave = ui::button(check_card, "check home", "Menu", ui::card_button(1, 2),
                           ui::style(ui::tone::kQuiet, ui::tone::kText));
  on_click(leave, sl, [](selectlvl& s) { s.homera(); });
  auto& net_text = ui::panel(*f.overlay, "no internet text", ui::at({0.5f, 0.f}, {0, 140}, {380, 54}),
                             ui::tone::kStop, 27);
  ui::label(net_text, "no internet text label", "No internet connection", ui::fill(), 22, ui::tone::kText, true);
  net_text.set_active(false);

  auto& net = ui::dialog(*f.overlay, "no internet", "No connection",
                         "Online-style play needs a network connection. Connect and try again.", 320);
  net.add<closes_on_back>();
  auto& ok = ui::button(ui::card_of(net), "no-internet-ok", "OK", ui::card_button(0, 1));
  eng::Ref<eng::Node> net_ref(net);
  ok.clicked.add([net_ref] {
    if (eng::Node* n = net_ref.get()) n->set_active(false);
  });
  sl.loadingPanl = f.nav->loading;
  sl.chknetcon = &net;
  sl.checkNetPanel = &check_panel;
  sl.checkNetConnectionTextShow = &net_text;
}

void build_table(eng::World& w) {
  Frame f = frame(w, "Your table", "Computer players take the free seats");
  coin_total(f);
  // On a wide screen: the seats on the left, the table's state and the start at the right.
  f.column(seat_card(*f.canvas, "seat 1", ui::from_top(f.top + 220, {440, 96}), kBlue, "Seat 1: you", "Blue, ready"),
           Frame::kLeft);
  auto& s2 = f.column(seat_card(*f.canvas, "seat 2", ui::from_top(f.top + 330, {440, 96}), kRed, "Seat 2: computer",
                                "Waiting for a computer player"),
                      Frame::kLeft);
  auto& lobby = w.make("lobby").add<TableLobby>();
  lobby.seat2 = s2.find_descendant("seat 2 status")->find<eng::UiLabel>();
  auto& spinner =
      f.column(ui::picture(*f.canvas, "spinner", "dice_5", ui::from_top(f.top + 470, {70, 70})), Frame::kRight);
  lobby.spinner = &spinner;
  lobby.status = &f.column(ui::label(*f.canvas, "table status", "Setting up the table",
                                     ui::from_top(f.top + 540, {500, 34}), 22, ui::tone::kText, true),
                           Frame::kRight);
  lobby.start =
      &f.column(go_button(f, *f.canvas, "start match", "Start the match", ui::from_top(f.top + 640, {320, 76}),
                          scene::kOnline, ui::style(ui::tone::kGo, ui::tone::kText, 30)),
                Frame::kRight);
  f.arrange();
}

void build_online_match(eng::World& w) {
  Frame f = frame(w, "Dice match", "First to three points wins");
  coin_total(f);

  auto& match = w.make("match").add<DiceMatch>();
  match.nav = f.nav;
  match.back = w.find("back");

  // The play panel: both seats, their dice and scores, the roll button.
  auto& play = ui::group(*f.canvas, "play panel", ui::fill());
  match.play_panel = &play;
  const char* who[2] = {"You", "Computer"};
  eng::Rgba chip[2] = {kBlue, kRed};
  for (int k = 0; k < 2; ++k) {
    float dx = k ? 120.f : -120.f;
    std::string side = k ? "cpu" : "my";
    auto& card = f.column(
        ui::panel(play, side + " seat", ui::from_top(f.top + 330, {220, 330}, dx), ui::tone::kPanel, 24), Frame::kLeft);
    ui::panel(card, side + " chip", ui::at({0.5f, 1.f}, {0, -44}, {44, 44}), chip[k], 22);
    ui::label(card, side + " name", who[k], ui::band(74, 34, 10), 26, ui::tone::kText, true);
    auto& dice = ui::picture(card, side + " dice", "dice_1", ui::at({0.5f, 0.5f}, {0, -10}, {110, 110}));
    auto& score = ui::label(card, side + " score", "0", ui::at({0.5f, 0.f}, {0, 46}, {120, 56}), 46, chip[k], true);
    (k ? match.cpu_dice : match.my_dice) = dice.find<eng::UiPicture>();
    (k ? match.cpu_score : match.my_score) = &score;
  }
  // On a wide screen the seats on the left, the state of the match and the roll at the right.
  match.status = &f.column(
      ui::label(play, "match status", "Roll the dice", ui::from_top(f.top + 530, {460, 34}), 24, ui::tone::kText, true),
      Frame::kRight);
  auto& roll = f.column(ui::button(play, "roll", "Roll", ui::from_top(f.top + 625, {260, 84}),
                                   ui::style(ui::tone::kAccent, ui::tone::kDarkText, 36)),
                        Frame::kRight);
  match.roll = &roll;
  on_click(roll, match, [](DiceMatch& m) { m.Roll(); });

  // The result, shown when the match is over: the cup, who won, the final score, the ways on.
  auto& result = ui::group(*f.canvas, "result panel", ui::fill());
  match.result_panel = &result;
  // The coin reward lies between the score and the buttons: it flies up into the cup over texts
  // only, never across a control. On a wide screen the card is wide: the cup and the texts on
  // its right half, where the roll was (a press meant for the roll finds no button there),
  // the buttons one above the other on its left.
  constexpr float kCardTop = 145, kRewardY = 267, kSideX = 220, kSideW = 420;
  const float card_h = f.wide ? 310 : 450, tx = f.wide ? kSideX : 0;
  auto text_band = [&](float y, float h) {
    return f.wide ? ui::at({0.5f, 1.f}, {tx, -y - h * 0.5f}, {kSideW, h}) : ui::band(y, h, 20);
  };
  auto& card = f.column(ui::panel(result, "result card",
                                  ui::from_top(f.top + kCardTop + card_h * 0.5f, {f.wide ? 900.f : 460.f, card_h}),
                                  ui::tone::kPanel, 26),
                        Frame::kMiddle);
  auto& cup = ui::picture(card, "result cup", "cup", ui::at({0.5f, 1.f}, {tx, -80}, {110, 110}));
  auto& txt = ui::label(card, "result text", "Match over", text_band(140, 56), 44, ui::tone::kText, true);
  match.result = &txt;
  match.final_score = &ui::label(card, "final score", "", text_band(200, 34), 23, ui::tone::kMuted);
  // The coins won: filled, then hidden by the result screen; it shares the score's band.
  auto& won = ui::label(card, "coins won", "0", text_band(200, 34), 24, ui::tone::kAccent, true);
  auto& ow = result.add<onwinr>();
  ow.txt1 = &txt;
  ow.coinswintxt = &won;
  ow.loadingPanl = f.nav->loading;
  auto side_button = [&](float y, float h) { return ui::at({0.5f, 1.f}, {-kSideX, -y}, {340, h}); };
  auto& again = ui::button(card, "new table", "New table",
                           f.wide ? side_button(78, 64) : ui::at({0.5f, 0.f}, {-104, 118}, {190, 64}),
                           ui::style(ui::tone::kGo, ui::tone::kText, 24));
  on_click(again, ow, [](onwinr& o) { o.Reloadrafek(); });
  auto& rematch = ui::button(card, "rematch", "Rematch",
                             f.wide ? side_button(158, 64) : ui::at({0.5f, 0.f}, {104, 118}, {190, 64}),
                             ui::style(ui::tone::kAccent, ui::tone::kDarkText, 24));
  on_click(rematch, ow, [](onwinr& o) { o.Reloadra(); });
  auto& home = ui::button(card, "result home", "Home",
                          f.wide ? side_button(236, 56) : ui::at({0.5f, 0.f}, {0, 44}, {396, 56}),
                          ui::style(ui::tone::kQuiet, ui::tone::kText, 24));
  on_click(home, ow, [](onwinr& o) { o.homera(); });

  // The coin reward: eight coins in a row on the card that then fly into the cup. Coins
  // won are not counted anywhere, so they go to the cup, not to the coin total.
  auto& reward =
      f.column(ui::group(result, "coin reward", ui::from_top(f.top + kCardTop + kRewardY, {320, 40}, tx)), Frame::kMiddle);
  for (int k = 0; k < showcoin::kCoins; ++k) {
    auto& c = ui::picture(reward, "coin " + std::to_string(k + 1), "coin",
                          ui::at({0.5f, 0.5f}, {(k - 3.5f) * 38.f, 0}, {34, 34}));
    c.set_active(false);
  }
  reward.add<eng::SoundSource>().set_clip(coin_clip());
  auto& sc = reward.add<showcoin>();
  sc.playpanl = &play;
  sc.middlepoint = &cup;
  reward.set_active(false);
  ow.f = &reward;
  result.set_active(false);
  f.arrange();

  // Back after a pause on the result: a new match is set up.
  auto& lost = ui::dialog(*f.overlay, "table closed", "Welcome back",
                          "The table was cleared while you were away. A new match is being set up.", 300);
  auto& watch = w.make("pause watch").add<onpaz>();
  watch.playpanl = &play;
  watch.servrconlose = &lost;
}

}  // namespace ludo::screens
