#pragma once
// The painter's state, shared by the painter_*.cpp files beside this one: painter.cpp
// (construction), textures, geometry, world, dice, ui and frame.
#include <SDL.h>
#include <SDL_ttf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "eng/desktop/painter.hpp"

namespace eng {

constexpr int kMaxTexture = 4096;

inline float clamp01f(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
inline Uint8 byte(float v) { return static_cast<Uint8>(std::lround(clamp01f(v) * 255.f)); }
inline SDL_Color sdl(Rgba c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }
inline bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A cache key of N floats made of its parts in order. The parts' sizes are checked when
// compiled: they fill the key exactly, or (Pad::Rest) leave its end zero.
enum class Pad { None, Rest };
template <std::size_t N, Pad pad = Pad::None, std::size_t... M>
std::array<float, N> float_key(const std::array<float, M>&... parts) {
  static_assert(pad == Pad::Rest ? (M + ...) <= N : (M + ...) == N, "the parts do not fill the key");
  std::array<float, N> key{};
  std::size_t i = 0;
  ((std::copy(parts.begin(), parts.end(), key.begin() + static_cast<std::ptrdiff_t>(i)), i += M), ...);
  return key;
}
inline std::array<float, 16> floats_of(const Mat4& m) {
  std::array<float, 16> out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[static_cast<std::size_t>(c * 4 + r)] = m[c][r];
  return out;
}

struct Tex {
  SDL_Texture* t = nullptr;
  int w = 0, h = 0;
  std::uint64_t used = 0;
  float reach = -1;  // the radius about the middle holding every visible texel; < 0: not known
  // The fully opaque band of whole rows and of whole columns through the middle (texels).
  SDL_Rect solid_rows{0, 0, 0, 0}, solid_cols{0, 0, 0, 0};
  std::shared_ptr<std::vector<Uint32>> texels;  // its pixels, read back once it is drawn turned
};

inline void free_tex(Tex& t) {
  if (t.t) SDL_DestroyTexture(t.t);
  t.t = nullptr;
  t.texels.reset();
}

// Cairo keeps premultiplied pixels; SDL blends straight alpha. Fully clear pixels take
// the colour of a neighbour so linear filtering does not pull dark fringes in.
std::vector<Uint32> straight_alpha(cairo_surface_t* s);


struct Painter::Impl {
  SDL_Renderer* r;
  std::string assets;
  FontFiles font_files;
  std::uint64_t frame = 0;
  bool ttf = false;

  struct Picture {
    RsvgHandle* handle = nullptr;  // null: missing, drawn as the fallback
    double w = 64, h = 64;
    std::map<int, Tex> sizes;  // by the long side in pixels
  };
  std::unordered_map<std::string, Picture> pictures;
  Picture fallback;

  std::map<std::tuple<int, int, int, int>, Tex> panels;  // w, h, corner, ring (0: filled)
  std::map<std::tuple<int, bool>, TTF_Font*> fonts;
  std::set<std::tuple<int, bool>> font_failed;
  std::map<std::tuple<std::string, int, bool, int, int>, Tex> texts;  // white letters, tinted when drawn; by text, size, bold, align, wrap
  Tex glow, strip;

  // A picture far larger than the view (a backdrop, a tint over the board) is rasterised
  // only where it is visible, at the view's resolution, and kept while it stays put. A
  // window that comes out as one colour is drawn as a filled rectangle.
  struct WindowKey {
    std::string image;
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
    int w = 0, h = 0;
    bool drawn = false;  // false: the dice is off the view or cannot be drawn
  };
  std::vector<DiceShot> dice_shots;

  // The software renderer (offscreen drawing) stretches a texture through two scratch
  // surfaces on every draw; an unstretched copy is a plain blend. So there each texture
  // drawn upright at another size is drawn from a copy stretched once to that size.
  bool software = false;
  std::map<std::tuple<SDL_Texture*, int, int>, Tex> stretched;  // by source, width, height

  // There a turned picture with a tint costs the renderer's slowest path, which picks each
  // pixel's texel and blends it in one go. The renderer's plain path picks the same texels,
  // so such a picture is drawn unblended into a scratch texture first and tinted and blended
  // into the kept frame here, with the renderer's own arithmetic (tint_blend): the same pixels.
  bool two_step = true;
  Tex* turning = nullptr;  // the Tex of the picture quad() draws, while it draws
  std::vector<Uint32> turn_src, turn_dst;

  // The kept frame: the last frame's picture, in a texture the size of the target. A frame
  // redraws only where an entry (a world item, an interface item, an advert) differs from
  // the last frame's: where the old one lay and where the new one lies.
  struct Entry {
    enum Kind { Varies = -1, Sprite, Dice, UiPicture, UiLabel, Banner, Interstitial };
    int kind = Varies;  // Varies: a world item drawn anew every frame (trails, sparks)
    int index = 0;      // into the frame's world order, or its interface items
    std::string name;   // picture or text
    std::array<float, 26> v{};
    SDL_Rect bounds{0, 0, 0, 0};  // the pixels it touches
    std::array<SDL_Rect, 2> covers{};  // pixels it paints opaque, hiding what lies beneath
    int n_covers = 0;
    bool same(const Entry& o) const { return kind != Varies && kind == o.kind && name == o.name && v == o.v; }
    std::size_t hash() const;  // equal for entries that are the same
  };
  using FrameKey = std::array<float, 18>;  // what places every entry: screen, camera, letterbox, view, background
  bool targets = false;  // the renderer draws into textures
  Tex kept;
  bool kept_valid = false;  // kept holds the last frame, drawn from last_entries
  std::vector<Entry> last_entries;
  FrameKey last_frame{};
  std::vector<DrawList::Item> order;  // the frame's world items, in drawing order

  // Each drawing call widens `touched` by what it covers; while measuring it draws nothing.
  bool measuring = false;
  float touched[4] = {0, 0, 0, 0};  // x0, y0, x1, y1
  SDL_Rect limit{0, 0, 0, 0};  // while a picture with a known reach draws: what it can touch,
  Vec2 limit_mid{0, 0};        // the box around this circle
  float limit_radius = 0;
  bool limited = false;
  std::vector<SDL_Rect> covering;  // what the entry being drawn paints opaque

  // The frame being drawn.
  const DrawList* list = nullptr;
  Letterbox box;
  SDL_Rect view{0, 0, 0, 0};
  float ppu = 1;  // drawable pixels per world unit

  Impl(SDL_Renderer* renderer, std::string dir, FontFiles fonts);
  ~Impl();
  static void drop(Picture& p);
  static void measure(Picture& p);

  // ---- textures -------------------------------------------------------------

  Picture& picture(const std::string& name);
  Tex* picture_texture(const std::string& name, float w, float h);
  Tex* panel_texture(int w, int h, int corner, int ring = 0);
  Tex pattern_texture(int w, int h, cairo_pattern_t* g);
  Tex make_glow();
  Tex make_strip();
  TTF_Font* font(int px, bool bold);
  Tex* text_texture(const std::string& text, int px, bool bold, TextAlign align, int wrap);
  void evict();

  // ---- geometry -------------------------------------------------------------

  void touch(float x0, float y0, float x1, float y1);
  void geometry(SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx, int ni);
  void copy(SDL_Texture* t, const SDL_Rect* src, const SDL_Rect& dst);
  void copy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst);
  void fill(const SDL_Rect& area);
  void cover(SDL_Rect area);

  Vec2 world_px(Vec3 p) const;
  bool off_view(const Vec2* p, int n) const;
  // A picture's quad. With `info` (the Tex of t) what it touches is kept to the circle that
  // holds what it shows (Tex::reach), however it is turned.
  void quad(SDL_Texture* t, const Vec2 c[4], Vec2 uv0, Vec2 uv1, SDL_Color col, Tex* info = nullptr);
  // `solid`: the texture's opaque bands, when known.
  bool upright(SDL_Texture* t, Vec2 a, Vec2 b, SDL_Color col, const Tex* solid = nullptr);
  bool turned(SDL_Texture* t, const SDL_Vertex v[4], Tex* info);
  const std::vector<Uint32>* texels_of(Tex& t);
  void rect_quad(SDL_Texture* t, float x0, float y0, float x1, float y1, SDL_Color col, Vec2 uv0 = {0, 0},
                 Vec2 uv1 = {1, 1}, const Tex* solid = nullptr);

  // ---- world ----------------------------------------------------------------

  void draw_sprite(const DrawList::Sprite& s);
  void draw_window(const std::string& name, const Vec2 c[4], Rgba tint);
  Window rasterise_window(const std::string& name, const Vec2 c[4], SDL_Rect area);
  void draw_spark(const DrawList::Spark& s);
  void draw_trail(const DrawList::Trail& t);
  void draw_dice(const DrawList::Dice& d);
  bool paint_dice(const DrawList::Dice& d, DiceShot& shot);

  // ---- UI -------------------------------------------------------------------

  struct PxRect { float x0, y0, x1, y1; };
  PxRect px_rect(Vec2 mn, Vec2 mx) const;
  void filled(SDL_Texture* t, PxRect p, SDL_Color col, float fill, bool from_left, const Tex* solid = nullptr);
  void panel(PxRect p, Rgba c, float corner_px, float fill = 1, bool from_left = true, float ring_px = 0);
  void draw_picture(const DrawList::Ui& u);
  void label(PxRect p, const std::string& text, float size, bool bold, TextAlign align, Rgba c);
  void draw_label(const DrawList::Ui& u);
  void draw_banner();
  void draw_interstitial();

  // ---- the frame ------------------------------------------------------------

  std::vector<DrawList::Item> world_order() const;
  std::vector<Entry> entries() const;
  void draw_item(const DrawList::Item& it);
  void draw_entry(const Entry& e);
  SDL_Rect drawn_bounds(Entry& e, bool measure_only);  // also sets e's covers
  std::vector<SDL_Rect> damage(std::vector<Entry>& now);
  void draw_back();
  void redraw(SDL_Rect area, const std::vector<Entry>& now);
  bool keep_ready();
  void paint(const DrawList& d, const Letterbox& lb);
};

}  // namespace eng
