#pragma once
// The kit every board scene is built with: camera, board picture, squares and
// paths, yards, pieces with their object tree, the dice, the match manager with
// its sounds, sparkles, tally texts and look indicator, and the player panels.
// A builder makes a BoardKit, adds squares, paths, pieces and decoration, then
// calls finish(), which wires the match manager and calls the dressing hooks.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/types.hpp"
#include "eng/math.hpp"
#include "eng/node.hpp"
#include "eng/ui.hpp"
#include "eng/world.hpp"
#include "scenes/kit/palette.hpp"
#include "turn/dice.hpp"
#include "turn/ludomanager.hpp"
#include "turn/piece_base.hpp"

namespace ludo {

// What a built board scene hands to the parts that dress it: the panels, the
// extras (indicator, arrows, camera fit, themes) and the square layouts.
// The board builders fill a BoardBuild and then call the three hooks in order.

struct BoardBuild {
  eng::World* world = nullptr;
  std::string scene;              // "ludo", "ludon", ...
  BoardSet set = BoardSet::S2;
  eng::Node* camera = nullptr;    // the main camera object
  eng::Node* canvas = nullptr;    // the screen-space canvas of the board's interface
  // The screen the interface is laid out for: on a wide screen the match's parts stand
  // beside the board (ui::board_reference, a landscape size), elsewhere above and below it.
  eng::Vec2 ui_reference = eng::kUiReference;
  eng::Node* board = nullptr;     // the board picture
  eng::Node* view = nullptr;      // the sprite the camera fit reads, as wide as the view
  float board_width = 5.f;        // the view's width, world units
  eng::Node* manager = nullptr;   // the object with the match manager
  eng::Node* dice = nullptr;      // `bd`
  // Paths by colour (blue, red, green, yellow, orange, violet); empty for colours the set lacks.
  std::array<std::vector<eng::Node*>, 6> paths;
  std::vector<eng::Node*> squares;  // every distinct square object once
  std::array<std::vector<eng::Node*>, 6> pieces;  // by colour, pieces 1 to 4
};

void add_board_panels(BoardBuild& b);      // quit dialog and loading panel
void add_board_extras(BoardBuild& b);      // turn indicator, arrows, camera fit, themes, effects
void place_square_layouts(BoardBuild& b);  // the square layouts on the board's squares
void add_seats_in_play(BoardBuild& b);     // the seats of colours out of play leave at start

}  // namespace ludo

namespace ludo::kit {


// The piece class of set s and colour c, added to n.
PieceBase& add_piece_class(eng::Node& n, BoardSet s, Colour c);
// The dice controller of set s (`sbd2` on set 2).
DiceController& add_dice_class(eng::Node& n, BoardSet s);

// Sorting orders of the board's layers; the pieces draw from -15 upwards.
namespace order {
inline constexpr int kPlate = -60;
inline constexpr int kArea = -50;    // yards, home triangles, coloured fields
inline constexpr int kSquare = -40;
inline constexpr int kMark = -30;    // safe stars, start arrows, shapes on squares
inline constexpr int kPanel = -55;   // player panels beside the dice spots
inline constexpr int kTokenMark = 69;  // the shape on a look's token, over the lifted pieces
}  // namespace order

struct BoardDesign {
  std::string scene;
  BoardSet set = BoardSet::S2;
  std::vector<Colour> colours{Colour::Blue, Colour::Red, Colour::Green, Colour::Yellow};
  Colour opening = Colour::Blue;   // the dice starts on its corner
  // The board picture's width, which the camera fit makes the screen's width: wide enough
  // that the dice corners below the board and their panels stay on a 9:16 screen.
  float board_width = 5.4f;
  // The board picture's height (0: as tall as wide) and centre, and where the camera looks
  // across on a 9:16 screen.
  float picture_height = 0;
  eng::Vec2 picture_centre{0.f};
  float camera_x = 0;
  // On a wide screen the board picture fills the height under the advert strip, short of
  // leaving each side margin `wide_margin` interface units for the match's parts beside
  // `wide_beside` world units next to the picture (the dice corners).
  float wide_margin = 168;
  float wide_beside = 1.f;
  // Where the buttons stand in a row over the board (ui::board_top_row), the board fills the
  // height under that row, short of leaving `column` interface units beside it for the match's
  // parts: a column on each side, or one on the left with the board at the right.
  float column = 118;
  bool one_column = false;
  // Pieces: object scale at rest, sprite-root scale, sprite size and collider size
  // (world units at scale 1), and whether the tree has the remaining-steps label.
  float piece_scale = 0.3f;
  float root_scale = 1.5f;
  float piece_size = 0.75f;
  float collider = 1.1f;           // box edge, or twice the circle radius
  bool steps_label = false;
  // The four-colour player panels beside the dice corners; boards whose corners lie
  // elsewhere turn them off and place progress_ui, tally_ui and auto_switch themselves.
  bool player_panels = true;
  eng::Rgba background{0.13f, 0.16f, 0.22f, 1};
};

class BoardKit {
 public:
  BoardKit(eng::World& w, BoardDesign design);

