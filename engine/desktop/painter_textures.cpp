/*
 * Rasterises SVG pictures, panels and gradients through cairo, and text through SDL_ttf, into SDL
 * textures that are cached by what was asked for. Cairo surfaces pass through straight_alpha,
 * which converts their premultiplied pixels, and texture_from, which measures and uploads them.
 * The lookups that return a Tex pointer stamp the entry with the current frame, and evict frees
 * entries that have gone unasked for too long, so such a pointer must not be kept across an evict
 * call. Failures are cached too, as entries without a texture, for which the caller gets null.
 */
#include "painter_impl.hpp"

#include <cctype>
#include <cstdio>

namespace eng {

// Cairo's ARGB32 stores colour already multiplied by alpha, while SDL_BLENDMODE_BLEND multiplies
// by alpha itself, so uploading the pixels unconverted would darken soft edges. The result is
// tightly packed, w pixels to a row, whatever the stride of the surface.
std::vector<Uint32> straight_alpha(cairo_surface_t* s) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<Uint32> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Rows are stride bytes apart, which can be more than w * 4, so the offset is taken in bytes
    // before the cast.
    const auto* row = reinterpret_cast<const Uint32*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      Uint32 p = row[x], a = p >> 24;
      if (a == 0) { out[y * w + x] = 0; continue; }
      // Divides alpha back out, rounding to nearest: with a = 128 a stored 64 becomes (64 * 255 +
      // 64) / 128 = 128. The cap at 255 keeps a channel from spilling into its neighbour when
      // packed.
      auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      out[y * w + x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
  }
  // Clear texels next to visible ones take the average colour of those neighbours but keep alpha
  // 0. Linear filtering mixes neighbouring texels, so black in the clear ones would show as a dark
  // fringe. Reading from out and writing to bled keeps the spread to one texel and independent of
  // scan order.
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
      if (n) bled[y * w + x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
    }
  return bled;
}

namespace {

constexpr std::uint64_t kKeepFrames = 300;  // unused textures go after this many frames

// Picture names are plain relative paths below the sprites folder.
bool safe_name(const std::string& n) {
  // Refusing a leading slash and ".." keeps the path built in picture() below the sprites folder.
  if (n.empty() || n.size() > 200 || n.front() == '/' || n.find("..") != std::string::npos) return false;
  for (unsigned char c : n)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '/')) return false;
  return true;
}

// Sizes pictures are rasterised at: half-octave steps, so a texture is never more than
// about 1.4 times the size it is drawn at.
int size_step(float need) {
  // A need of 100 walks 16, 22.6, 32, 45.3, 64, 90.5 and stops at 128, if kMaxTexture allows it.
  // The coarse steps let a picture that grows or shrinks smoothly reuse a few textures instead of
  // making one for each size.
  float s = 16.f;
  while (s < need && s < kMaxTexture) s *= 1.41421356f;
  return std::min(static_cast<int>(std::ceil(s)), kMaxTexture);
}

