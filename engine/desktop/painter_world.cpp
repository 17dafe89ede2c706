/*
 * Draws the world layer: sprites, sparks and trails, projected to pixels by world_px. Shapes with
 * non-finite coordinates are dropped before they reach the renderer. A sprite normally draws a
 * cached texture of the whole picture, but one much larger than the view goes to draw_window,
 * which rasterises just the visible part and caches that. Sparks and trails share one soft texture
 * each and take their colour from the vertices.
 */
#include "painter_impl.hpp"

#include <cstdio>

namespace eng {

void Painter::Impl::draw_sprite(const DrawList::Sprite& s) {
  Vec2 h = s.size * 0.5f;
  // Top left, top right, bottom right, bottom left in the sprite's own frame. The code below
  // relies on this order: c[0] to c[1] is the width and c[0] to c[3] the height, even when the
  // sprite is turned.
  Vec3 local[4] = {{-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {-h.x, -h.y, 0}};
  Vec2 c[4];
  for (int i = 0; i < 4; ++i) {
    c[i] = world_px(Vec3(s.world * Vec4(local[i], 1)));
    if (!finite(c[i])) return;
  }
  if (off_view(c, 4) || s.colour.a <= 0) return;
  float w = glm::length(c[1] - c[0]), hh = glm::length(c[3] - c[0]);
  // Both sides must be tiny for a sprite to be skipped, so a long thin one is still drawn.
  if (w < 0.25f && hh < 0.25f) return;
  // Texture sizes are capped, so a sprite this large would look blurred. In a 1000 x 500 view the
  // switch comes above 2,000,000 square pixels, for example at 2000 x 1001.
  if (w * hh > 4.f * static_cast<float>(view.w) * static_cast<float>(view.h)) return draw_window(s.image, c, s.colour);
  if (Tex* t = picture_texture(s.image, std::min(w, 4096.f), std::min(hh, 4096.f)))
    quad(t->t, c, {0, 0}, {1, 1}, sdl(s.colour), t);
}

// The visible part of a picture whose corners are c (as for quad), drawn pixel for pixel.
void Painter::Impl::draw_window(const std::string& name, const Vec2 c[4], Rgba tint) {
  Vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
  Vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
  // The pixel box around the corners, rounded outwards and cut to the view. It can cover ground
  // outside a turned picture, which rasterise_window leaves clear.
  int x0 = std::max(view.x, static_cast<int>(std::floor(lo.x))), y0 = std::max(view.y, static_cast<int>(std::floor(lo.y)));
  int x1 = std::min(view.x + view.w, static_cast<int>(std::ceil(hi.x)));
  int y1 = std::min(view.y + view.h, static_cast<int>(std::ceil(hi.y)));
  if (x1 <= x0 || y1 <= y0 || x1 - x0 > kMaxTexture || y1 - y0 > kMaxTexture) return;
  // The key holds the exact corners as well as the visible area, so a still picture is reused,
  // while any movement rasterises a new entry and leaves the old one to age out in evict.
  WindowKey key{name, {c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y}, {x0, y0, x1 - x0, y1 - y0}};
  auto it = windows.find(key);
  if (it == windows.end()) it = windows.emplace(std::move(key), rasterise_window(name, c, {x0, y0, x1 - x0, y1 - y0})).first;
  Window& win = it->second;
  win.tex.used = frame;
  SDL_Color col = sdl(tint);
  if (!win.uniform) {
    if (!win.tex.t) return;
    // Blending is skipped only if both the picture and the tint are fully opaque; the result is
    // the same with less work. It is chosen on each draw because the tint can change while the
    // texture is reused.
    SDL_SetTextureBlendMode(win.tex.t, win.opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    rect_quad(win.tex.t, x0, y0, x1, y1, col);
    return;
  }
  // As the renderer modulates a texture: each channel times the tint.
  auto mod = [](Uint32 v, Uint8 k) { return static_cast<Uint8>((v & 255) * k / 255); };
  // A uniform window has no texture to modulate, so the tint is applied by hand: a channel of 200
  // with a tint of 128 gives 200 * 128 / 255 = 100.
  Uint8 a = mod(win.pixel >> 24, col.a);
  if (a == 0) return;
  SDL_SetRenderDrawBlendMode(r, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, mod(win.pixel >> 16, col.r), mod(win.pixel >> 8, col.g), mod(win.pixel, col.b), a);
  SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
  fill(area);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

Painter::Impl::Window Painter::Impl::rasterise_window(const std::string& name, const Vec2 c[4], SDL_Rect area) {
  Window win;
  Picture* p = &picture(name);
  if (!p->handle) p = &fallback;
  if (!p->handle) return win;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.w, area.h);
  cairo_t* cr = cairo_create(s);
  // The picture's top-left, top-right and bottom-left corners land on c[0], c[1] and c[3].
  cairo_matrix_t m;
  // Maps picture units to pixels of the area. With p->w = 100, c[0].x = -300, c[1].x = 1700 on a
  // level top edge and area.x = 0, the scale is 20 and picture x = 15 lands on pixel 0. c[2] isn't
  // needed, as the shape is taken to be a parallelogram.
  cairo_matrix_init(&m, (c[1].x - c[0].x) / p->w, (c[1].y - c[0].y) / p->w, (c[3].x - c[0].x) / p->h,
                    (c[3].y - c[0].y) / p->h, c[0].x - area.x, c[0].y - area.y);
  cairo_set_matrix(cr, &m);
  RsvgRectangle vp{0, 0, p->w, p->h};
  GError* err = nullptr;
  if (!rsvg_handle_render_document(p->handle, cr, &vp, &err))
    std::fprintf(stderr, "desktop: cannot draw picture '%s': %s\n", name.c_str(), err ? err->message : "?");
  if (err) g_error_free(err);
  cairo_destroy(cr);
  std::vector<Uint32> px = straight_alpha(s);
  win.opaque = std::all_of(px.begin(), px.end(), [](Uint32 v) { return (v >> 24) == 255; });
  // A window of a single colour, such as the inside of a large backdrop, is kept as one pixel
  // value and drawn as a filled rectangle, which saves a texture the size of the view.
  if (std::all_of(px.begin(), px.end(), [&](Uint32 v) { return v == px.front(); })) {
    win.uniform = true;
    win.pixel = px.front();
  } else {
    win.tex.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
    win.tex.w = area.w;
    win.tex.h = area.h;
    if (win.tex.t) {
      SDL_UpdateTexture(win.tex.t, nullptr, px.data(), area.w * 4);
      SDL_SetTextureBlendMode(win.tex.t, SDL_BLENDMODE_BLEND);
    }
  }
  cairo_surface_destroy(s);
  return win;
}

void Painter::Impl::draw_spark(const DrawList::Spark& s) {
  Vec2 p = world_px(s.at);
  // At least 3 pixels across, so distant sparks don't vanish. A size of 0.1 at ppu = 50 gives a
  // half side of 5.5 pixels.
  float half = std::max(1.5f, s.size * ppu * 1.1f);
  if (!finite(p) || !std::isfinite(half) || half > 4096) return;
  Vec2 c[4] = {{p.x - half, p.y - half}, {p.x + half, p.y - half}, {p.x + half, p.y + half}, {p.x - half, p.y + half}};
  if (off_view(c, 4)) return;
  quad(glow.t, c, {0, 0}, {1, 1}, sdl(s.colour), &glow);
}

void Painter::Impl::draw_trail(const DrawList::Trail& t) {
  std::size_t n = t.points.size();
  // Fewer than two points make no segment, and n - 1 is used below on an unsigned count.
  if (n < 2 || !std::isfinite(t.width)) return;
  float half = std::max(0.75f, t.width * 0.5f * ppu);
  std::vector<Vec2> p(n);
  for (std::size_t i = 0; i < n; ++i) {
    p[i] = world_px(t.points[i]);
    if (!finite(p[i])) return;
  }
  std::vector<SDL_Vertex> v;
  v.reserve(2 * n);
  Vec2 normal{0, 1};
  for (std::size_t i = 0; i < n; ++i) {
    // The direction at a point runs from the one before to the one after, which smooths the bends;
    // the two ends use their single neighbour. For points at x = 0, 10 and 20 on a level line, the
    // middle one has d = (20, 0) and normal (0, 1).
    Vec2 d = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
    float len = glm::length(d);
    // Points that coincide give no direction, so the previous normal is kept rather than dividing
    // by zero.
    if (len > 1e-3f) normal = Vec2(-d.y, d.x) / len;
    // Points without an age count as 0.
    float age = i < t.age.size() ? t.age[i] : 0.f;
    SDL_Color col = sdl(blend(t.start, t.end, clamp01f(age)));
    Vec2 a = p[i] + normal * half, b = p[i] - normal * half;
    // Each point gives two vertices, one on each edge, with v from 0 to 1 across the trail so that
    // the soft edges of the texture follow its sides.
    v.push_back({{a.x, a.y}, col, {0.5f, 0.f}});
    v.push_back({{b.x, b.y}, col, {0.5f, 1.f}});
  }
  std::vector<int> idx;
  idx.reserve(6 * (n - 1));
  for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
    // Point i owns vertices 2i and 2i + 1, so a segment is two triangles over four consecutive
    // vertices. Three points make 6 vertices and 12 indices.
    int a = 2 * i;
    idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  geometry(strip.t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace eng
