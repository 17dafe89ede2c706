#include "painter_impl.hpp"

#include "eng/view.hpp"
#include "tint_blend.hpp"
#include "turned_quad.hpp"

namespace eng {

Vec2 Painter::Impl::world_px(Vec3 p) const { return box.to_drawable(to_screen(*list, p)); }

void Painter::Impl::touch(float x0, float y0, float x1, float y1) {
  if (limited) {  // into the box: the corners' box, cut to the limit
    const float lx = static_cast<float>(limit.x), ly = static_cast<float>(limit.y);
    const float hx = lx + static_cast<float>(limit.w), hy = ly + static_cast<float>(limit.h);
    x0 = std::clamp(x0, lx, hx), x1 = std::clamp(x1, lx, hx);
    y0 = std::clamp(y0, ly, hy), y1 = std::clamp(y1, ly, hy);
  }
  touched[0] = std::min(touched[0], x0);
  touched[1] = std::min(touched[1], y0);
  touched[2] = std::max(touched[2], x1);
  touched[3] = std::max(touched[3], y1);
}

void Painter::Impl::geometry(SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx, int ni) {
  for (int i = 0; i < n; ++i) touch(v[i].position.x, v[i].position.y, v[i].position.x, v[i].position.y);
  if (!measuring) SDL_RenderGeometry(r, t, v, n, idx, ni);
}

void Painter::Impl::copy(SDL_Texture* t, const SDL_Rect* src, const SDL_Rect& dst) {
  touch(static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.x + dst.w),
        static_cast<float>(dst.y + dst.h));
  if (!measuring) SDL_RenderCopy(r, t, src, &dst);
}

void Painter::Impl::copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst) {
  touch(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
  if (!measuring) SDL_RenderCopyF(r, t, src, &dst);
}

void Painter::Impl::fill(const SDL_Rect& area) {
  touch(static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.x + area.w),
        static_cast<float>(area.y + area.h));
  if (!measuring) SDL_RenderFillRect(r, &area);
}

// Pixels the entry being drawn paints opaque, within the view (and its limit): the two
// largest are kept.
void Painter::Impl::cover(SDL_Rect area) {
  SDL_Rect in;
  if (!SDL_IntersectRect(&area, &view, &in)) return;
  if (limited && !SDL_IntersectRect(&in, &limit, &in)) return;
  covering.push_back(in);
}