// Uploads a surface and records which parts of it are visible or solid. The surface stays the
// caller's to destroy, and must live until this returns because its pixels are read here.
Tex texture_from(SDL_Renderer* r, cairo_surface_t* s) {
  Tex t;
  t.w = cairo_image_surface_get_width(s);
  t.h = cairo_image_surface_get_height(s);
  std::vector<Uint32> px = straight_alpha(s);
  // Squared distance from the centre to the outermost corner of any texel that isn't fully clear.
  // The extra 0.5 goes from texel centre to texel edge: a filled 4 x 4 texture has dx = dy = 2 at
  // its corners, so reach is sqrt(8), about 2.83.
  float far2 = 0;
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x)
      if (px[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.w) + static_cast<std::size_t>(x)] >> 24) {
        float dx = std::abs(static_cast<float>(x) + 0.5f - static_cast<float>(t.w) * 0.5f) + 0.5f;
        float dy = std::abs(static_cast<float>(y) + 0.5f - static_cast<float>(t.h) * 0.5f) + 0.5f;
        far2 = std::max(far2, dx * dx + dy * dy);
      }
  t.reach = std::sqrt(far2);
  // Whole rows (columns) of opaque texels, the run through the middle one.
  auto opaque = [&](int x, int y) {
    return (px[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.w) + static_cast<std::size_t>(x)] >> 24) == 255;
  };
  // Grows outwards from mid while whole() holds and returns the half-open range [a, b). When the
  // middle line isn't solid it returns (0, 0), which makes the rectangle below empty. A filled
  // panel 10 high with corner 3 gives rows 3 to 7, so solid_rows starts at 3 and is 4 high.
  auto run = [](int n, int mid, auto whole) {
    if (n <= 0 || !whole(mid)) return std::make_pair(0, 0);
    int a = mid, b = mid + 1;
    while (a > 0 && whole(a - 1)) --a;
    while (b < n && whole(b)) ++b;
    return std::make_pair(a, b);
  };
  auto [r0, r1] = run(t.h, t.h / 2, [&](int y) {
    for (int x = 0; x < t.w; ++x)
      if (!opaque(x, y)) return false;
    return true;
  });
  auto [c0, c1] = run(t.w, t.w / 2, [&](int x) {
    for (int y = 0; y < t.h; ++y)
      if (!opaque(x, y)) return false;
    return true;
  });
  t.solid_rows = {0, r0, t.w, r1 - r0};
  t.solid_cols = {c0, 0, c1 - c0, t.h};
  t.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
  // The measurements are already filled in, but t.t is null, and the callers test that before
  // handing out the entry.
  if (!t.t) return t;
  SDL_UpdateTexture(t.t, nullptr, px.data(), t.w * 4);
  SDL_SetTextureBlendMode(t.t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.t, SDL_ScaleModeLinear);
  return t;
}

