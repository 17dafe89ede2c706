#include "frontend/add_remove.hpp"

#include "common/types.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"

namespace ludo {

namespace {

// A button's label is the text on its second child.
eng::UiLabel* label_of(const eng::Ref<eng::Node>& button) {
  eng::Node* b = button.get();
  if (!b || b->child_count() < 2) return nullptr;
  return b->child(1)->find<eng::UiLabel>();
}

}  // namespace

std::string flipped_label(const std::string& label) { return label == "-" ? "+" : "-"; }

void addremoveplayer::write(const eng::Ref<eng::Node>& button, const char* text) {
  if (eng::UiLabel* l = label_of(button)) l->set_text(text);
  else world().log().line("add/remove panel: a button without its label");
}

void addremoveplayer::started() {
  auto players = [&] { return world().settings().get(key::kPlayers); };
  if (plays) {
    // Every button of the board by its rule: "-" plays, "+" a free seat; none for a count without a match.
    const eng::Ref<eng::Node>* by_colour[6] = {&bbtn, &rbtn, &gbtn, &ybtn, &obtn, &vbtn};
    for (int c = 0; c < 6; ++c)
      if (*by_colour[c])
        if (auto in = plays(c, players())) write(*by_colour[c], *in ? "-" : "+");
    return;
  }
  // Yellow, green, red, blue.
  if (players() == 2) {
    write(ybtn, "+"), write(gbtn, "+"), write(rbtn, "-"), write(bbtn, "-");
  } else if (players() == 3) {
    write(ybtn, "+"), write(gbtn, "-"), write(rbtn, "-"), write(bbtn, "-");
  } else if (players() == 4) {
    write(ybtn, "-"), write(gbtn, "-"), write(rbtn, "-"), write(bbtn, "-");
  }
}

void addremoveplayer::flip(const eng::Ref<eng::Node>& button) {
  if (eng::UiLabel* l = label_of(button)) l->set_text(flipped_label(l->text()));
}

}  // namespace ludo
