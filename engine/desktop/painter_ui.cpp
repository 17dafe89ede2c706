/*
 * Draws the flat interface layer: pictures, panels, labels and the two advert screens. Rectangles
 * arrive in interface units with y up, px_rect turns them into drawable pixels with y down, and
 * panel, filled and label work on those pixels. Panels and pictures both end in filled, which
 * handles partial fills, while label places a cached text texture. Later calls paint over earlier
 * ones, so the order within the advert screens matters.
 */
#include "painter_impl.hpp"

#include "eng/ad_card.hpp"

namespace eng {

Painter::Impl::PxRect Painter::Impl::px_rect(Vec2 mn, Vec2 mx) const {
  // The upper left corner is (mn.x, mx.y) because y flips, so x0, y0 is the top left on screen and
  // y1 - y0 comes out positive for a proper rectangle.
  Vec2 a = box.to_drawable({mn.x, mx.y}), b = box.to_drawable({mx.x, mn.y});
  return {a.x, a.y, b.x, b.y};
}

// A picture over a rectangle, cut to its fill amount.
void Painter::Impl::filled(SDL_Texture* t, PxRect p, SDL_Color col, float fill, bool from_left, const Tex* solid) {
  fill = clamp01f(fill);
  if (fill <= 0) return;
  if (fill >= 0.9999f) return rect_quad(t, p.x0, p.y0, p.x1, p.y1, col, {0, 0}, {1, 1}, solid);
  // The texture range is cut along with the rectangle, so the picture is uncovered rather than
  // squashed: a fill of 0.25 on 200 pixels draws the first 50 with u from 0 to 0.25.
  if (from_left) return rect_quad(t, p.x0, p.y0, p.x0 + (p.x1 - p.x0) * fill, p.y1, col, {0, 0}, {fill, 1});
  // Radial: clockwise from twelve o'clock, as a fan from the centre.
  Vec2 c{(p.x0 + p.x1) * 0.5f, (p.y0 + p.y1) * 0.5f};
  Vec2 half{(p.x1 - p.x0) * 0.5f, (p.y1 - p.y0) * 0.5f};
  if (half.x <= 0 || half.y <= 0) return;
  const float two_pi = 2.f * static_cast<float>(M_PI);
  float end = fill * two_pi;
  std::vector<float> angles;
  for (int k = 0; k <= 64; ++k) angles.push_back(static_cast<float>(k) / 64.f * two_pi);
  // The corners have to be among the fan's angles, or the straight edge between two neighbouring
  // points would slice them off. For a 200 x 100 rectangle corner is atan2(100, 50), about 63
  // degrees, and the others follow by symmetry at about 117, 243 and 297.
  float corner = std::atan2(half.x, half.y);  // the top-right corner, from straight up
  for (float a : {corner, static_cast<float>(M_PI) - corner, static_cast<float>(M_PI) + corner, two_pi - corner})
    angles.push_back(a);
  // Adding the end angle itself makes the cut fall exactly on the fill amount. Angles that
  // coincide only give triangles without area.
  angles.push_back(end);
  std::sort(angles.begin(), angles.end());
  std::vector<SDL_Vertex> v;
  v.push_back({{c.x, c.y}, col, {0.5f, 0.5f}});
  for (float a : angles) {
    if (a > end) break;
    Vec2 dir{std::sin(a), -std::cos(a)};  // y down
    // Distance along dir to the nearer side of the rectangle. A direction parallel to a side never
    // meets it, so that term is infinite and the other one decides: pointing right in a 200 x 100
    // rectangle gives k = 100.
    float k = std::min(std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : INFINITY,
                       std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : INFINITY);
    Vec2 q = c + dir * k;
    v.push_back({{q.x, q.y}, col, {(q.x - p.x0) / (p.x1 - p.x0), (q.y - p.y0) / (p.y1 - p.y0)}});
  }
  std::vector<int> idx;
  // Vertex 0 is the centre, and each triangle joins it to two neighbouring points on the rim.
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  if (!idx.empty())
    geometry(t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Painter::Impl::panel(PxRect p, Rgba c, float corner_px, float fill, bool from_left, float ring_px) {
  float w = p.x1 - p.x0, h = p.y1 - p.y0;
  // Written as a negated test so that NaN sizes are refused as well; the upper limits catch
  // infinite ones before they are rounded to int.
  if (!(w >= 0.5f && h >= 0.5f) || w > 4 * kMaxTexture || h > 4 * kMaxTexture || c.a <= 0) return;
  SDL_Texture* t = nullptr;
  Tex* tex = nullptr;
  // A thin outline is kept at one pixel or more, since rounding to 0 would turn it into a filled
  // panel.
  int ring = ring_px > 0 ? std::max(1, static_cast<int>(std::lround(ring_px))) : 0;
  // Square panels without an outline need no texture and go on with t null, as a plain coloured
  // rectangle.
  if (corner_px >= 0.5f || ring > 0) {
    tex = panel_texture(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)),
                        static_cast<int>(std::lround(corner_px)), ring);
    if (tex) t = tex->t;
  }
  filled(t, p, sdl(c), fill, from_left, tex);
}

void Painter::Impl::draw_picture(const DrawList::Ui& u) {
  PxRect p = px_rect(u.min, u.max);
  // Corner and ring are in interface units here, but panel expects pixels.
  if (u.image.empty()) return panel(p, u.colour, u.corner * box.scale, u.fill, u.fill_left, u.ring * box.scale);
  float w = p.x1 - p.x0, h = p.y1 - p.y0;
  if (!(w >= 0.5f && h >= 0.5f) || u.colour.a <= 0) return;
  if (Tex* t = picture_texture(u.image, std::min(w, 4096.f), std::min(h, 4096.f)))
    filled(t->t, p, sdl(u.colour), u.fill, u.fill_left, t);
}

// The rectangle is in pixels but size is in interface units and gets scaled here, so callers must
// not multiply it by box.scale themselves.
void Painter::Impl::label(PxRect p, const std::string& text, float size, bool bold, TextAlign align, Rgba c) {
  if (text.empty() || c.a <= 0 || !(size > 0) || !std::isfinite(size)) return;
  int px = static_cast<int>(std::lround(std::clamp(size * box.scale, 1.f, 512.f)));
  float w = p.x1 - p.x0;
  // Text wraps at the width of the rectangle. One narrower than the font size, or of an unusable
  // width, gives 0, with which SDL_ttf breaks only at newlines.
  int wrap = (std::isfinite(w) && w >= px && w < 8 * kMaxTexture) ? static_cast<int>(w) : 0;
  Tex* t = text_texture(text, px, bold, align, wrap);
  if (!t) return;
  float x = align == TextAlign::Left ? p.x0 : align == TextAlign::Right ? p.x1 - t->w : (p.x0 + p.x1 - t->w) * 0.5f;
  float y = (p.y0 + p.y1 - t->h) * 0.5f;
  // Whole pixel positions line texels up with pixels and keep the letters sharp. Centring an 81
  // pixel text between 100 and 300 gives 159.5, drawn at 160.
  x = std::round(x);
  y = std::round(y);
  rect_quad(t->t, x, y, x + t->w, y + t->h, sdl(c));
}

void Painter::Impl::draw_label(const DrawList::Ui& u) {
  label(px_rect(u.min, u.max), u.text, u.font_size, u.bold, u.align, u.colour);
}

void Painter::Impl::draw_banner() {
  Vec2 sc = box.screen;
  Rect2 b = banner_rect(sc);
  float s = box.scale, h = b.max.y - b.min.y;
  panel(px_rect(b.min, b.max), {0.95f, 0.95f, 0.93f, 1}, 0);
  // With y up, this two unit strip lies along the bottom edge of the banner.
  panel(px_rect(b.min, {b.max.x, b.min.y + 2}), {0.75f, 0.75f, 0.72f, 1}, 0);
  // The tag is sized from the banner's height: at 50 units it starts 10 in from the left, is 27.5
  // wide and 20 high. Its corner is multiplied by s because panel takes pixels, while the label
  // sizes are not.
  Vec2 tag_min{b.min.x + h * 0.2f, b.min.y + h * 0.3f}, tag_max{tag_min.x + h * 0.55f, b.max.y - h * 0.3f};
  panel(px_rect(tag_min, tag_max), {0.98f, 0.75f, 0.2f, 1}, 4 * s);
  label(px_rect(tag_min, tag_max), "Ad", h * 0.22f, true, TextAlign::Centre, {0.2f, 0.15f, 0.05f, 1});
  label(px_rect(b.min, b.max), "Advert", h * 0.32f, false, TextAlign::Centre, {0.35f, 0.35f, 0.38f, 1});
}

void Painter::Impl::draw_interstitial() {
  Vec2 sc = box.screen;
  // Sizes follow the shorter side of the screen, so text and corners keep their proportions in
  // portrait and landscape.
  float s = box.scale, unit = std::min(sc.x, sc.y);
  panel(px_rect({0, 0}, sc), {0, 0, 0, 0.72f}, 0);
  Rect2 card = interstitial_card_rect(sc);
  panel(px_rect(card.min, card.max), {0.98f, 0.98f, 0.97f, 1}, unit * 0.04f * s);
  Vec2 mid = (card.min + card.max) * 0.5f;
  float cw = card.max.x - card.min.x;
  Vec2 art_min{card.min.x + cw * 0.12f, mid.y - cw * 0.3f}, art_max{card.max.x - cw * 0.12f, mid.y + cw * 0.35f};
  panel(px_rect(art_min, art_max), {0.86f, 0.89f, 0.94f, 1}, unit * 0.03f * s);
  label(px_rect(art_min, art_max), "Advert", unit * 0.1f, true, TextAlign::Centre, {0.3f, 0.36f, 0.48f, 1});
  // The caption sits below the art, in a band 0.12 of unit high that starts 0.04 of unit under it.
  label(px_rect({card.min.x, art_min.y - unit * 0.16f}, {card.max.x, art_min.y - unit * 0.04f}),
        "Your message could be here", unit * 0.045f, false, TextAlign::Centre, {0.4f, 0.4f, 0.45f, 1});
  Rect2 close = interstitial_close_rect(sc);
  // A corner of half the height gives the button fully round ends.
  panel(px_rect(close.min, close.max), {0.2f, 0.22f, 0.27f, 1}, (close.max.y - close.min.y) * 0.5f * s);
  label(px_rect(close.min, close.max), "Close", unit * 0.034f, true, TextAlign::Centre, {1, 1, 1, 1});
}

}  // namespace eng