// Cairo joins each arc to the end of the one before, which draws the straight sides. The radius is
// held to half the shorter side so that opposite arcs can't overlap, and the new sub-path stops a
// line being drawn in from an earlier point.
void rounded_rect_path(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::clamp(r, 0.0, std::min(w, h) * 0.5);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

Painter::Impl::Picture& Painter::Impl::picture(const std::string& name) {
  auto it = pictures.find(name);
  if (it != pictures.end()) return it->second;
  // The entry is made before loading, so a name that fails stays in the map with a null handle:
  // the file isn't tried again and the message appears once.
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
Tex* Painter::Impl::picture_texture(const std::string& name, float w, float h) {
  Picture* p = &picture(name);
  if (!p->handle) p = &fallback;
  if (!p->handle) return nullptr;
  // The larger ratio wins, so the texture covers the drawn size both ways. A 200 x 100 picture
  // drawn at 50 x 50 has k = 0.5, needs a long side of 100, gets step 128 and is rasterised at 128
  // x 64.
  float k = std::max(w / static_cast<float>(p->w), h / static_cast<float>(p->h));
  int step = size_step(k * static_cast<float>(std::max(p->w, p->h)));
  auto it = p->sizes.find(step);
  if (it == p->sizes.end()) {
    double long_side = std::max(p->w, p->h);
    // Both sides are scaled from the long one to keep the picture's proportions; the floor of 1
    // stops a very thin picture from rounding to an empty surface.
    int tw = std::max(1, static_cast<int>(std::lround(p->w / long_side * step)));
    int th = std::max(1, static_cast<int>(std::lround(p->h / long_side * step)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
    cairo_t* cr = cairo_create(s);
    RsvgRectangle vp{0, 0, static_cast<double>(tw), static_cast<double>(th)};
    GError* err = nullptr;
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

// The shape is drawn in plain white so that one texture serves panels of any colour through the
// tint given when drawing. The size is clamped before corner and ring, whose limits depend on it,
// and the key is built from the clamped values so that equal results share an entry.
Tex* Painter::Impl::panel_texture(int w, int h, int corner, int ring) {
  w = std::clamp(w, 1, kMaxTexture);
  h = std::clamp(h, 1, kMaxTexture);
  corner = std::clamp(corner, 0, std::min(w, h) / 2);
  ring = std::clamp(ring, 0, std::min(w, h) / 2);
  auto key = std::make_tuple(w, h, corner, ring);
  auto it = panels.find(key);
  if (it == panels.end()) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    if (ring > 0) {
      // The outline inside the edge: a path half its width in.
      double half = ring / 2.0;
      // A stroke spreads half its width to each side of the path. With w = 100, corner = 10 and
      // ring = 6 the path runs from 3 to 97 with radius 7, so the ink covers 0 to 6 and 94 to 100
      // and the outer edge has radius 10.
      rounded_rect_path(cr, half, half, w - ring, h - ring, std::max(0.0, corner - half));
      cairo_set_line_width(cr, ring);
      cairo_stroke(cr);
    } else {
      rounded_rect_path(cr, 0, 0, w, h, corner);
      cairo_fill(cr);
    }
    cairo_destroy(cr);
    it = panels.emplace(key, texture_from(r, s)).first;
    cairo_surface_destroy(s);
  }
  it->second.used = frame;
  return it->second.t ? &it->second : nullptr;
}

// A w x h texture painted with one cairo pattern, which it then frees.
Tex Painter::Impl::pattern_texture(int w, int h, cairo_pattern_t* g) {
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

// A white disc solid to 0.3 of the radius (9.6 of 32 texels), falling quickly to 0.45 alpha at
// 0.42 and then slowly to nothing at the rim. Gradients extend their last stop by default, so the
// corners beyond the circle are clear too.
Tex Painter::Impl::make_glow() {
  const int n = 64;
  cairo_pattern_t* g = cairo_pattern_create_radial(n / 2.0, n / 2.0, 0, n / 2.0, n / 2.0, n / 2.0);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.42, 1, 1, 1, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0);
  return pattern_texture(n, n, g);
}

// Across a trail: solid in the middle, soft at both edges.
Tex Painter::Impl::make_strip() {
  // Alpha varies only down the height: texels 8 to 24 are solid, with an 8 texel fade on each
  // side. The width carries no detail, and draw_trail samples it at u = 0.5.
  const int w = 4, h = 32;
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.25, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.75, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0);
  return pattern_texture(w, h, g);
}

TTF_Font* Painter::Impl::font(int px, bool bold) {
  auto key = std::make_tuple(px, bold);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  // A size that failed to open is remembered, so the file isn't opened and the message printed
  // again for each new text.
  if (!ttf || font_failed.count(key)) return nullptr;
  TTF_Font* f = TTF_OpenFont((bold ? font_files.bold : font_files.regular).c_str(), px);
  if (!f) {
    font_failed.insert(key);
    std::fprintf(stderr, "desktop: no font at %d px: %s\n", px, TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts[key] = f;
  return f;
}

Tex* Painter::Impl::text_texture(const std::string& text, int px, bool bold, TextAlign align, int wrap) {
  // Alignment and wrap width change where lines break and sit, so they are part of the key along
  // with the text and font.
  auto key = std::make_tuple(text, px, bold, static_cast<int>(align), wrap);
  auto it = texts.find(key);
  if (it == texts.end()) {
    Tex t;
    if (TTF_Font* f = font(px, bold)) {
      // Alignment is a setting on the font, which texts share through the cache, so it is set
      // before each render.
      TTF_SetFontWrappedAlign(f, align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                 : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_CENTER);
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(wrap));
      if (s) {
        // A text too large for this limit keeps a null texture in the cache and isn't drawn, nor
        // laid out again on each call.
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

void Painter::Impl::evict() {
  // An entry last used at frame 100 survives through frame 400 and goes at 401.
  auto old = [this](const Tex& t) { return frame - t.used > kKeepFrames; };
  // A copy goes with its source or when unused; a source is always used when its copy is.
  for (auto it = stretched.begin(); it != stretched.end();)
    if (old(it->second)) { free_tex(it->second); it = stretched.erase(it); } else ++it;
  for (auto it = texts.begin(); it != texts.end();)
    if (old(it->second)) { free_tex(it->second); it = texts.erase(it); } else ++it;
  for (auto it = panels.begin(); it != panels.end();)
    if (old(it->second)) { free_tex(it->second); it = panels.erase(it); } else ++it;
  // Only the rasterised sizes go. The Picture and its parsed handle stay, so a picture that comes
  // back is rasterised again without reading its file.
  auto trim = [&](Picture& p) {
    for (auto it = p.sizes.begin(); it != p.sizes.end();)
      if (old(it->second)) { free_tex(it->second); it = p.sizes.erase(it); } else ++it;
  };
  for (auto& [n, p] : pictures) trim(p);
  trim(fallback);
  for (auto it = windows.begin(); it != windows.end();)
    if (old(it->second.tex)) { free_tex(it->second.tex); it = windows.erase(it); } else ++it;
}

}  // namespace eng