bool Painter::Impl::off_view(const Vec2* p, int n) const {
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
void Painter::Impl::quad(SDL_Texture* t, const Vec2 c[4], Vec2 uv0, Vec2 uv1, SDL_Color col, Tex* info) {
  int tw = 0, th = 0;
  if (t && SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) tw = th = 0;
  if (info && info->t == t && !turning) {
    turning = info;
    quad(t, c, uv0, uv1, col);
    turning = nullptr;
    return;
  }
  // Every texel it shows lies within `reach` of its middle; two texels and two pixels of
  // margin for the renderer's rounding and stretching.
  const float reach = turning ? turning->reach : -1.f;
  const float px = tw > 0 && th > 0 ? std::max(glm::length(c[1] - c[0]) / static_cast<float>(tw),
                                               glm::length(c[3] - c[0]) / static_cast<float>(th))
                                    : 0.f;
  const float rad = (reach + 2.f) * px + 2.f;
  const Vec2 mid = (c[0] + c[2]) * 0.5f;
  if (reach >= 0 && !limited && px > 0 && uv0 == Vec2(0, 0) && uv1 == Vec2(1, 1) && rad < 1e7f &&
      std::abs(mid.x) < 1e7f && std::abs(mid.y) < 1e7f) {
    SDL_Rect box{static_cast<int>(std::floor(mid.x - rad)), static_cast<int>(std::floor(mid.y - rad)), 0, 0};
    box.w = static_cast<int>(std::ceil(mid.x + rad)) - box.x;
    box.h = static_cast<int>(std::ceil(mid.y + rad)) - box.y;
    // Drawn within that box, so that it touches no more than it is measured to.
    SDL_Rect was{0, 0, 0, 0};
    const bool clipped = SDL_RenderIsClipEnabled(r);
    SDL_RenderGetClipRect(r, &was);
    SDL_Rect now = box;
    if (!measuring) {
      if (clipped && !SDL_IntersectRect(&box, &was, &now)) return;
      SDL_RenderSetClipRect(r, &now);
    }
    limit = box;
    limit_mid = mid;
    limit_radius = rad;
    limited = true;
    quad(t, c, uv0, uv1, col);
    limited = false;
    if (!measuring) SDL_RenderSetClipRect(r, clipped ? &was : nullptr);
    return;
  }
  // Upright on the software renderer: an unstretched copy.
  if (software && t && uv0 == Vec2(0, 0) && uv1 == Vec2(1, 1) && c[0].y == c[1].y && c[2].y == c[3].y &&
      c[0].x == c[3].x && c[1].x == c[2].x && c[0].x < c[1].x && c[0].y < c[3].y && upright(t, c[0], c[2], col))
    return;
  if (tw > 0 && th > 0) {
    Vec2 d0 = c[2] - c[0], d1 = c[3] - c[1];
    float diag2 = std::max(glm::dot(d0, d0), glm::dot(d1, d1));
    if (diag2 * static_cast<float>(std::max(tw, th)) > 268435456.f && diag2 > 64.f) {
      Vec2 top = (c[0] + c[1]) * 0.5f, right = (c[1] + c[2]) * 0.5f, bottom = (c[2] + c[3]) * 0.5f,
           left = (c[3] + c[0]) * 0.5f, mid = (c[0] + c[2]) * 0.5f, um = (uv0 + uv1) * 0.5f;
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
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  if (!measuring && turned(t, v, turning)) {
    for (const SDL_Vertex& p : v) touch(p.position.x, p.position.y, p.position.x, p.position.y);
    return;
  }
  geometry(t, v, 4, idx, 6);
}

// The pixels of a texture, read back once.
const std::vector<Uint32>* Painter::Impl::texels_of(Tex& t) {
  if (t.texels) return t.texels.get();
  int tw = 0, th = 0;
  if (!t.t || SDL_QueryTexture(t.t, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0 || tw > kMaxTexture ||
      th > kMaxTexture)
    return nullptr;
  SDL_Texture* copy = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
  if (!copy) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(r);
  SDL_Rect clip{0, 0, 0, 0};
  SDL_RenderGetClipRect(r, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(r);
  SDL_BlendMode mode;
  SDL_GetTextureBlendMode(t.t, &mode);
  auto px = std::make_shared<std::vector<Uint32>>(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th));
  SDL_SetRenderTarget(r, copy);
  SDL_SetTextureBlendMode(t.t, SDL_BLENDMODE_NONE);
  bool ok = SDL_RenderCopy(r, t.t, nullptr, nullptr) == 0 &&
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px->data(), tw * 4) == 0;
  SDL_SetTextureBlendMode(t.t, mode);
  SDL_SetRenderTarget(r, target);
  SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
  SDL_DestroyTexture(copy);
  if (!ok) return nullptr;
  t.texels = std::move(px);
  return t.texels.get();
}

// The quad v (corners in order, one tint) of the picture `info` drawn into the kept frame in
// two steps: false when it is left to the renderer.
bool Painter::Impl::turned(SDL_Texture* t, const SDL_Vertex v[4], Tex* info) {
  constexpr int kLeast = 32 * 32;  // fewer pixels: left to the renderer
  if (!two_step || !software || !t || !info || info->t != t || !kept.t || SDL_GetRenderTarget(r) != kept.t)
    return false;
  SDL_BlendMode mode;
  Uint8 mr = 0, mg = 0, mb = 0, ma = 0;
  if (SDL_GetTextureBlendMode(t, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return false;
  if (SDL_GetTextureColorMod(t, &mr, &mg, &mb) != 0 || SDL_GetTextureAlphaMod(t, &ma) != 0 ||
      (mr & mg & mb & ma) != 255)
    return false;
  const SDL_Color col = v[0].color;
  float lo_x = v[0].position.x, lo_y = v[0].position.y, hi_x = lo_x, hi_y = lo_y;
  for (int i = 0; i < 4; ++i) {
    const SDL_Color c = v[i].color;
    if (c.r != col.r || c.g != col.g || c.b != col.b || c.a != col.a) return false;
    const SDL_Vertex& n = v[(i + 1) % 4];
    // A quad with a side along x or y may be taken for a rectangle by the renderer.
    if (v[i].position.x == n.position.x || v[i].position.y == n.position.y) return false;
    lo_x = std::min(lo_x, v[i].position.x), hi_x = std::max(hi_x, v[i].position.x);
    lo_y = std::min(lo_y, v[i].position.y), hi_y = std::max(hi_y, v[i].position.y);
  }
  if (!(lo_x > -1e6f && lo_y > -1e6f && hi_x < 1e6f && hi_y < 1e6f)) return false;
  // The pixels the triangles can reach, within the clip.
  SDL_Rect reach{static_cast<int>(std::floor(lo_x)) - 1, static_cast<int>(std::floor(lo_y)) - 1, 0, 0};
  reach.w = static_cast<int>(std::ceil(hi_x)) + 2 - reach.x;
  reach.h = static_cast<int>(std::ceil(hi_y)) + 2 - reach.y;
  SDL_Rect clip{0, 0, kept.w, kept.h}, set{0, 0, 0, 0}, area;
  const bool clipped = SDL_RenderIsClipEnabled(r);
  SDL_RenderGetClipRect(r, &set);
  if (clipped && !SDL_IntersectRect(&clip, &set, &clip)) return true;
  if (!SDL_IntersectRect(&reach, &clip, &area)) return true;
  if (area.w * area.h < kLeast) return false;
  const std::vector<Uint32>* texels = texels_of(*info);
  if (!texels) return false;
  // A picture that shows only within a circle is drawn in bands, each as wide as the circle there.
  std::vector<SDL_Rect> bands;
  const int n_bands = limited ? std::clamp(area.h / 8, 1, 64) : 1;
  for (int k = 0; k < n_bands; ++k) {
    SDL_Rect b{area.x, area.y + area.h * k / n_bands, area.w, 0};
    b.h = area.y + area.h * (k + 1) / n_bands - b.y;
    if (limited) {
      const float y0 = static_cast<float>(b.y), y1 = static_cast<float>(b.y + b.h);
      const float dy = limit_mid.y < y0 ? y0 - limit_mid.y : limit_mid.y > y1 ? limit_mid.y - y1 : 0.f;
      const float half = std::sqrt(std::max(0.f, limit_radius * limit_radius - dy * dy));
      SDL_Rect span{static_cast<int>(std::floor(limit_mid.x - half)), b.y, 0, b.h};
      span.w = static_cast<int>(std::ceil(limit_mid.x + half)) - span.x;
      if (!SDL_IntersectRect(&b, &span, &b)) continue;
    }
    if (b.w > 0 && b.h > 0) bands.push_back(b);
  }
  std::size_t n = 0;
  for (const SDL_Rect& b : bands) n += static_cast<std::size_t>(b.w) * static_cast<std::size_t>(b.h);
  turn_src.assign(n, 0);
  turn_dst.resize(n);
  std::size_t at = 0;
  for (const SDL_Rect& b : bands) {
    plain_quad(v, texels->data(), info->w, info->h, b, turn_src.data() + at);
    if (SDL_RenderReadPixels(r, &b, SDL_PIXELFORMAT_ARGB8888, turn_dst.data() + at, b.w * 4) != 0)
      return false;  // the kept frame is as it was
    at += static_cast<std::size_t>(b.w) * static_cast<std::size_t>(b.h);
  }
  tint_blend(turn_dst.data(), turn_src.data(), static_cast<int>(n), col.r, col.g, col.b, col.a);
  at = 0;
  for (const SDL_Rect& b : bands) {
    SDL_UpdateTexture(kept.t, &b, turn_dst.data() + at, b.w * 4);
    at += static_cast<std::size_t>(b.w) * static_cast<std::size_t>(b.h);
  }
  return true;
}

// Software renderer: the whole texture over the pixels from a to b (a above and left of
// b), unstretched. False when it is left to the general path.
bool Painter::Impl::upright(SDL_Texture* t, Vec2 a, Vec2 b, SDL_Color col, const Tex* solid) {
  // The pixels the renderer itself gives such a quad: corner and size cut to whole pixels.
  if (!(std::abs(a.x) < 1e8f && std::abs(a.y) < 1e8f && std::abs(b.x) < 1e8f && std::abs(b.y) < 1e8f)) return false;
  SDL_Rect dst{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y)};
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
      SDL_SetTextureBlendMode(copy.t, mode);
      it = stretched.emplace(key, copy).first;
    }
    it->second.used = frame;
    src = it->second.t;
  }
  SDL_SetTextureColorMod(src, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(src, col.a);
  copy(src, nullptr, dst);
  SDL_BlendMode how = SDL_BLENDMODE_NONE;
  if (solid && solid->t == t && col.a == 255 && SDL_GetTextureBlendMode(t, &how) == 0 &&
      (how == SDL_BLENDMODE_BLEND || how == SDL_BLENDMODE_NONE)) {
    // The opaque bands where they land, a pixel in from each side for the stretch's blur.
    auto band = [&](const SDL_Rect& b) {
      if (b.w <= 0 || b.h <= 0) return;
      const int x0 = dst.x + (b.x * dst.w + tw - 1) / tw + 1, x1 = dst.x + (b.x + b.w) * dst.w / tw - 1;
      const int y0 = dst.y + (b.y * dst.h + th - 1) / th + 1, y1 = dst.y + (b.y + b.h) * dst.h / th - 1;
      if (x1 > x0 && y1 > y0) cover({x0, y0, x1 - x0, y1 - y0});
    };
    band(solid->solid_rows);
    band(solid->solid_cols);
  }
  SDL_SetTextureColorMod(src, 255, 255, 255);
  SDL_SetTextureAlphaMod(src, 255);
  return true;
}

// An upright picture is copied rather than drawn as two triangles: the software renderer's
// triangles skip and repeat rows of a texture drawn at its own size (seams through text).
void Painter::Impl::rect_quad(SDL_Texture* t, float x0, float y0, float x1, float y1, SDL_Color col, Vec2 uv0,
                              Vec2 uv1, const Tex* solid) {
  if (software && t && uv0 == Vec2(0, 0) && uv1 == Vec2(1, 1) && x1 > x0 && y1 > y0 &&
      upright(t, {x0, y0}, {x1, y1}, col, solid))
    return;
  int tw = 0, th = 0;
  if (t && x1 > x0 && y1 > y0 && SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) == 0) {
    SDL_Rect src{static_cast<int>(std::lround(uv0.x * tw)), static_cast<int>(std::lround(uv0.y * th)), 0, 0};
    src.w = static_cast<int>(std::lround(uv1.x * tw)) - src.x;
    src.h = static_cast<int>(std::lround(uv1.y * th)) - src.y;
    if (src.w > 0 && src.h > 0) {
      SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
      SDL_SetTextureColorMod(t, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(t, col.a);
      copy(t, &src, dst);
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
    }
    return;
  }
  Vec2 c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  quad(t, c, uv0, uv1, col);
}

}  // namespace eng
