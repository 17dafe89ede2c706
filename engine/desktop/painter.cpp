/*
 * Draws one frame's draw list with SDL: world items in depth order, then the UI, then the advert
 * overlays. Pictures are SVGs rasterised with librsvg and cairo, text comes from SDL_ttf, and the
 * textures are cached with the frame they were last used in, so that stale ones can be dropped.
 * The frame's entry point stores the list, letterbox, view and scale, and the drawing methods read
 * them from there. While the leading world items stay unchanged they come from one kept texture.
 * The steps share one renderer, so each has to leave its target, clip and blend mode as the next
 * expects.
 */
#include "eng/desktop/painter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "eng/ad_card.hpp"
#include "eng/view.hpp"

namespace eng {

namespace {

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxTexture = 4096;
constexpr std::uint64_t kKeepFrames = 300;  // unused textures go after this many frames
constexpr std::size_t kDiceShots = 4;       // dice pictures kept, more while one frame draws more dice

// Drawn in place of a picture that cannot be found: a plain rounded square, white
// in the middle so a tint shows as it is.
constexpr const char* kFallbackSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<rect x="2" y="2" width="60" height="60" rx="12" fill="#ffffff" stroke="#c8c8c8" stroke-width="3"/></svg>)";

float clamp01f(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(clamp01f(v) * 255.f)); }
SDL_Color sdl(Colour c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }
Colour mix(Colour a, Colour b, float t) {
  t = clamp01f(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Colour shaded(Colour c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Picture names are plain relative paths below the sprites folder.
bool safe_name(const std::string& n) {
  // A refused name is not opened at all and is drawn as the fallback: "a/../b" fails for its dots,
  // while "a/b-1" passes.
  if (n.empty() || n.size() > 200 || n.front() == '/' || n.find("..") != std::string::npos) return false;
  for (unsigned char c : n)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '/')) return false;
  return true;
}

// Sizes pictures are rasterised at: half-octave steps, so a texture is never more than
// about 1.4 times the size it is drawn at.
int size_step(float need) {
  // A need of 100 climbs through about 16, 22.6, 32, 45.3, 64 and 90.5 and stops at 128. Few
  // distinct sizes mean that a picture which grows or shrinks smoothly reuses its textures instead
  // of being rasterised every frame.
  float s = 16.f;
  while (s < need && s < kMaxTexture) s *= 1.41421356f;
  return std::min(static_cast<int>(std::ceil(s)), kMaxTexture);
}

// A texture, its size and the frame it was last used in. It has no destructor: the holder must
// call free_tex, and a plain copy shares the same handle.
struct Tex {
  SDL_Texture* t = nullptr;
  int w = 0, h = 0;
  std::uint64_t used = 0;
};

void free_tex(Tex& t) {
  if (t.t) SDL_DestroyTexture(t.t);
  t.t = nullptr;
}

// Cairo keeps premultiplied pixels; SDL blends straight alpha. Fully clear pixels take
// the colour of a neighbour so linear filtering does not pull dark fringes in.
std::vector<Uint32> straight_alpha(cairo_surface_t* s) {
  // Cairo may hold drawing back until it is flushed, and the pixels are read straight from its
  // memory below.
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<Uint32> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      Uint32 p = row[x], a = p >> 24;
      if (a == 0) { out[y * w + x] = 0; continue; }
      // Divides the alpha out again, with rounding: at alpha 128 a stored 64 gives (64 * 255 + 64)
      // / 128 = 128. The cap keeps a channel larger than its alpha from spilling into the next
      // one.
      auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      out[y * w + x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
  }
  // Neighbours are read from out and results written to bled, so colour spreads by exactly one
  // pixel and does not depend on the order of the scan.
  std::vector<Uint32> bled = out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (out[y * w + x] >> 24) continue;
      Uint32 r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          Uint32 q = out[yy * w + xx];
          if (!(q >> 24)) continue;
          r += (q >> 16) & 255; g += (q >> 8) & 255; b += q & 255; ++n;
        }
      // The average of the neighbours that are not fully clear, with alpha left at 0: the pixel
      // stays invisible and matters only to the filter.
      if (n) bled[y * w + x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
    }
  return bled;
}

Tex texture_from(SDL_Renderer* r, cairo_surface_t* s) {
  Tex t;
  t.w = cairo_image_surface_get_width(s);
  t.h = cairo_image_surface_get_height(s);
  std::vector<Uint32> px = straight_alpha(s);
  t.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
  // The caches store a failed texture too, with its null handle, so it is not built again on every
  // frame that asks for it.
  if (!t.t) return t;
  SDL_UpdateTexture(t.t, nullptr, px.data(), t.w * 4);
  SDL_SetTextureBlendMode(t.t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.t, SDL_ScaleModeLinear);
  return t;
}

void rounded_rect_path(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is held to half the shorter side, so a 40 x 20 box takes at most 10 and its arcs
  // cannot overlap. Cairo joins each arc to the one before with a line, which makes the straight
  // sides.
  r = std::clamp(r, 0.0, std::min(w, h) * 0.5);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Convex hull, counter-clockwise (monotone chain).
std::vector<Vec2> hull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  // Room for two chains, since each pass below pushes a point at most once.
  std::vector<Vec2> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The way back builds the other chain. t stops its removals from reaching into the finished
  // first chain.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The last point pushed is the starting point again, so it is dropped. Points on one line leave
  // fewer than three, which paint_dice turns away.
  h.resize(k - 1);
  return h;
}

void poly_path(cairo_t* cr, const std::vector<Vec2>& p, Vec2 offset = {0, 0}) {
  cairo_new_path(cr);
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (i == 0) cairo_move_to(cr, p[i].x + offset.x, p[i].y + offset.y);
    else cairo_line_to(cr, p[i].x + offset.x, p[i].y + offset.y);
  }
  cairo_close_path(cr);
}

void set_colour(cairo_t* cr, Colour c, float alpha = 1) {
  cairo_set_source_rgba(cr, clamp01f(c.r), clamp01f(c.g), clamp01f(c.b), clamp01f(c.a * alpha));
}

// Where the pips of each value sit on a face, in units of the edge.
const std::vector<Vec2>& pip_layout(int value) {
  constexpr float g = 0.26f;
  static const std::array<std::vector<Vec2>, 7> layouts = {{
      {},
      {{0, 0}},
      {{-g, -g}, {g, g}},
      {{-g, -g}, {0, 0}, {g, g}},
      {{-g, -g}, {g, -g}, {-g, g}, {g, g}},
      {{-g, -g}, {g, -g}, {0, 0}, {-g, g}, {g, g}},
      {{-g, -g}, {-g, 0}, {-g, g}, {g, -g}, {g, 0}, {g, g}},
  }};
  // A value outside 1..6 takes the empty layout, so a face whose number was not found shows no
  // pips.
  return layouts[(value >= 1 && value <= 6) ? value : 0];
}

}  // namespace

// Owns the textures, fonts and SVG handles, but not the renderer, which must outlive it because
// the destructor still frees textures.
struct Painter::Impl {
  SDL_Renderer* r;
  std::string assets;
  std::uint64_t frame = 0;
  bool ttf = false;

  struct Picture {
    RsvgHandle* handle = nullptr;  // null: missing, drawn as the fallback
    double w = 64, h = 64;
    std::map<int, Tex> sizes;  // by the long side in pixels
  };
  std::unordered_map<std::string, Picture> pictures;
  Picture fallback;

  std::map<std::tuple<int, int, int>, Tex> panels;  // w, h, corner
  std::map<std::tuple<int, bool>, TTF_Font*> fonts;
  // Sizes that would not open, so the file is tried and the error printed once instead of for each
  // new text.
  std::set<std::tuple<int, bool>> font_failed;
  std::map<std::tuple<std::string, int, bool, int, int>, Tex> texts;  // white letters, tinted when drawn; by text, size, bold, align, wrap
  Tex glow, strip;

