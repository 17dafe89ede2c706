#pragma once
// Draws a DrawList with an SDL renderer: sprites from SVG pictures, the lit dice,
// trails, sparkles, the UI, and the local advert pictures.
#include <memory>
#include <string>

#include "eng/desktop/letterbox.hpp"
#include "eng/desktop/resources.hpp"
#include "eng/draw_list.hpp"

struct SDL_Renderer;

namespace eng {

class Painter {
 public:
  Painter(SDL_Renderer* renderer, std::string assets_dir, FontFiles fonts);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the whole target to black and draws the list inside the letterbox.
  // A picture name with no file below <assets>/sprites draws as a plain square.
  void paint(const DrawList& list, const Letterbox& box);
  // On the software renderer turned, tinted pictures are blended in two cheaper steps with
  // the same result; false leaves them to the renderer (to compare the two).
  void blend_turned_in_two_steps(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
