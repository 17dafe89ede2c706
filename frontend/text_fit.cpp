#include "frontend/text_fit.hpp"

#include <array>
#include <utility>

namespace ludo {

namespace {

// Advances of the printable ASCII letters, per 1000 of the font size, regular and bold.
constexpr std::array<short, 95> kRegular{
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337, 636, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632, 575, 775,
    752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390,
    337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};
constexpr std::array<short, 95> kBold{
    348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365, 696, 696, 696, 696,
    696, 696, 696, 696, 696, 696, 400, 400, 838, 838, 838, 580, 1000, 774, 762, 734, 830, 683, 683, 821,
    837, 372, 372, 775, 637, 995, 837, 850, 733, 850, 770, 720, 682, 812, 774, 1103, 771, 724, 725, 457,
    365, 457, 838, 500, 500, 675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665, 343, 1042, 712, 687,
    716, 716, 493, 595, 478, 712, 652, 924, 645, 652, 582, 712, 365, 712, 838};
constexpr float kWide = 1000;      // a letter outside ASCII: as wide as the widest
constexpr float kSlack = 1.04f;    // rounding of each glyph to whole pixels
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// The length of the UTF-8 letter that starts with byte b (1 for a stray byte).
std::size_t letter_length(unsigned char b) {
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

// Splits text into whole letters.
std::vector<std::string_view> letters(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = std::min(letter_length(static_cast<unsigned char>(s[i])), s.size() - i);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

float text_width(std::string_view text, float px, bool bold) {
  const auto& table = bold ? kBold : kRegular;
  float units = 0;
  for (std::string_view l : letters(text)) {
    unsigned char c = static_cast<unsigned char>(l[0]);
    units += l.size() == 1 && c >= 32 && c < 127 ? table[c - 32] : kWide;
  }
  return units / 1000.f * px * kSlack;
}

std::vector<std::string> wrap_lines(std::string_view text, float width, float px, bool bold) {
  std::vector<std::string> out;
  auto fits = [&](std::string_view s) { return text_width(s, px, bold) <= width; };
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string line;
    std::size_t i = 0;
    bool any = false;
    while (i < para.size()) {
      std::size_t j = para.find(' ', i);
      std::string_view word = para.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
      i = j == std::string_view::npos ? para.size() : j + 1;
      if (word.empty()) continue;
      std::string next = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (fits(next)) {
        line = std::move(next);
        continue;
      }
      if (!line.empty()) out.push_back(std::exchange(line, {}));
      // A word wider than the line is cut, letter by letter.
      std::string piece;
      for (std::string_view l : letters(word)) {
        if (!piece.empty() && !fits(piece + std::string(l))) out.push_back(std::exchange(piece, {}));
        piece += l;
      }
      line = std::move(piece);
      any = true;
    }
    if (!line.empty() || !any) out.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

std::string shorten_middle(std::string_view text, float width, float px, bool bold) {
  if (text_width(text, px, bold) <= width) return std::string(text);
  auto ls = letters(text);
  // Keep as many letters of the end as of the start, the end first when the count is odd.
  std::size_t keep = ls.size();
  while (keep > 0) {
    --keep;
    std::size_t tail = (keep + 1) / 2, head = keep - tail;
    std::string s;
    for (std::size_t k = 0; k < head; ++k) s += ls[k];
    s += kEllipsis;
    for (std::size_t k = ls.size() - tail; k < ls.size(); ++k) s += ls[k];
    if (text_width(s, px, bold) <= width) return s;
  }
  return kEllipsis;
}

}  // namespace ludo