  // A picture far larger than the view (a backdrop, a tint over the board) is rasterised
  // only where it is visible, at the view's resolution, and kept while it stays put. A
  // window that comes out as one colour is drawn as a filled rectangle.
  struct WindowKey {
    std::string image;
    // Compared exactly, so a picture that moves by a fraction of a pixel is rasterised anew and
    // its old window waits for evict.
    std::array<float, 8> corners;
    SDL_Rect area;
    bool operator<(const WindowKey& o) const {
      return std::tie(image, corners, area.x, area.y, area.w, area.h) <
             std::tie(o.image, o.corners, o.area.x, o.area.y, o.area.w, o.area.h);
    }
  };
  struct Window {
    Tex tex;
    bool opaque = false;  // every pixel fully covered: an opaque tint needs no blending
    bool uniform = false;
    Uint32 pixel = 0;  // straight ARGB, when uniform
  };
  std::map<WindowKey, Window> windows;

  // The dice picture of each matrix (and camera, letterbox and colours) lately drawn: a
  // dice at rest is painted once, not every frame.
  using DiceKey = std::array<float, 35>;
  struct DiceShot {
    DiceKey key{};
    Tex tex;  // streaming, at least w x h
    Vec2 origin{0, 0};
    // The part of the texture in use, which can be smaller than the texture when an earlier
    // picture needed more room.
    int w = 0, h = 0;
    bool drawn = false;  // false: the dice is off the view or cannot be drawn
  };
  std::vector<DiceShot> dice_shots;

  // The software renderer (offscreen drawing) stretches a texture through two scratch
  // surfaces on every draw; an unstretched copy is a plain blend. So there each texture
  // drawn upright at another size is drawn from a copy stretched once to that size.
  bool software = false;
  // The handle in the key does not keep the source alive. Copies must go no later than their
  // source, or a new texture at the same address would be drawn with the old picture.
  std::map<std::tuple<SDL_Texture*, int, int>, Tex> stretched;  // by source, width, height

  // The kept layer: the frame's first world items, drawn over the background into a
  // texture the size of the target, while they stay as they are. Most frames only move
  // what lies on top (pieces, sparkles), so they start from a copy of it.
  struct ItemKey {
    int kind = -1;  // -1: changes every frame (trails, sparkles)
    std::string image;
    // Sixteen matrix values, then six more for a sprite or nine for a dice; unused places stay 0
    // so that they compare equal.
    std::array<float, 26> v{};
    bool operator==(const ItemKey& o) const { return kind >= 0 && kind == o.kind && image == o.image && v == o.v; }
  };
  using FrameKey = std::array<float, 18>;  // what places every item: screen, camera, letterbox, view, background
  bool targets = false;  // the renderer draws into textures
  Tex kept;
  // How many leading items of the draw order the layer holds, 0 when it must not be used.
  // kept_made is the frame it was made in.
  std::size_t kept_items = 0;
  std::uint64_t kept_made = 0;
  std::vector<ItemKey> last_items;
  FrameKey last_frame{};

  // The frame being drawn.
  const DrawList* list = nullptr;
  Letterbox box;
  // The picture area in whole drawable pixels, also used as the clip rectangle.
  SDL_Rect view{0, 0, 0, 0};
  float ppu = 1;  // drawable pixels per world unit

