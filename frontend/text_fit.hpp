#pragma once
// How wide a line of text draws in the game's fonts, without drawing it; lines
// broken to a width; a long line shortened in the middle to fit.
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// The width in pixels of `text` on one line at a font size of `px` (a little over, never under).
float text_width(std::string_view text, float px, bool bold = false);
// `text` broken at spaces into lines no wider than `width`; a word wider than the line
// is cut. A newline ends a line; an empty line stays as a gap.
std::vector<std::string> wrap_lines(std::string_view text, float width, float px, bool bold = false);
// `text` as it is when it fits in `width`; otherwise its start and end with "…" between,
// as much of both as fits.
std::string shorten_middle(std::string_view text, float width, float px, bool bold = false);

}  // namespace ludo
