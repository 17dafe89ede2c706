/*
 * Draws dice as flat pictures: draw_dice looks for a kept picture whose key matches and, failing
 * that, has paint_dice make one. paint_dice projects the rounded faces to screen pixels, paints
 * shadow, body, faces and pips back to front with cairo, and copies the result into the shot's
 * texture. The frame number stamped on each shot ties the two together, since it decides which
 * picture may be replaced.
 */
#include "painter_impl.hpp"

namespace eng {

namespace {

constexpr std::size_t kDiceShots = 4;  // dice pictures kept, more while one frame draws more dice

Rgba shaded(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Convex hull, counter-clockwise (monotone chain).
std::vector<Vec2> hull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  // Positive for a left turn. Popping at zero or less also removes duplicates and points along a
  // straight edge.
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The way back makes the other chain; t keeps it from popping points of the first one.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The last point repeats the first, so it is left out. Points all on one line end up as two,
  // which paint_dice turns down.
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

void set_colour(cairo_t* cr, Rgba c, float alpha = 1) {
  cairo_set_source_rgba(cr, clamp01f(c.r), clamp01f(c.g), clamp01f(c.b), clamp01f(c.a * alpha));
}

// Where the pips of each value sit on a face, in units of the edge.
const std::vector<Vec2>& pip_layout(int value) {
  // Pips have a radius of 0.085, so they reach 0.26 + 0.085 = 0.345 from the centre, inside the
  // painted face's half width of 0.465.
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
  // A value outside 1 to 6 gets the empty layout, a blank face.
  return layouts[(value >= 1 && value <= 6) ? value : 0];
}

}  // namespace

// The dice is painted with cairo for smooth edges, then drawn as one picture, kept while
// nothing that places or colours it changes.
void Painter::Impl::draw_dice(const DrawList::Dice& d) {
  // The picture is painted in screen pixels, so the camera and letterbox belong in the key as much
  // as the dice itself.
  const DiceKey key = float_key<std::tuple_size_v<DiceKey>>(
      floats_of(d.world),
      std::array{d.edge, d.body.r, d.body.g, d.body.b, d.body.a, d.pips.r, d.pips.g, d.pips.b, d.pips.a, ppu,
                 box.origin.x, box.origin.y, box.scale, box.screen.x, box.screen.y, list->camera.x, list->camera.y,
                 list->half_height, list->screen.x});
  DiceShot* shot = nullptr;
  for (DiceShot& ds : dice_shots)
    if (ds.key == key) shot = &ds;
  if (!shot) {
    // Up to kDiceShots pictures are kept; then the one drawn longest ago (and not in
    // this frame: its texture is still to be drawn) takes the new picture.
    DiceShot* spare = nullptr;
    for (DiceShot& ds : dice_shots)
      if (ds.tex.used != frame && (!spare || ds.tex.used < spare->tex.used)) spare = &ds;
    // With four shots all used in this frame, a fifth dice finds no spare and adds a shot.
    if (!spare || dice_shots.size() < kDiceShots) {
      dice_shots.emplace_back();
      spare = &dice_shots.back();
    }
    // The key is kept even when painting returns false, so an unchanged dice with nothing to show
    // is not worked out again while its shot is kept.
    spare->key = key;
    spare->drawn = paint_dice(d, *spare);
    shot = spare;
  }
  shot->tex.used = frame;
  if (!shot->drawn || !shot->tex.t) return;
  // The texture can be larger than the picture, so only its used part is drawn: 200 pixels of a
  // 250 wide texture end at 0.8.
  rect_quad(shot->tex.t, shot->origin.x, shot->origin.y, shot->origin.x + shot->w, shot->origin.y + shot->h,
            SDL_Color{255, 255, 255, byte(d.body.a)}, {0, 0},
            {static_cast<float>(shot->w) / shot->tex.w, static_cast<float>(shot->h) / shot->tex.h});
}

// Paints the dice into shot's texture; false when nothing of it is to be drawn.
bool Painter::Impl::paint_dice(const DrawList::Dice& d, DiceShot& shot) {
  float e = d.edge;
  // Written as a negation so that NaN is refused too.
  if (!(e > 0) || !std::isfinite(e)) return false;
  const Mat4& m = d.world;
  // The inverse transpose keeps normals at right angles to their faces when the matrix scales
  // unevenly.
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
    // faces[v - 1] is the direction of value v in the dice's own axes; without a match the value
    // stays 0 and the face blank.
    for (int v = 1; v <= 6; ++v)
      if (glm::length(d.faces[static_cast<std::size_t>(v - 1)] - n) < 1e-3f) f.value = v;
    Vec3 wn = normal_m * n;
    float len = glm::length(wn);
    if (!(len > 1e-6f)) return false;
    wn /= len;
    if (wn.z > -1e-3f) continue;  // faces away from the camera
    f.depth = (m * Vec4(n * (e * 0.5f), 1)).z;
    // Runs from 0.32 unlit to 1.04 facing the light. A face straight at the camera has a dot
    // product of about 0.88, giving 0.95.
    f.shade = 0.32f + 0.72f * std::max(0.f, glm::dot(wn, light));
    faces.push_back(f);
  }
  // The camera looks towards positive z, so the largest depth is farthest and is painted first.
  std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });

  // A rounded square on a face, in face coordinates (units of the edge), projected.
  auto outline = [&](const Face& f, float inset, float radius) {
    std::vector<Vec2> pts;
    float a = 0.5f - inset, rr = std::min(radius, a);
    const float corner[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int c = 0; c < 4; ++c) {
      float cx = corner[c][0] * (a - rr), cy = corner[c][1] * (a - rr);
      // Each corner's quarter turn starts where the previous one ended, so the 28 points run round
      // the face in order and straight edges join the arcs.
      float start = static_cast<float>(c) * static_cast<float>(M_PI) / 2.f;
      for (int k = 0; k <= 6; ++k) {
        float ang = start + static_cast<float>(k) / 6.f * static_cast<float>(M_PI) / 2.f;
        float lu = cx + rr * std::cos(ang), lv = cy + rr * std::sin(ang);
        pts.push_back(P((f.n * 0.5f + f.u * lu + f.v * lv) * e));
      }
    }
    return pts;
  };

  // Hidden faces count too: the hull of all six outlines is the shape of the whole dice.
  std::vector<Vec2> all;
  for (Vec3 n : axes) {
    auto o = outline(face_of(n), 0.f, 0.16f);
    all.insert(all.end(), o.begin(), o.end());
  }
  // A NaN would break the ordering that the sort in hull relies on.
  for (Vec2 q : all)
    if (!finite(q)) return false;
  std::vector<Vec2> silhouette = hull(all);
  if (silhouette.size() < 3) return false;

  Vec2 lo(INFINITY), hi(-INFINITY);
  for (Vec2 q : silhouette) { lo = glm::min(lo, q); hi = glm::max(hi, q); }
  float shadow = std::max(2.f, 0.08f * e * ppu);
  // Room for the shadow: its offset plus half the widest stroke reaches 1.4 shadow widths right
  // and 1.8 down, within the 2 allowed.
  lo -= Vec2(shadow + 3);
  hi += Vec2(shadow * 2 + 3);
  Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  if (off_view(corners, 4)) return false;
  // A whole-pixel origin lets the picture be drawn one to one, without blurring.
  Vec2 origin = glm::floor(lo);
  int w = static_cast<int>(std::ceil(hi.x - origin.x)), h = static_cast<int>(std::ceil(hi.y - origin.y));
  if (w <= 0 || h <= 0 || w > kMaxTexture || h > kMaxTexture) return false;

  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_translate(cr, -origin.x, -origin.y);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  // A soft drop shadow down and to the right.
  Vec2 off{shadow * 0.6f, shadow};
  // Narrowing strokes overlap, so the shadow fades outwards; the four fills alone add up to about
  // 0.25 opacity in the middle.
  for (int i = 0; i < 4; ++i) {
    poly_path(cr, silhouette, off);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.07);
    cairo_set_line_width(cr, shadow * (1.6 - 0.4 * i));
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  // The body, darker at the rounded edges between faces.
  poly_path(cr, silhouette);
  // The inset faces leave this darker colour showing between them.
  set_colour(cr, shaded(d.body, 0.6f));
  cairo_fill(cr);

  for (const Face& f : faces) {
    auto o = outline(f, 0.035f, 0.13f);
    poly_path(cr, o);
    set_colour(cr, shaded(d.body, std::min(1.f, f.shade)));
    cairo_fill_preserve(cr);
    // A sheen from above.
    double y0 = INFINITY, y1 = -INFINITY;
    for (Vec2 q : o) { y0 = std::min<double>(y0, q.y); y1 = std::max<double>(y1, q.y); }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.28 * f.shade);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);

    // Pips dim less than the body: a shade of 0.32 still leaves them 0.69.
    Rgba pip = shaded(d.pips, 0.55f + 0.45f * std::min(1.f, f.shade));
    for (Vec2 at : pip_layout(f.value)) {
      std::vector<Vec2> disc;
      // Projecting the circle point by point flattens it along with its tilted face.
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
    int tw = std::max(w, shot.tex.w), th = std::max(h, shot.tex.h);
    // Stretched copies are looked up by texture pointer, and a later texture could get the same
    // address, so they go before the old one is freed.
    for (auto it = stretched.begin(); it != stretched.end();)
      if (std::get<0>(it->first) == shot.tex.t) { free_tex(it->second); it = stretched.erase(it); } else ++it;
    free_tex(shot.tex);
    shot.tex.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    shot.tex.w = tw;
    shot.tex.h = th;
    if (shot.tex.t) {
      SDL_SetTextureBlendMode(shot.tex.t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(shot.tex.t, SDL_ScaleModeNearest);
    }
  }
  bool ok = shot.tex.t != nullptr;
  if (ok) {
    // Cairo's pixels are premultiplied by alpha, while SDL's blend mode multiplies by it when
    // drawing.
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

}  // namespace eng
