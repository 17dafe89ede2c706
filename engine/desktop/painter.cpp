/*
 * Builds and tears down what the painter keeps between frames, and passes the public calls on to
 * Impl. The constructor readies text, the fallback picture and the made textures before the first
 * paint. The destructor releases textures, so a painter has to be destroyed before its
 * SDL_Renderer.
 */
#include "eng/desktop/painter.hpp"

#include "painter_impl.hpp"

#include <cstdio>
#include <string>

namespace eng {

namespace {

// Drawn in place of a picture that cannot be found: a plain rounded square, white
// in the middle so a tint shows as it is.
constexpr const char* kFallbackSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<rect x="2" y="2" width="60" height="60" rx="12" fill="#ffffff" stroke="#c8c8c8" stroke-width="3"/></svg>)";

}  // namespace

Painter::Impl::Impl(SDL_Renderer* renderer, std::string dir, FontFiles fonts)
    : r(renderer), assets(std::move(dir)), font_files(std::move(fonts)) {
  ttf = TTF_Init() == 0;
  // A failed start of SDL_ttf is only reported; ttf remembers it, so the destructor then leaves
  // TTF_Quit out.
  if (!ttf) std::fprintf(stderr, "desktop: no text: %s\n", TTF_GetError());
  fallback.handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(kFallbackSvg),
                                              std::char_traits<char>::length(kFallbackSvg), nullptr);
  measure(fallback);
  glow = make_glow();
  strip = make_strip();
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) == 0) {
    software = info.flags & SDL_RENDERER_SOFTWARE;
    targets = info.flags & SDL_RENDERER_TARGETTEXTURE;
  }
}

Painter::Impl::~Impl() {
  free_tex(kept);
  for (auto& [k, t] : stretched) free_tex(t);
  for (auto& [n, p] : pictures) drop(p);
  drop(fallback);
  for (auto& [k, t] : panels) free_tex(t);
  for (auto& [k, t] : texts) free_tex(t);
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [k, f] : fonts) TTF_CloseFont(f);
  free_tex(glow);
  free_tex(strip);
  for (auto& [k, w] : windows) free_tex(w.tex);
  for (DiceShot& d : dice_shots) free_tex(d.tex);
  if (ttf) TTF_Quit();
}

void Painter::Impl::drop(Picture& p) {
  for (auto& [k, t] : p.sizes) free_tex(t);
  p.sizes.clear();
  if (p.handle) g_object_unref(p.handle);
  // With no handle and no sizes left, dropping the same picture again does nothing.
  p.handle = nullptr;
}

void Painter::Impl::measure(Picture& p) {
  if (!p.handle) return;
  gdouble w = 0, h = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(p.handle, &w, &h) && w > 0 && h > 0) {
    p.w = w;
    p.h = h;
    return;
  }
  // Without a usable size in pixels the viewBox decides: "0 0 200 100" gives 200 by 100. With
  // neither, p.w and p.h stay as they were.
  gboolean has_vb = false;
  RsvgRectangle vb{};
  rsvg_handle_get_intrinsic_dimensions(p.handle, nullptr, nullptr, nullptr, nullptr, &has_vb, &vb);
  if (has_vb && vb.width > 0 && vb.height > 0) {
    p.w = vb.width;
    p.h = vb.height;
  }
}

Painter::Painter(SDL_Renderer* renderer, std::string assets_dir, FontFiles fonts)
    : impl_(std::make_unique<Impl>(renderer, std::move(assets_dir), std::move(fonts))) {}
Painter::~Painter() = default;
void Painter::paint(const DrawList& list, const Letterbox& box) { impl_->paint(list, box); }
void Painter::blend_turned_in_two_steps(bool on) { impl_->two_step = on; }

}  // namespace eng