  Impl(SDL_Renderer* renderer, std::string dir) : r(renderer), assets(std::move(dir)) {
    // Without SDL_ttf the painter still works: font then returns null and labels are left out.
    ttf = TTF_Init() == 0;
    if (!ttf) std::fprintf(stderr, "desktop: no text: %s\n", TTF_GetError());
    fallback.handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(kFallbackSvg),
                                                std::char_traits<char>::length(kFallbackSvg), nullptr);
    measure(fallback);
    glow = make_glow();
    strip = make_strip();
    // If the query fails, both flags stay false and drawing does without stretched copies and the
    // kept layer.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0) {
      software = info.flags & SDL_RENDERER_SOFTWARE;
      targets = info.flags & SDL_RENDERER_TARGETTEXTURE;
    }
  }

  ~Impl() {
    free_tex(kept);
    for (auto& [k, t] : stretched) free_tex(t);
    for (auto& [n, p] : pictures) drop(p);
    drop(fallback);
    for (auto& [k, t] : panels) free_tex(t);
    for (auto& [k, t] : texts) free_tex(t);
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    free_tex(glow);
    free_tex(strip);
    for (auto& [k, w] : windows) free_tex(w.tex);
    for (DiceShot& d : dice_shots) free_tex(d.tex);
    // Comes after the fonts are closed, because they need SDL_ttf still running.
    if (ttf) TTF_Quit();
  }

  static void drop(Picture& p) {
    for (auto& [k, t] : p.sizes) free_tex(t);
    p.sizes.clear();
    if (p.handle) g_object_unref(p.handle);
    p.handle = nullptr;
  }

  // Prefers the size in pixels. An SVG sized in percentages has none, so its viewBox is used, and
  // with neither the default 64 x 64 stays. Sizes of 0 are passed over because later code divides
  // by them.
  static void measure(Picture& p) {
    if (!p.handle) return;
    gdouble w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(p.handle, &w, &h) && w > 0 && h > 0) {
      p.w = w;
      p.h = h;
      return;
    }
    gboolean has_vb = false;
    RsvgRectangle vb{};
    rsvg_handle_get_intrinsic_dimensions(p.handle, nullptr, nullptr, nullptr, nullptr, &has_vb, &vb);
    if (has_vb && vb.width > 0 && vb.height > 0) {
      p.w = vb.width;
      p.h = vb.height;
    }
  }

  // ---- textures -------------------------------------------------------------

  Picture& picture(const std::string& name) {
    auto it = pictures.find(name);
    if (it != pictures.end()) return it->second;
    // The entry is made before the file is read, so a missing picture is remembered as well, and
    // is looked for and reported once. References into the map stay valid when other pictures are
    // added.
    Picture& p = pictures[name];
    if (safe_name(name)) {
      std::string path = assets + "/sprites/" + name + ".svg";
      GError* err = nullptr;
      p.handle = rsvg_handle_new_from_file(path.c_str(), &err);
      if (err) g_error_free(err);
    }
    if (!p.handle && !name.empty())
      std::fprintf(stderr, "desktop: no picture '%s'; drawing a plain square\n", name.c_str());
    measure(p);
    return p;
  }

  // The picture rasterised for drawing at about w x h pixels.
  Tex* picture_texture(const std::string& name, float w, float h) {
    Picture* p = &picture(name);
    if (!p->handle) p = &fallback;
    if (!p->handle) return nullptr;
    // Takes the larger of the two scales, so there is enough detail both ways. A 64 x 32 picture
    // drawn at 100 x 100 has k = 3.125 and needs 200 on its long side; the step is 256 and the
    // texture 256 x 128.
    float k = std::max(w / static_cast<float>(p->w), h / static_cast<float>(p->h));
    int step = size_step(k * static_cast<float>(std::max(p->w, p->h)));
    auto it = p->sizes.find(step);
    if (it == p->sizes.end()) {
      double long_side = std::max(p->w, p->h);
      int tw = std::max(1, static_cast<int>(std::lround(p->w / long_side * step)));
      int th = std::max(1, static_cast<int>(std::lround(p->h / long_side * step)));
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
      cairo_t* cr = cairo_create(s);
      RsvgRectangle vp{0, 0, static_cast<double>(tw), static_cast<double>(th)};
      GError* err = nullptr;
      // After a failure the surface is kept with whatever was drawn on it, so the message appears
      // once per size, not once per frame.
      if (!rsvg_handle_render_document(p->handle, cr, &vp, &err)) {
        std::fprintf(stderr, "desktop: cannot draw picture '%s': %s\n", name.c_str(), err ? err->message : "?");
      }
      if (err) g_error_free(err);
      cairo_destroy(cr);
      it = p->sizes.emplace(step, texture_from(r, s)).first;
      cairo_surface_destroy(s);
    }
    it->second.used = frame;
    return it->second.t ? &it->second : nullptr;
  }

  Tex* panel_texture(int w, int h, int corner) {
    // Clamped before the key is made, so oversized panels share an entry and are stretched when
    // drawn. The texture is white and tinted on drawing, so one serves panels of any colour.
    w = std::clamp(w, 1, kMaxTexture);
    h = std::clamp(h, 1, kMaxTexture);
    corner = std::clamp(corner, 0, std::min(w, h) / 2);
    auto key = std::make_tuple(w, h, corner);
    auto it = panels.find(key);
    if (it == panels.end()) {
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t* cr = cairo_create(s);
      rounded_rect_path(cr, 0, 0, w, h, corner);
      cairo_set_source_rgba(cr, 1, 1, 1, 1);
      cairo_fill(cr);
      cairo_destroy(cr);
      it = panels.emplace(key, texture_from(r, s)).first;
      cairo_surface_destroy(s);
    }
    it->second.used = frame;
    return it->second.t ? &it->second : nullptr;
  }

  // A w x h texture painted with one cairo pattern, which it then frees.
  Tex pattern_texture(int w, int h, cairo_pattern_t* g) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_destroy(cr);
    Tex t = texture_from(r, s);
    cairo_surface_destroy(s);
    return t;
  }

  // Solid out to 0.3 of the radius, a quick drop to 0.45 at 0.42, then a slow fade: a bright core
  // with a halo. It reaches 0 at the rim, so the square it is drawn on does not show.
  Tex make_glow() {
    const int n = 64;
    cairo_pattern_t* g = cairo_pattern_create_radial(n / 2.0, n / 2.0, 0, n / 2.0, n / 2.0, n / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.42, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0);
    return pattern_texture(n, n, g);
  }

  // Across a trail: solid in the middle, soft at both edges.
  Tex make_strip() {
    // The pattern changes only across the trail, so a few pixels along it are enough.
    const int w = 4, h = 32;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.25, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.75, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0);
    return pattern_texture(w, h, g);
  }

  TTF_Font* font(int px, bool bold) {
    // Each size and weight is a font object of its own. Fonts stay open until the painter ends, as
    // evict leaves them alone.
    auto key = std::make_tuple(px, bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    if (!ttf || font_failed.count(key)) return nullptr;
    TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, px);
    if (!f) {
      font_failed.insert(key);
      std::fprintf(stderr, "desktop: no font at %d px: %s\n", px, TTF_GetError());
      return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts[key] = f;
    return f;
  }

  Tex* text_texture(const std::string& text, int px, bool bold, TextAlign align, int wrap) {
    auto key = std::make_tuple(text, px, bold, static_cast<int>(align), wrap);
    auto it = texts.find(key);
    if (it == texts.end()) {
      // Stays empty when the font or the rendering fails, and is cached like that, so a text that
      // cannot be drawn is not tried every frame.
      Tex t;
      if (TTF_Font* f = font(px, bold)) {
        // Alignment is a state of the font, which other texts share, so it is set before each
        // rendering. It lines up the rows within the block, while label places the block itself.
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap));
        if (s) {
          if (s->w <= kMaxTexture * 2 && s->h <= kMaxTexture * 2) {
            t.t = SDL_CreateTextureFromSurface(r, s);
            t.w = s->w;
            t.h = s->h;
            if (t.t) SDL_SetTextureBlendMode(t.t, SDL_BLENDMODE_BLEND);
          }
          SDL_FreeSurface(s);
        }
      }
      it = texts.emplace(std::move(key), t).first;
    }
    it->second.used = frame;
    return it->second.t ? &it->second : nullptr;
  }

  void evict() {
    // A texture last used in frame 100 passes the limit at frame 401 and goes at frame 480, the
    // next multiple of 120 at which paint calls this.
    auto old = [this](const Tex& t) { return frame - t.used > kKeepFrames; };
    // A copy goes with its source or when unused; a source is always used when its copy is.
    for (auto it = stretched.begin(); it != stretched.end();)
      if (old(it->second)) { free_tex(it->second); it = stretched.erase(it); } else ++it;
    for (auto it = texts.begin(); it != texts.end();)
      if (old(it->second)) { free_tex(it->second); it = texts.erase(it); } else ++it;
    for (auto it = panels.begin(); it != panels.end();)
      if (old(it->second)) { free_tex(it->second); it = panels.erase(it); } else ++it;
    auto trim = [&](Picture& p) {
      for (auto it = p.sizes.begin(); it != p.sizes.end();)
        if (old(it->second)) { free_tex(it->second); it = p.sizes.erase(it); } else ++it;
    };
    for (auto& [n, p] : pictures) trim(p);
    trim(fallback);
    // A window of one colour has no texture, but its stamp is set all the same, so its entry ages
    // like the others.
    for (auto it = windows.begin(); it != windows.end();)
      if (old(it->second.tex)) { free_tex(it->second.tex); it = windows.erase(it); } else ++it;
  }

  // ---- geometry -------------------------------------------------------------

  Vec2 world_px(Vec3 p) const { return box.to_drawable(to_screen(*list, p)); }

  // True only when all points lie beyond the same edge, which proves that the shape between them
  // misses the view. A shape that passes outside a corner can still give false, which costs one
  // needless draw.
  bool off_view(const Vec2* p, int n) const {
    float x0 = view.x, y0 = view.y, x1 = view.x + view.w, y1 = view.y + view.h;
    bool l = true, rr = true, t = true, b = true;
    for (int i = 0; i < n; ++i) {
      l = l && p[i].x < x0;
      rr = rr && p[i].x > x1;
      t = t && p[i].y < y0;
      b = b && p[i].y > y1;
    }
    return l || rr || t || b;
  }

  // c: the picture's top-left, top-right, bottom-right and bottom-left corners.
  // The software renderer overflows on a large turned triangle of a large texture (its
  // side squared times the texture's side past about 2^29 crashes it), so such a quad is
  // drawn as four smaller ones, with a margin of two.
  void quad(SDL_Texture* t, const Vec2 c[4], Vec2 uv0, Vec2 uv1, SDL_Color col) {
    // Upright on the software renderer: an unstretched copy.
    if (software && t && uv0 == Vec2(0, 0) && uv1 == Vec2(1, 1) && c[0].y == c[1].y && c[2].y == c[3].y &&
        c[0].x == c[3].x && c[1].x == c[2].x && c[0].x < c[1].x && c[0].y < c[3].y && upright(t, c[0], c[2], col))
      return;
    int tw = 0, th = 0;
    if (t && SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) == 0) {
      Vec2 d0 = c[2] - c[0], d1 = c[3] - c[1];
      // With a texture side of 2048 the split begins at a diagonal of about 362 pixels, since 362
      // squared times 2048 is about 2^28. Each split about quarters diag2, so the recursion ends,
      // and pieces with a diagonal of 8 pixels or less are not split further.
      float diag2 = std::max(glm::dot(d0, d0), glm::dot(d1, d1));
      if (diag2 * static_cast<float>(std::max(tw, th)) > 268435456.f && diag2 > 64.f) {
        Vec2 top = (c[0] + c[1]) * 0.5f, right = (c[1] + c[2]) * 0.5f, bottom = (c[2] + c[3]) * 0.5f,
             left = (c[3] + c[0]) * 0.5f, mid = (c[0] + c[2]) * 0.5f, um = (uv0 + uv1) * 0.5f;
        // Each piece lists its corners in the same order as c, because the texture coordinates
        // passed along are matched to them by position.
        const Vec2 q0[4] = {c[0], top, mid, left}, q1[4] = {top, c[1], right, mid}, q2[4] = {mid, right, c[2], bottom},
                   q3[4] = {left, mid, bottom, c[3]};
        quad(t, q0, uv0, um, col);
        quad(t, q1, {um.x, uv0.y}, {uv1.x, um.y}, col);
        quad(t, q2, um, uv1, col);
        quad(t, q3, {uv0.x, um.y}, {um.x, uv1.y}, col);
        return;
      }
    }
    SDL_Vertex v[4];
    Vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) v[i] = {{c[i].x, c[i].y}, col, {uv[i].x, uv[i].y}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, v, 4, idx, 6);
  }

  // Software renderer: the whole texture over the pixels from a to b (a above and left of
  // b), unstretched. False when it is left to the general path.
  bool upright(SDL_Texture* t, Vec2 a, Vec2 b, SDL_Color col) {
    // The pixels the renderer itself gives such a quad: corner and size cut to whole pixels.
    if (!(std::abs(a.x) < 1e8f && std::abs(a.y) < 1e8f && std::abs(b.x) < 1e8f && std::abs(b.y) < 1e8f)) return false;
    // The test above keeps these conversions within int, and NaN fails it too. From (10.6, 5.2) to
    // (30.4, 25.9) gives x 10, y 5, width 19 and height 20.
    SDL_Rect dst{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y)};
    // True tells the caller that the quad is dealt with, so it does not go on to the triangles.
    if (dst.w <= 0 || dst.h <= 0) return true;  // covers no pixel
    int tw = 0, th = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return false;
    SDL_Texture* src = t;
    if (tw != dst.w || th != dst.h) {
      if (dst.w > kMaxTexture || dst.h > kMaxTexture) return false;
      auto key = std::make_tuple(t, dst.w, dst.h);
      auto it = stretched.find(key);
      if (it == stretched.end()) {
        Tex copy;
        copy.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, dst.w, dst.h);
        copy.w = dst.w;
        copy.h = dst.h;
        if (!copy.t) return false;
        // The same stretch the renderer would make, once: the source as it is, no blending.
        SDL_Texture* target = SDL_GetRenderTarget(r);
        SDL_Rect clip;
        SDL_RenderGetClipRect(r, &clip);
        bool clipped = SDL_RenderIsClipEnabled(r);
        SDL_BlendMode mode;
        SDL_GetTextureBlendMode(t, &mode);
        Uint8 cr, cg, cb, ca;
        SDL_GetTextureColorMod(t, &cr, &cg, &cb);
        SDL_GetTextureAlphaMod(t, &ca);
        SDL_SetRenderTarget(r, copy.t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_SetTextureBlendMode(t, mode);
        SDL_SetTextureColorMod(t, cr, cg, cb);
        SDL_SetTextureAlphaMod(t, ca);
        SDL_SetRenderTarget(r, target);
        SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
        // The copy is later blended in place of its source, so it takes over the source's mode.
        SDL_SetTextureBlendMode(copy.t, mode);
        it = stretched.emplace(key, copy).first;
      }
      it->second.used = frame;
      src = it->second.t;
    }
    SDL_SetTextureColorMod(src, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(src, col.a);
    SDL_RenderCopy(r, src, nullptr, &dst);
    // The tint is stored in the texture, not given with the draw, so it goes back to white for the
    // next use.
    SDL_SetTextureColorMod(src, 255, 255, 255);
    SDL_SetTextureAlphaMod(src, 255);
    return true;
  }

  // An upright picture is copied rather than drawn as two triangles: the software renderer's
  // triangles skip and repeat rows of a texture drawn at its own size (seams through text).
  void rect_quad(SDL_Texture* t, float x0, float y0, float x1, float y1, SDL_Color col, Vec2 uv0 = {0, 0},
                 Vec2 uv1 = {1, 1}) {
    if (software && t && uv0 == Vec2(0, 0) && uv1 == Vec2(1, 1) && x1 > x0 && y1 > y0 &&
        upright(t, {x0, y0}, {x1, y1}, col))
      return;
    int tw = 0, th = 0;
    if (t && x1 > x0 && y1 > y0 && SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) == 0) {
      // Both ends are rounded to whole texels and the size is their difference. A fill of 0.5 on a
      // texture 101 wide copies columns 0 to 50, since lround(50.5) is 51.
      SDL_Rect src{static_cast<int>(std::lround(uv0.x * tw)), static_cast<int>(std::lround(uv0.y * th)), 0, 0};
      src.w = static_cast<int>(std::lround(uv1.x * tw)) - src.x;
      src.h = static_cast<int>(std::lround(uv1.y * th)) - src.y;
      if (src.w > 0 && src.h > 0) {
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_SetTextureColorMod(t, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t, col.a);
        SDL_RenderCopyF(r, t, &src, &dst);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
      }
      return;
    }
    // Reached mainly with no texture, when quad fills the rectangle with the plain colour; panels
    // with square corners are drawn this way.
    Vec2 c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    quad(t, c, uv0, uv1, col);
  }

  // ---- world ----------------------------------------------------------------

  void draw_sprite(const DrawList::Sprite& s) {
    Vec2 h = s.size * 0.5f;
    // World y points up, so the top corners have +h.y. The order is the one quad expects.
    Vec3 local[4] = {{-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {-h.x, -h.y, 0}};
    Vec2 c[4];
    for (int i = 0; i < 4; ++i) {
      c[i] = world_px(Vec3(s.world * Vec4(local[i], 1)));
      if (!finite(c[i])) return;
    }
    // Decided before the picture is looked up, so a sprite that cannot be seen does not cause any
    // rasterising.
    if (off_view(c, 4) || s.colour.a <= 0) return;
    float w = glm::length(c[1] - c[0]), hh = glm::length(c[3] - c[0]);
    // Both sides must be tiny: a long thin sprite is still drawn.
    if (w < 0.25f && hh < 0.25f) return;
    // More than four times the view's area means that most of the texture would lie outside. In an
    // 800 x 600 view the limit is 1,920,000 square pixels, so a 2000 x 1000 sprite is drawn as a
    // window.
    if (w * hh > 4.f * static_cast<float>(view.w) * static_cast<float>(view.h)) return draw_window(s.image, c, s.colour);
    if (Tex* t = picture_texture(s.image, std::min(w, 4096.f), std::min(hh, 4096.f)))
      quad(t->t, c, {0, 0}, {1, 1}, sdl(s.colour));
  }

  // The visible part of a picture whose corners are c (as for quad), drawn pixel for pixel.
  void draw_window(const std::string& name, const Vec2 c[4], Colour tint) {
    Vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    Vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    // Rounded outward and then cut to the view, so pixels that the picture covers only in part are
    // included.
    int x0 = std::max(view.x, static_cast<int>(std::floor(lo.x))), y0 = std::max(view.y, static_cast<int>(std::floor(lo.y)));
    int x1 = std::min(view.x + view.w, static_cast<int>(std::ceil(hi.x)));
    int y1 = std::min(view.y + view.h, static_cast<int>(std::ceil(hi.y)));
    if (x1 <= x0 || y1 <= y0 || x1 - x0 > kMaxTexture || y1 - y0 > kMaxTexture) return;
    WindowKey key{name, {c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y}, {x0, y0, x1 - x0, y1 - y0}};
    auto it = windows.find(key);
    // The rectangle is spelled out again because key is moved from in this same call.
    if (it == windows.end()) it = windows.emplace(std::move(key), rasterise_window(name, c, {x0, y0, x1 - x0, y1 - y0})).first;
    Window& win = it->second;
    win.tex.used = frame;
    SDL_Color col = sdl(tint);
    if (!win.uniform) {
      if (!win.tex.t) return;
      // Blending can be left out only while picture and tint are both fully opaque. The tint is
      // not part of the key, so the mode is chosen anew on each draw.
      SDL_SetTextureBlendMode(win.tex.t, win.opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      rect_quad(win.tex.t, x0, y0, x1, y1, col);
      return;
    }
    // As the renderer modulates a texture: each channel times the tint.
    auto mod = [](Uint32 v, Uint8 k) { return static_cast<Uint8>((v & 255) * k / 255); };
    Uint8 a = mod(win.pixel >> 24, col.a);
    if (a == 0) return;
    SDL_SetRenderDrawBlendMode(r, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, mod(win.pixel >> 16, col.r), mod(win.pixel >> 8, col.g), mod(win.pixel, col.b), a);
    SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRect(r, &area);
    // Shapes drawn without a texture take the renderer's own blend mode, so a translucent panel
    // after this one depends on it.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }

  Window rasterise_window(const std::string& name, const Vec2 c[4], SDL_Rect area) {
    // Returned as it is when there is nothing to draw from: no texture and not uniform, which
    // draw_window skips.
    Window win;
    Picture* p = &picture(name);
    if (!p->handle) p = &fallback;
    if (!p->handle) return win;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.w, area.h);
    cairo_t* cr = cairo_create(s);
    // The picture's top-left, top-right and bottom-left corners land on c[0], c[1] and c[3].
    cairo_matrix_t m;
    // The top edge divided by the picture's width gives its x axis, the left edge divided by its
    // height the y axis. With a width of 64 and a top edge from (-100, 0) to (1180, 0), one unit
    // becomes 20 pixels. Subtracting the area's corner puts the visible part at pixel 0.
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
    // px.front() needs at least one pixel, which draw_window has made sure of by refusing empty
    // areas.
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

  void draw_spark(const DrawList::Spark& s) {
    Vec2 p = world_px(s.at);
    // At least 1.5, so the tiniest spark still covers 3 pixels. A size of 0.2 at 100 pixels per
    // unit gives a half width of 22.
    float half = std::max(1.5f, s.size * ppu * 1.1f);
    if (!finite(p) || !std::isfinite(half) || half > 4096) return;
    Vec2 c[4] = {{p.x - half, p.y - half}, {p.x + half, p.y - half}, {p.x + half, p.y + half}, {p.x - half, p.y + half}};
    if (off_view(c, 4)) return;
    quad(glow.t, c, {0, 0}, {1, 1}, sdl(s.colour));
  }

  void draw_trail(const DrawList::Trail& t) {
    std::size_t n = t.points.size();
    if (n < 2 || !std::isfinite(t.width)) return;
    float half = std::max(0.75f, t.width * 0.5f * ppu);
    std::vector<Vec2> p(n);
    for (std::size_t i = 0; i < n; ++i) {
      p[i] = world_px(t.points[i]);
      if (!finite(p[i])) return;
    }
    std::vector<SDL_Vertex> v;
    v.reserve(2 * n);
    // Where points lie on one spot there is no direction, so the last normal is kept, or this one
    // at the start, instead of dividing by zero.
    Vec2 normal{0, 1};
    for (std::size_t i = 0; i < n; ++i) {
      // Runs from the previous point to the next, or from the point itself at either end. For
      // (0,0), (10,0), (10,10) the middle point gets (10,10), so the strip turns the corner at 45
      // degrees.
      Vec2 d = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
      float len = glm::length(d);
      if (len > 1e-3f) normal = Vec2(-d.y, d.x) / len;
      // A point without an age counts as new and takes the start colour.
      float age = i < t.age.size() ? t.age[i] : 0.f;
      SDL_Color col = sdl(mix(t.start, t.end, age));
      Vec2 a = p[i] + normal * half, b = p[i] - normal * half;
      v.push_back({{a.x, a.y}, col, {0.5f, 0.f}});
      v.push_back({{b.x, b.y}, col, {0.5f, 1.f}});
    }
    std::vector<int> idx;
    idx.reserve(6 * (n - 1));
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
      int a = 2 * i;
      // Points i and i + 1 own the vertices a to a + 3, and two triangles fill the space between
      // them: for i = 1 these are 2, 3, 4 and 3, 5, 4.
      idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    SDL_RenderGeometry(r, strip.t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  }

  // The dice is painted with cairo for smooth edges, then drawn as one picture, kept while
  // nothing that places or colours it changes.
  void draw_dice(const DrawList::Dice& d) {
    // The 16 matrix values and the 19 others below fill the 35 places exactly. Adding a value
    // means enlarging DiceKey too, or the loop writes past its end.
    DiceKey key{};
    std::size_t k = 0;
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) key[k++] = d.world[col][row];
    for (float v : {d.edge, d.body.r, d.body.g, d.body.b, d.body.a, d.pips.r, d.pips.g, d.pips.b, d.pips.a, ppu,
                    box.origin.x, box.origin.y, box.scale, box.screen.x, box.screen.y, list->camera.x, list->camera.y,
                    list->half_height, list->screen.x})
      key[k++] = v;
    DiceShot* shot = nullptr;
    for (DiceShot& ds : dice_shots)
      if (ds.key == key) shot = &ds;
    if (!shot) {
      // Up to kDiceShots pictures are kept; then the one drawn longest ago (and not in
      // this frame: its texture is still to be drawn) takes the new picture.
      DiceShot* spare = nullptr;
      for (DiceShot& ds : dice_shots)
        if (ds.tex.used != frame && (!spare || ds.tex.used < spare->tex.used)) spare = &ds;
      // A fifth dice in one frame finds the four shots in use, so spare is null and the list
      // grows. It keeps that size afterwards.
      if (!spare || dice_shots.size() < kDiceShots) {
        dice_shots.emplace_back();
        spare = &dice_shots.back();
      }
      spare->key = key;
      // A false result is kept under the key as well, so a dice standing outside the view is not
      // worked out again each frame.
      spare->drawn = paint_dice(d, *spare);
      shot = spare;
    }
    shot->tex.used = frame;
    if (!shot->drawn || !shot->tex.t) return;
    // Only the used w x h corner is shown, so the texture coordinates end below 1 when the texture
    // is larger.
    rect_quad(shot->tex.t, shot->origin.x, shot->origin.y, shot->origin.x + shot->w, shot->origin.y + shot->h,
              SDL_Color{255, 255, 255, byte(d.body.a)}, {0, 0},
              {static_cast<float>(shot->w) / shot->tex.w, static_cast<float>(shot->h) / shot->tex.h});
  }

  // Paints the dice into shot's texture; false when nothing of it is to be drawn.
  bool paint_dice(const DrawList::Dice& d, DiceShot& shot) {
    float e = d.edge;
    if (!(e > 0) || !std::isfinite(e)) return false;
    const Mat4& m = d.world;
    // Normals go through the inverse transpose: with uneven scaling, the plain matrix would tilt
    // them away from their faces.
    glm::mat3 normal_m = glm::transpose(glm::inverse(glm::mat3(m)));
    auto P = [&](Vec3 local) { return world_px(Vec3(m * Vec4(local, 1))); };

    struct Face { Vec3 n, u, v; int value; float depth; float shade; };
    static const Vec3 axes[6] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    const Vec3 light = glm::normalize(Vec3(-0.3f, 0.45f, -1.f));
    // A face along n, with two axes across it.
    auto face_of = [](Vec3 n) {
      Face f{n, {}, {}, 0, 0, 0};
      if (n.z != 0) { f.u = {1, 0, 0}; f.v = {0, 1, 0}; }
      else if (n.y != 0) { f.u = {1, 0, 0}; f.v = {0, 0, 1}; }
      else { f.u = {0, 0, 1}; f.v = {0, 1, 0}; }
      return f;
    };
    std::vector<Face> faces;
    for (Vec3 n : axes) {
      Face f = face_of(n);
      // Finds which value lies in this direction by comparing local directions, with faces[0]
      // belonging to value 1. No match leaves 0 and a blank face.
      for (int v = 1; v <= 6; ++v)
        if (glm::length(d.faces[static_cast<std::size_t>(v - 1)] - n) < 1e-3f) f.value = v;
      Vec3 wn = normal_m * n;
      float len = glm::length(wn);
      // A normal without length, or NaN, means the matrix cannot be used, so the whole dice is
      // left out.
      if (!(len > 1e-6f)) return false;
      wn /= len;
      // The camera looks towards larger z, so a visible face has a normal with negative z. Faces
      // seen almost edge-on are skipped too.
      if (wn.z > -1e-3f) continue;  // faces away from the camera
      f.depth = (m * Vec4(n * (e * 0.5f), 1)).z;
      // Ranges from 0.32 on a face turned away from the light to 1.04 on one facing it straight;
      // the uses as a colour factor below cap it at 1.
      f.shade = 0.32f + 0.72f * std::max(0.f, glm::dot(wn, light));
      faces.push_back(f);
    }
    // Farthest first, so that nearer faces paint over it.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });

    // A rounded square on a face, in face coordinates (units of the edge), projected.
    auto outline = [&](const Face& f, float inset, float radius) {
      std::vector<Vec2> pts;
      // The radius may not exceed half the face. With an inset of 0.035 and a radius of 0.13, a is
      // 0.465 and the arc centres lie at 0.335.
      float a = 0.5f - inset, rr = std::min(radius, a);
      // In order of angle, starting at +u, +v: corner c begins its arc at c quarter turns, so the
      // arcs join into one closed outline of 28 points.
      const float corner[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
      for (int c = 0; c < 4; ++c) {
        float cx = corner[c][0] * (a - rr), cy = corner[c][1] * (a - rr);
        float start = static_cast<float>(c) * static_cast<float>(M_PI) / 2.f;
        for (int k = 0; k <= 6; ++k) {
          float ang = start + static_cast<float>(k) / 6.f * static_cast<float>(M_PI) / 2.f;
          float lu = cx + rr * std::cos(ang), lv = cy + rr * std::sin(ang);
          pts.push_back(P((f.n * 0.5f + f.u * lu + f.v * lv) * e));
        }
      }
      return pts;
    };

    std::vector<Vec2> all;
    // All six faces are used, hidden ones too, because the hull of their outlines is the body's
    // silhouette from any side.
    for (Vec3 n : axes) {
      auto o = outline(face_of(n), 0.f, 0.16f);
      all.insert(all.end(), o.begin(), o.end());
    }
    for (Vec2 q : all)
      if (!finite(q)) return false;
    std::vector<Vec2> silhouette = hull(all);
    if (silhouette.size() < 3) return false;

    Vec2 lo(INFINITY), hi(-INFINITY);
    for (Vec2 q : silhouette) { lo = glm::min(lo, q); hi = glm::max(hi, q); }
    // In pixels, 8% of the edge but at least 2. An edge of 100 pixels gives 8, so the margin is 11
    // at the top and left and 19 at the bottom and right. The shadow reaches 14.4 down: its offset
    // of 8 plus half of its widest line, 12.8.
    float shadow = std::max(2.f, 0.08f * e * ppu);
    lo -= Vec2(shadow + 3);
    hi += Vec2(shadow * 2 + 3);
    Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    if (off_view(corners, 4)) return false;
    // A whole pixel, so the finished picture can be copied to the frame without resampling.
    Vec2 origin = glm::floor(lo);
    int w = static_cast<int>(std::ceil(hi.x - origin.x)), h = static_cast<int>(std::ceil(hi.y - origin.y));
    if (w <= 0 || h <= 0 || w > kMaxTexture || h > kMaxTexture) return false;

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    // Lets the shapes below be given in the drawable's own pixels.
    cairo_translate(cr, -origin.x, -origin.y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // A soft drop shadow down and to the right.
    Vec2 off{shadow * 0.6f, shadow};
    // Each pass adds a faint layer with a narrower outline, 1.6, 1.2, 0.8 and 0.4 times shadow.
    // All four cover the middle, which comes to about a quarter black, and fewer reach the rim,
    // which softens it.
    for (int i = 0; i < 4; ++i) {
      poly_path(cr, silhouette, off);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.07);
      cairo_set_line_width(cr, shadow * (1.6 - 0.4 * i));
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
    }
    // The body, darker at the rounded edges between faces.
    poly_path(cr, silhouette);
    set_colour(cr, shaded(d.body, 0.6f));
    cairo_fill(cr);

    for (const Face& f : faces) {
      // Smaller than the face itself, so the darker body painted before shows as a seam between
      // faces.
      auto o = outline(f, 0.035f, 0.13f);
      poly_path(cr, o);
      set_colour(cr, shaded(d.body, std::min(1.f, f.shade)));
      cairo_fill_preserve(cr);
      // A sheen from above.
      double y0 = INFINITY, y1 = -INFINITY;
      // The gradient spans the face's height in the picture, not on the dice, so the sheen stays
      // at the top however the dice is turned.
      for (Vec2 q : o) { y0 = std::min<double>(y0, q.y); y1 = std::max<double>(y1, q.y); }
      cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.28 * f.shade);
      cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0.0);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);

      Colour pip = shaded(d.pips, 0.55f + 0.45f * std::min(1.f, f.shade));
      for (Vec2 at : pip_layout(f.value)) {
        std::vector<Vec2> disc;
        // Each rim point is projected with the face, so the pip becomes an ellipse on a slanted
        // one.
        for (int k = 0; k < 24; ++k) {
          float ang = static_cast<float>(k) / 24.f * 2.f * static_cast<float>(M_PI);
          float lu = at.x + 0.085f * std::cos(ang), lv = at.y + 0.085f * std::sin(ang);
          disc.push_back(P((f.n * 0.5f + f.u * lu + f.v * lv) * e));
        }
        poly_path(cr, disc);
        set_colour(cr, pip);
        cairo_fill(cr);
      }
    }
    cairo_destroy(cr);

    // The shot's texture, grown as needed.
    if (!shot.tex.t || shot.tex.w < w || shot.tex.h < h) {
      // Neither side shrinks, so a rolling dice, whose picture changes size from frame to frame,
      // soon stops needing new textures.
      int tw = std::max(w, shot.tex.w), th = std::max(h, shot.tex.h);
      // Copies made from the old texture go before it does, because a new texture could get the
      // same address and match their keys.
      for (auto it = stretched.begin(); it != stretched.end();)
        if (std::get<0>(it->first) == shot.tex.t) { free_tex(it->second); it = stretched.erase(it); } else ++it;
      free_tex(shot.tex);
      shot.tex.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
      shot.tex.w = tw;
      shot.tex.h = th;
      if (shot.tex.t) {
        SDL_SetTextureBlendMode(shot.tex.t, SDL_BLENDMODE_BLEND);
        // The picture is drawn at its own size. A linear filter could also mix in old pixels from
        // beyond the used corner at its edge.
        SDL_SetTextureScaleMode(shot.tex.t, SDL_ScaleModeNearest);
      }
    }
    bool ok = shot.tex.t != nullptr;
    if (ok) {
      std::vector<Uint32> px = straight_alpha(s);
      SDL_Rect area{0, 0, w, h};
      SDL_UpdateTexture(shot.tex.t, &area, px.data(), w * 4);
      shot.origin = origin;
      shot.w = w;
      shot.h = h;
    }
    cairo_surface_destroy(s);
    return ok;
  }

  // ---- UI -------------------------------------------------------------------

  struct PxRect { float x0, y0, x1, y1; };
  PxRect px_rect(Vec2 mn, Vec2 mx) const {
    // Screen y points up and pixel y down, so the top-left pixel corner comes from the smallest x
    // and the largest y.
    Vec2 a = box.to_drawable({mn.x, mx.y}), b = box.to_drawable({mx.x, mn.y});
    return {a.x, a.y, b.x, b.y};
  }

  // A picture over a rectangle, cut to its fill amount.
  void filled(SDL_Texture* t, PxRect p, SDL_Color col, float fill, bool from_left) {
    fill = clamp01f(fill);
    if (fill <= 0) return;
    if (fill >= 0.9999f) return rect_quad(t, p.x0, p.y0, p.x1, p.y1, col);
    if (from_left) return rect_quad(t, p.x0, p.y0, p.x0 + (p.x1 - p.x0) * fill, p.y1, col, {0, 0}, {fill, 1});
    // Radial: clockwise from twelve o'clock, as a fan from the centre.
    Vec2 c{(p.x0 + p.x1) * 0.5f, (p.y0 + p.y1) * 0.5f};
    Vec2 half{(p.x1 - p.x0) * 0.5f, (p.y1 - p.y0) * 0.5f};
    if (half.x <= 0 || half.y <= 0) return;
    const float two_pi = 2.f * static_cast<float>(M_PI);
    float end = fill * two_pi;
    std::vector<float> angles;
    // Steps of 1/64 turn, to which the four corners are added, since a fan without them would cut
    // the corners off. In a square they lie at 45, 135, 225 and 315 degrees.
    for (int k = 0; k <= 64; ++k) angles.push_back(static_cast<float>(k) / 64.f * two_pi);
    float corner = std::atan2(half.x, half.y);  // the top-right corner, from straight up
    for (float a : {corner, static_cast<float>(M_PI) - corner, static_cast<float>(M_PI) + corner, two_pi - corner})
      angles.push_back(a);
    // Makes the last wedge end exactly at the fill: 0.25 stops at 90 degrees, three o'clock, even
    // if that falls between two steps.
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());
    std::vector<SDL_Vertex> v;
    v.push_back({{c.x, c.y}, col, {0.5f, 0.5f}});
    for (float a : angles) {
      if (a > end) break;
      Vec2 dir{std::sin(a), -std::cos(a)};  // y down
      // Stretches the ray until it meets the nearest side. A ray almost parallel to a pair of
      // sides cannot meet them and gets infinity there, so straight up only the height counts.
      float k = std::min(std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : INFINITY,
                         std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : INFINITY);
      Vec2 q = c + dir * k;
      v.push_back({{q.x, q.y}, col, {(q.x - p.x0) / (p.x1 - p.x0), (q.y - p.y0) / (p.y1 - p.y0)}});
    }
    std::vector<int> idx;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    if (!idx.empty())
      SDL_RenderGeometry(r, t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  }

  void panel(PxRect p, Colour c, float corner_px, float fill = 1, bool from_left = true) {
    float w = p.x1 - p.x0, h = p.y1 - p.y0;
    // The negated test turns NaN away as well as panels thinner than half a pixel.
    if (!(w >= 0.5f && h >= 0.5f) || w > 4 * kMaxTexture || h > 4 * kMaxTexture || c.a <= 0) return;
    // Null makes filled draw a plain rectangle, which serves square corners and also panels whose
    // texture could not be made.
    SDL_Texture* t = nullptr;
    if (corner_px >= 0.5f) {
      Tex* tex = panel_texture(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)),
                               static_cast<int>(std::lround(corner_px)));
      if (tex) t = tex->t;
    }
    filled(t, p, sdl(c), fill, from_left);
  }

  void draw_picture(const DrawList::Ui& u) {
    PxRect p = px_rect(u.min, u.max);
    // An entry without a picture name is a plain panel. Its corner is in screen units, while panel
    // takes pixels, hence the scale.
    if (u.image.empty()) return panel(p, u.colour, u.corner * box.scale, u.fill, u.fill_left);
    float w = p.x1 - p.x0, h = p.y1 - p.y0;
    if (!(w >= 0.5f && h >= 0.5f) || u.colour.a <= 0) return;
    if (Tex* t = picture_texture(u.image, std::min(w, 4096.f), std::min(h, 4096.f)))
      filled(t->t, p, sdl(u.colour), u.fill, u.fill_left);
  }

  void label(PxRect p, const std::string& text, float size, bool bold, TextAlign align, Colour c) {
    if (text.empty() || c.a <= 0 || !(size > 0) || !std::isfinite(size)) return;
    // Whole pixels from 1 to 512, so nearly equal sizes share a font and a text texture.
    int px = static_cast<int>(std::lround(std::clamp(size * box.scale, 1.f, 512.f)));
    float w = p.x1 - p.x0;
    // A wrap of 0 breaks lines only at newlines. It is used when the box is narrower than the font
    // size or has no usable width.
    int wrap = (std::isfinite(w) && w >= px && w < 8 * kMaxTexture) ? static_cast<int>(w) : 0;
    Tex* t = text_texture(text, px, bold, align, wrap);
    if (!t) return;
    float x = align == TextAlign::Left ? p.x0 : align == TextAlign::Right ? p.x1 - t->w : (p.x0 + p.x1 - t->w) * 0.5f;
    float y = (p.y0 + p.y1 - t->h) * 0.5f;
    // On whole pixels the letters are copied as rendered; at a fraction they would be smeared over
    // two pixels.
    x = std::round(x);
    y = std::round(y);
    rect_quad(t->t, x, y, x + t->w, y + t->h, sdl(c));
  }

  void draw_label(const DrawList::Ui& u) {
    label(px_rect(u.min, u.max), u.text, u.font_size, u.bold, u.align, u.colour);
  }

  void draw_banner() {
    Vec2 sc = box.screen;
    Rect2 b = banner_rect(sc);
    // The banner's parts are mostly shares of its height h, so they grow and shrink with it.
    float s = box.scale, h = b.max.y - b.min.y;
    panel(px_rect(b.min, b.max), {0.95f, 0.95f, 0.93f, 1}, 0);
    panel(px_rect(b.min, {b.max.x, b.min.y + 2}), {0.75f, 0.75f, 0.72f, 1}, 0);
    Vec2 tag_min{b.min.x + h * 0.2f, b.min.y + h * 0.3f}, tag_max{tag_min.x + h * 0.55f, b.max.y - h * 0.3f};
    // Corners are handed to panel in pixels and so multiplied by the scale here, while label
    // scales its font size itself.
    panel(px_rect(tag_min, tag_max), {0.98f, 0.75f, 0.2f, 1}, 4 * s);
    label(px_rect(tag_min, tag_max), "Ad", h * 0.22f, true, TextAlign::Centre, {0.2f, 0.15f, 0.05f, 1});
    label(px_rect(b.min, b.max), "Advert", h * 0.32f, false, TextAlign::Centre, {0.35f, 0.35f, 0.38f, 1});
  }

  void draw_interstitial() {
    Vec2 sc = box.screen;
    // Measured by the shorter side, so text and corners keep their size when the screen is turned.
    float s = box.scale, unit = std::min(sc.x, sc.y);
    panel(px_rect({0, 0}, sc), {0, 0, 0, 0.72f}, 0);
    Rect2 card = interstitial_card_rect(sc);
    panel(px_rect(card.min, card.max), {0.98f, 0.98f, 0.97f, 1}, unit * 0.04f * s);
    Vec2 mid = (card.min + card.max) * 0.5f;
    float cw = card.max.x - card.min.x;
    Vec2 art_min{card.min.x + cw * 0.12f, mid.y - cw * 0.3f}, art_max{card.max.x - cw * 0.12f, mid.y + cw * 0.35f};
    panel(px_rect(art_min, art_max), {0.86f, 0.89f, 0.94f, 1}, unit * 0.03f * s);
    label(px_rect(art_min, art_max), "Advert", unit * 0.1f, true, TextAlign::Centre, {0.3f, 0.36f, 0.48f, 1});
    // y grows upward here, so subtracting places this line below the art.
    label(px_rect({card.min.x, art_min.y - unit * 0.16f}, {card.max.x, art_min.y - unit * 0.04f}),
          "Your message could be here", unit * 0.045f, false, TextAlign::Centre, {0.4f, 0.4f, 0.45f, 1});
    Rect2 close = interstitial_close_rect(sc);
    // A corner of half the height gives the button fully round ends.
    panel(px_rect(close.min, close.max), {0.2f, 0.22f, 0.27f, 1}, (close.max.y - close.min.y) * 0.5f * s);
    label(px_rect(close.min, close.max), "Close", unit * 0.034f, true, TextAlign::Centre, {1, 1, 1, 1});
  }

  // ---- the frame ------------------------------------------------------------

  // A flat picture does not hide a dice that stands in front of it: with no depth
  // buffer, each dice is drawn after the items lying behind it and before the rest.
  std::vector<DrawList::Item> world_order() const {
    const DrawList& d = *list;
    // The z of the item's position, or of a trail's last point; larger is farther away. A bad
    // index counts as 0 here and is skipped later by draw_item.
    auto depth = [&](const DrawList::Item& it) -> float {
      auto ok = [](int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; };
      switch (it.kind) {
        case DrawList::Item::SpriteItem: return ok(it.index, d.sprites.size()) ? d.sprites[it.index].world[3].z : 0.f;
        case DrawList::Item::DiceItem: return ok(it.index, d.dice.size()) ? d.dice[it.index].world[3].z : 0.f;
        case DrawList::Item::TrailItem:
          return ok(it.index, d.trails.size()) && !d.trails[it.index].points.empty() ? d.trails[it.index].points.back().z : 0.f;
        case DrawList::Item::SparkItem: return ok(it.index, d.sparks.size()) ? d.sparks[it.index].at.z : 0.f;
      }
      return 0.f;
    };
    std::vector<float> dice_depths;
    for (const auto& it : d.order)
      if (it.kind == DrawList::Item::DiceItem) dice_depths.push_back(depth(it));
    // Farthest first, so a dice's place in the list is the number of dice farther away than it.
    std::sort(dice_depths.begin(), dice_depths.end(), std::greater<float>());
    std::vector<std::pair<int, DrawList::Item>> banded;
    for (const auto& it : d.order) {
      float z = depth(it);
      int behind = 0;  // dice farther than this item
      for (float dz : dice_depths) behind += dz > z;
      // Even bands hold flat items and odd ones dice. With dice at z 5 and 2, an item at 7 gets
      // band 0, the far dice 1, an item at 3 band 2, the near dice 3 and an item at 1 band 4.
      int band = 2 * behind;
      if (it.kind == DrawList::Item::DiceItem)
        band = 2 * static_cast<int>(std::find(dice_depths.begin(), dice_depths.end(), z) - dice_depths.begin()) + 1;
      banded.emplace_back(band, it);
    }
    // Must be stable: within a band the items keep the order of the list.
    std::stable_sort(banded.begin(), banded.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DrawList::Item> out;
    for (auto& [b, it] : banded) out.push_back(it);
    return out;
  }

  ItemKey key_of(const DrawList::Item& it) const {
    const DrawList& d = *list;
    // Trails, sparks and bad indexes keep kind -1, which is unequal even to itself, so the first
    // of them ends the run of unchanged items in paint.
    ItemKey k;
    auto put = [&](const Mat4& m, std::initializer_list<float> more) {
      std::size_t i = 0;
      for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) k.v[i++] = m[c][rr];
      for (float f : more) k.v[i++] = f;
    };
    auto ok = [](int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; };
    if (it.kind == DrawList::Item::SpriteItem && ok(it.index, d.sprites.size())) {
      const auto& q = d.sprites[it.index];
      k.kind = 0;
      k.image = q.image;
      put(q.world, {q.size.x, q.size.y, q.colour.r, q.colour.g, q.colour.b, q.colour.a});
    } else if (it.kind == DrawList::Item::DiceItem && ok(it.index, d.dice.size())) {
      const auto& q = d.dice[it.index];
      k.kind = 1;
      put(q.world, {q.edge, q.body.r, q.body.g, q.body.b, q.body.a, q.pips.r, q.pips.g, q.pips.b, q.pips.a});
    }
    return k;
  }

  void draw_item(const DrawList::Item& it) {
    const DrawList& d = *list;
    auto in = [&](std::size_t n) { return it.index >= 0 && static_cast<std::size_t>(it.index) < n; };
    switch (it.kind) {
      case DrawList::Item::SpriteItem: if (in(d.sprites.size())) draw_sprite(d.sprites[it.index]); break;
      case DrawList::Item::DiceItem: if (in(d.dice.size())) draw_dice(d.dice[it.index]); break;
      case DrawList::Item::TrailItem: if (in(d.trails.size())) draw_trail(d.trails[it.index]); break;
      case DrawList::Item::SparkItem: if (in(d.sparks.size())) draw_spark(d.sparks[it.index]); break;
    }
  }

  // The black bars, the background and the world items [0, n) on the current target.
  void draw_back(const std::vector<DrawList::Item>& order, std::size_t n) {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // From here on nothing can spill into the black bars.
    SDL_RenderSetClipRect(r, &view);
    SDL_Color bg = sdl(list->background);
    SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(r, &view);
    // The fills above replace what was there; the items need blending for their soft edges and
    // translucent colours.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i < n; ++i) draw_item(order[i]);
  }

  // Makes the kept layer hold items [0, n); false when it cannot.
  bool keep_back(const std::vector<DrawList::Item>& order, std::size_t n) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // The layer is copied over the whole target pixel for pixel, so a new output size needs a new
    // texture.
    if (!kept.t || kept.w != w || kept.h != h) {
      free_tex(kept);
      kept.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      kept.w = w;
      kept.h = h;
      if (!kept.t) return false;
      // Its copy replaces the target entirely, black bars included.
      SDL_SetTextureBlendMode(kept.t, SDL_BLENDMODE_NONE);
    }
    // Until the target is set back, all drawing lands in the layer. upright may switch targets
    // meanwhile, but returns to this one.
    if (SDL_SetRenderTarget(r, kept.t) != 0) return false;
    draw_back(order, n);
    SDL_SetRenderTarget(r, nullptr);
    kept_items = n;
    kept_made = frame;
    return true;
  }

  void paint(const DrawList& d, const Letterbox& lb) {
    // Raised before anything is drawn, so a stamp equal to it means used in this frame, which
    // draw_dice relies on to spare those textures.
    ++frame;
    list = &d;
    box = lb;
    view = {static_cast<int>(std::floor(box.origin.x)), static_cast<int>(std::floor(box.origin.y)),
            static_cast<int>(std::lround(box.screen.x * box.scale)), static_cast<int>(std::lround(box.screen.y * box.scale))};
    // The screen's height shows 2 * half_height world units: 600 units of screen at scale 2 with a
    // half height of 5 give 1200 / 10 = 120 pixels per unit. Without a usable half height it is 0,
    // and the world is left out while the UI is still drawn.
    ppu = d.half_height > 0 ? box.scale * d.screen.y / (2.f * d.half_height) : 0.f;

    std::vector<DrawList::Item> order;
    if (ppu > 0 && std::isfinite(ppu)) order = world_order();
    std::vector<ItemKey> items;
    items.reserve(order.size());
    for (const DrawList::Item& it : order) items.push_back(key_of(it));
    FrameKey fk{d.screen.x, d.screen.y, d.camera.x, d.camera.y, d.camera.z, d.half_height, box.origin.x, box.origin.y,
                box.scale, box.screen.x, box.screen.y, float(view.x), float(view.y), float(view.w), float(view.h),
                d.background.r, d.background.g, d.background.b};
    // The leading items that are as they were in the last frame.
    std::size_t same = 0;
    if (fk == last_frame)
      while (same < items.size() && same < last_items.size() && items[same] == last_items[same]) ++same;
    // The layer still holds if nothing in it has changed, that is, if it has no more items than
    // the unchanged run.
    bool kept_ok = targets && kept.t && fk == last_frame && kept_items <= same && kept_items > 0;
    // Remade when it no longer holds, or when more has stood still for a while.
    constexpr std::size_t kFewest = 8;
    constexpr std::uint64_t kSettle = 15;
    // Say the layer holds 10 items. If 14 are unchanged, it is used as it is and remade with 14
    // once it is 15 frames old; if only 9 are, it is remade at once with 9. Below 8, everything is
    // drawn directly.
    if (targets && same >= kFewest && (!kept_ok || (same > kept_items && frame - kept_made >= kSettle)))
      kept_ok = keep_back(order, same);
    // An unused layer is forgotten. Later comparisons look back one frame only, so a match then
    // would say nothing about what an older layer shows.
    if (!kept_ok) kept_items = 0;
    last_items = std::move(items);
    last_frame = fk;

    std::size_t first = 0;
    if (kept_ok) {
      // The clip is lifted so that the copy reaches the bars as well.
      SDL_RenderSetClipRect(r, nullptr);
      SDL_RenderCopy(r, kept.t, nullptr, nullptr);
      SDL_RenderSetClipRect(r, &view);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      first = kept_items;
    } else {
      // With 0 items this only clears and paints the background; the loop below then draws the
      // whole order.
      draw_back(order, 0);
    }
    for (std::size_t i = first; i < order.size(); ++i) draw_item(order[i]);
    for (const DrawList::Ui& u : d.ui) {
      if (u.kind == DrawList::Ui::Picture) draw_picture(u);
      else draw_label(u);
    }
    if (d.banner) draw_banner();
    if (d.interstitial) draw_interstitial();
    SDL_RenderSetClipRect(r, nullptr);
    // Runs after the drawing is done, so no texture goes while a method still points to it.
    if (frame % 120 == 0) evict();
    // The list belongs to the caller and may be gone after this call.
    list = nullptr;
  }
};

Painter::Painter(SDL_Renderer* renderer, std::string assets_dir)
    : impl_(std::make_unique<Impl>(renderer, std::move(assets_dir))) {}
Painter::~Painter() = default;
void Painter::paint(const DrawList& list, const Letterbox& box) { impl_->paint(list, box); }

}  // namespace eng