  eng::World& world() const { return *w_; }
  const BoardDesign& design() const { return design_; }
  BoardBuild& build() { return b_; }
  ludomanager& manager() const { return *mgr_; }
  DiceController& dice() const { return *dice_; }

  // A plain picture at z 0 (decoration); never a child of a square.
  eng::Node& picture(const std::string& name, const std::string& image, eng::Vec2 at, eng::Vec2 size,
                     eng::Rgba tint, int order, float degrees = 0);
  // The board picture: its width is the board's width.
  eng::Node& plate(const std::string& image, eng::Rgba tint = {});

  // A square at a world position, drawn as `image` tinted `tint` (an empty image draws nothing).
  eng::Node& square(const std::string& name, eng::Vec2 at, float size, eng::Rgba tint,
                    const std::string& image = "square", float degrees = 0);
  void set_path(Colour c, std::vector<eng::Node*> path);
  const std::vector<eng::Node*>& path(Colour c) const;

  // A piece ("b1".."v4") standing at its yard position; `home_offset` is its
  // sprite root's local position at home.
  eng::Node& piece(Colour c, int index, eng::Vec2 yard, eng::Vec3 home_offset);

  // A yard: a tinted field with four wells at the pieces' spots.
  void yard(Colour c, eng::Vec2 centre, float size, const std::array<eng::Vec2, 4>& spots, float well);

  // Marks on the board: the safe star, a colour's shape.
  void safe_mark(eng::Vec2 at, float size);
  void shape_mark(Colour c, eng::Vec2 at, float size, float alpha = 0.5f);

  // Interface parts, in interface units (lower-left corner `lo`); call after dice() exists,
  // that is from a callback given to finish().
  eng::Vec2 screen_point(eng::Vec2 world) const;       // under the board's camera, in interface units
  eng::Vec2 world_point(eng::Vec2 ui) const;           // the other way round, at depth 0
  // Whether the match's parts stand beside the board (a wide screen), and the screen pixels'
  // interface units per world unit of the board's camera.
  bool wide() const;
  float ui_per_unit() const;
  // The dice corner of colour c: the set's own, or one the board's layout gives it on a wide
  // screen (the match manager takes it at start).
  eng::Vec3 corner(Colour c) const { return corners_[static_cast<std::size_t>(c)]; }
  void set_corner(Colour c, eng::Vec3 at);
  void progress_ui(Colour c, eng::Vec2 lo, float width);  // the label, and the bar where the set writes one
  void tally_ui(Colour c, eng::Vec2 lo, float step);      // c's kill score over each other colour
  void auto_switch(Colour c, eng::Vec2 lo);               // the dice's auto-roll toggle for c
  static constexpr float kAutoWidth = 52, kAutoFont = 13;  // room for "AUTO" clear of the pill's ends
  // The auto-roll switch's text size and width, and the size of the steps labels and crowd badges
  // over theirs at the interface's scale: larger where the screen shrinks the interface too far to read.
  float auto_font() const;
  float auto_width() const;
  float label_size() const;
  void look_buttons(eng::Vec2 lo);                        // look switch with `token2`, and the dice's

  // Wires the match manager, builds the dice on the opening corner, the player
  // panels and the indicator, then calls the dressing hooks in order.
  // `dressing` runs after the dice and the player panels exist, before the dressing hooks.
  void finish(const std::function<void(BoardKit&)>& dressing = {});

 private:
  void make_camera();
  void make_manager();
  void make_dice();
  void make_panels();
  void side_card(ludo::Colour c, float y, bool left);
  void card(ludo::Colour c, eng::Vec2 lo, eng::Vec2 hi, bool left, bool stacked);
  void column_parts(ludo::Colour c);
  void make_steps_mirror();
  void make_crowd_badges();

  eng::World* w_;
  BoardDesign design_;
  BoardBuild b_;
  ludomanager* mgr_ = nullptr;
  DiceController* dice_ = nullptr;
  std::array<std::vector<eng::Node*>, 6> pieces_;
  eng::Node* ui_parent_ = nullptr;  // where the match's parts go, when not on the canvas
  eng::Vec2 eye_{0.f};              // the camera's centre once fitted
  std::array<eng::Vec3, 6> corners_{};
  bool moved_corners_ = false;
};

// Builds a board scene: makes the persistent state first when the board is
// opened directly (the board then loads once more, as after the opening scene).
void add_board_scene(eng::World& w, const std::string& name, std::function<void(eng::World&)> build);

// Squares on a grid: cell (i, j) of an n x n grid of pitch `cell` centred on the origin.
eng::Vec2 grid_point(float i, float j, int n, float cell);

}  // namespace ludo::kit
