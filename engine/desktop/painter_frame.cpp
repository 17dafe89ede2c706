/*
 * Paints a draw list, repainting only what differs from the previous frame. paint() sorts the
 * world items back to front, turns them and the interface items into comparable entries, and draws
 * them into a kept texture that is then copied out. When the camera, layout or background changed,
 * or there is no usable kept frame, the view is drawn whole; otherwise damage() matches the
 * entries with the last frame's and gives the rectangles for redraw(). The new entries and their
 * bounds then become the base of the next comparison. The drawing methods read the list, view and
 * order that paint() sets, so they work only while it runs.
 */
#include "painter_impl.hpp"

#include <cstring>

namespace eng {

// A flat picture does not hide a dice that stands in front of it: with no depth
// buffer, each dice is drawn after the items lying behind it and before the rest.
std::vector<DrawList::Item> Painter::Impl::world_order() const {
  const DrawList& d = *list;
  // A larger z is farther away. An index outside its list counts as depth 0 and the item keeps a
  // place in the order; draw_item() skips it later. A trail is placed by its last point.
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
  std::sort(dice_depths.begin(), dice_depths.end(), std::greater<float>());
  std::vector<std::pair<int, DrawList::Item>> banded;
  for (const auto& it : d.order) {
    float z = depth(it);
    int behind = 0;  // dice farther than this item
    for (float dz : dice_depths) behind += dz > z;
    // Dice get odd bands and other items even ones. With dice at z 5 and 2, the dice have bands 1
    // and 3, and a picture at z 3 has one dice behind it, so its band 2 falls between them. At the
    // same depth as a dice the picture comes first, since only strictly farther dice are counted.
    int band = 2 * behind;
    if (it.kind == DrawList::Item::DiceItem)
      band = 2 * static_cast<int>(std::find(dice_depths.begin(), dice_depths.end(), z) - dice_depths.begin()) + 1;
    banded.emplace_back(band, it);
  }
  // This has to be stable: within a band the list's own order decides what lies on top, whatever
  // the z values, and dice of equal depth share a band too.
  std::stable_sort(banded.begin(), banded.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<DrawList::Item> out;
  for (auto& [b, it] : banded) out.push_back(it);
  return out;
}

// Entries come out in drawing order: world items, interface items, then the banner and the
// interstitial on top. damage() uses an entry's position to tell what lies above it.
std::vector<Painter::Impl::Entry> Painter::Impl::entries() const {
  const DrawList& d = *list;
  std::vector<Entry> out;
  out.reserve(order.size() + d.ui.size() + 2);
  constexpr std::size_t kLength = std::tuple_size_v<decltype(Entry::v)>;
  auto ok = [](int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; };
  for (std::size_t k = 0; k < order.size(); ++k) {
    const DrawList::Item& it = order[k];
    Entry& e = out.emplace_back();
    // This is the place in `order`, not in the sprite or dice list. same() does not compare it, so
    // an item whose place merely shifted can still match.
    e.index = static_cast<int>(k);
    // Trails, sparks and items with a bad index fail both tests and stay Varies, which matches
    // nothing in the last frame.
    if (it.kind == DrawList::Item::SpriteItem && ok(it.index, d.sprites.size())) {
      const auto& q = d.sprites[it.index];
      e.kind = Entry::Sprite;
      e.name = q.image;
      // The matrix gives 16 floats and the size and colour 6, so 22 of the 26 are used and the
      // rest stay zero. Whatever else comes to affect how a sprite looks must go into its key too,
      // or a change in it would leave the old pixels standing.
      e.v = float_key<kLength, Pad::Rest>(floats_of(q.world),
                                          std::array{q.size.x, q.size.y, q.colour.r, q.colour.g, q.colour.b, q.colour.a});
    } else if (it.kind == DrawList::Item::DiceItem && ok(it.index, d.dice.size())) {
      const auto& q = d.dice[it.index];
      e.kind = Entry::Dice;
      e.v = float_key<kLength, Pad::Rest>(
          floats_of(q.world),
          std::array{q.edge, q.body.r, q.body.g, q.body.b, q.body.a, q.pips.r, q.pips.g, q.pips.b, q.pips.a});
    }
  }
  for (std::size_t k = 0; k < d.ui.size(); ++k) {
    const DrawList::Ui& u = d.ui[k];
    Entry& e = out.emplace_back();
    e.index = static_cast<int>(k);
    e.kind = u.kind == DrawList::Ui::Picture ? Entry::UiPicture : Entry::UiLabel;
    e.name = u.kind == DrawList::Ui::Picture ? u.image : u.text;
    e.v = float_key<kLength, Pad::Rest>(std::array{u.min.x, u.max.x, u.min.y, u.max.y, u.colour.r, u.colour.g,
                                                   u.colour.b, u.colour.a, u.fill, u.fill_left ? 1.f : 0.f, u.corner,
                                                   u.font_size, u.bold ? 1.f : 0.f, static_cast<float>(u.align)});
  }
  if (d.banner) out.emplace_back().kind = Entry::Banner;
  if (d.interstitial) out.emplace_back().kind = Entry::Interstitial;
  return out;
}

void Painter::Impl::draw_item(const DrawList::Item& it) {
  const DrawList& d = *list;
  auto in = [&](std::size_t n) { return it.index >= 0 && static_cast<std::size_t>(it.index) < n; };
  switch (it.kind) {
    case DrawList::Item::SpriteItem: if (in(d.sprites.size())) draw_sprite(d.sprites[it.index]); break;
    case DrawList::Item::DiceItem: if (in(d.dice.size())) draw_dice(d.dice[it.index]); break;
    case DrawList::Item::TrailItem: if (in(d.trails.size())) draw_trail(d.trails[it.index]); break;
    case DrawList::Item::SparkItem: if (in(d.sparks.size())) draw_spark(d.sparks[it.index]); break;
  }
}

// The index points into this frame's `order` or `list->ui`, so only entries built for this frame
// can be drawn. Those of the last frame serve for comparison alone.
void Painter::Impl::draw_entry(const Entry& e) {
  switch (e.kind) {
    case Entry::Varies:
    case Entry::Sprite:
    case Entry::Dice: draw_item(order[static_cast<std::size_t>(e.index)]); break;
    case Entry::UiPicture: draw_picture(list->ui[static_cast<std::size_t>(e.index)]); break;
    case Entry::UiLabel: draw_label(list->ui[static_cast<std::size_t>(e.index)]); break;
    case Entry::Banner: draw_banner(); break;
    case Entry::Interstitial: draw_interstitial(); break;
  }
}

// The pixels an entry touches (within the view), drawn as it is measured or only measured.
SDL_Rect Painter::Impl::drawn_bounds(Entry& e, bool measure_only) {
  // The box starts inside out, so that the first touch() sets all four sides and an entry that
  // touches nothing is recognised below.
  touched[0] = touched[1] = INFINITY;
  touched[2] = touched[3] = -INFINITY;
  covering.clear();
  measuring = measure_only;
  draw_entry(e);
  measuring = false;
  // Largest first, because only as many as `covers` has room for are kept.
  std::sort(covering.begin(), covering.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
    return std::int64_t(a.w) * a.h > std::int64_t(b.w) * b.h;
  });
  e.n_covers = static_cast<int>(std::min(covering.size(), e.covers.size()));
  std::copy_n(covering.begin(), e.n_covers, e.covers.begin());
  SDL_Rect out{0, 0, 0, 0};
  if (!(touched[0] <= touched[2] && touched[1] <= touched[3])) return out;
  // A pixel of margin: the renderer rounds edges either way.
  float x0 = std::max(touched[0] - 1.f, static_cast<float>(view.x)),
        y0 = std::max(touched[1] - 1.f, static_cast<float>(view.y)),
        x1 = std::min(touched[2] + 1.f, static_cast<float>(view.x + view.w)),
        y1 = std::min(touched[3] + 1.f, static_cast<float>(view.y + view.h));
  if (!(x1 > x0 && y1 > y0)) return out;
  // Rounded outwards: in a view starting at 0, a touch from 10.2 to 20.5 is widened to 9.2 to 21.5
  // and gives x 9 and width 13.
  out.x = static_cast<int>(std::floor(x0));
  out.y = static_cast<int>(std::floor(y0));
  out.w = static_cast<int>(std::ceil(x1)) - out.x;
  out.h = static_cast<int>(std::ceil(y1)) - out.y;
  return out;
}

std::size_t Painter::Impl::Entry::hash() const {
  std::size_t h = std::hash<std::string>{}(name) ^ (static_cast<std::size_t>(kind + 1) * 0x9E3779B97F4A7C15ull);
  for (float f : v) {
    f += 0.f;  // -0 as 0: they are the same
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 0x100000001B3ull;
  }
  return h;
}

namespace {

std::int64_t area(const SDL_Rect& a) { return std::int64_t(a.w) * a.h; }

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Few rectangles covering the given ones: those that overlap or lie close are joined.
std::vector<SDL_Rect> merged(const std::vector<SDL_Rect>& in) {
  constexpr std::int64_t kSlack = 48 * 48;  // joining may cover this much more
  constexpr std::size_t kMost = 12;
  std::vector<SDL_Rect> out;
  for (SDL_Rect a : in) {
    if (a.w <= 0 || a.h <= 0) continue;
    // After a join `a` is larger and may reach rectangles that were too far off before, so the
    // search starts over. Each join takes one out of `out`, so it ends.
    for (bool again = true; again;) {
      again = false;
      for (std::size_t j = 0; j < out.size(); ++j) {
        SDL_Rect u = joined(a, out[j]);
        // Two 10 by 10 rectangles in a row with a gap of 30 have a union of 50 by 10: 500 is below
        // 200 + 2304, so they are joined.
        if (area(u) <= area(a) + area(out[j]) + kSlack) {
          a = u;
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
          again = true;
          break;
        }
      }
    }
    out.push_back(a);
  }
  // Still too many: the pair whose union adds the least area is joined, now without regard to the
  // slack.
  while (out.size() > kMost) {
    std::size_t bi = 0, bj = 1;
    std::int64_t best = INT64_MAX;
    for (std::size_t i = 0; i < out.size(); ++i)
      for (std::size_t j = i + 1; j < out.size(); ++j) {
        std::int64_t grow = area(joined(out[i], out[j])) - area(out[i]) - area(out[j]);
        if (grow < best) best = grow, bi = i, bj = j;
      }
    out[bi] = joined(out[bi], out[bj]);
    // bj is greater than bi, so the erase does not move the joined rectangle.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  return out;
}

// `area` less `hole`: up to four rectangles, added to `out`.
void cut(const SDL_Rect& area, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
  SDL_Rect in;
  if (!SDL_IntersectRect(&area, &hole, &in)) {
    out.push_back(area);
    return;
  }
  const int ax1 = area.x + area.w, ay1 = area.y + area.h, ix1 = in.x + in.w, iy1 = in.y + in.h;
  // The strips above and below take the full width, those at the sides only the height of the
  // hole, so none overlap. A 2 by 2 hole at (4, 4) in a 10 by 10 area leaves 40 + 40 + 8 + 8 = 96
  // pixels. A hole over the whole area leaves nothing.
  if (in.y > area.y) out.push_back({area.x, area.y, area.w, in.y - area.y});
  if (iy1 < ay1) out.push_back({area.x, iy1, area.w, ay1 - iy1});
  if (in.x > area.x) out.push_back({area.x, in.y, in.x - area.x, in.h});
  if (ix1 < ax1) out.push_back({ix1, in.y, ax1 - ix1, in.h});
}

}  // namespace

// Gives each entry of `now` the bounds of the same entry in the last frame where there is
// one in the same order. The places of the others, old and new, are what has to be redrawn,
// less what an unchanged opaque entry above them hides in both frames.
std::vector<SDL_Rect> Painter::Impl::damage(std::vector<Entry>& now) {
  constexpr std::size_t kNone = SIZE_MAX;
  std::unordered_map<std::size_t, std::vector<std::size_t>> at;
  for (std::size_t i = 0; i < last_entries.size(); ++i)
    if (last_entries[i].kind != Entry::Varies) at[last_entries[i].hash()].push_back(i);
  std::vector<std::size_t> old_of(now.size(), kNone);
  std::vector<bool> matched(last_entries.size(), false);
  std::size_t next = 0;  // matches keep the order: only later old entries are candidates
  for (std::size_t j = 0; j < now.size(); ++j) {
    Entry& e = now[j];
    if (e.kind != Entry::Varies)
      if (auto it = at.find(e.hash()); it != at.end())
        for (std::size_t i : it->second)
          if (i >= next && !matched[i] && last_entries[i].same(e)) {
            old_of[j] = i;
            break;
          }
    if (old_of[j] != kNone) {
      const Entry& was = last_entries[old_of[j]];
      matched[old_of[j]] = true;
      // From A B C to B A C, B takes old place 1 and C old place 2, but A lies before B's match
      // and stays unmatched. Its old and new places are then redrawn, as they must be, since the
      // stacking changed.
      next = old_of[j] + 1;
      // Old bounds still hold because paint() comes here only when the frame key is unchanged.
      e.bounds = was.bounds;
      e.covers = was.covers;
      e.n_covers = was.n_covers;
    } else {
      e.bounds = drawn_bounds(e, true);
    }
  }
  // The opaque covers of the unchanged entries, each with its place in the new and the old order.
  struct Cover {
    SDL_Rect area;
    std::size_t now_at, old_at;
  };
  std::vector<Cover> covers;
  for (std::size_t j = 0; j < now.size(); ++j)
    if (old_of[j] != kNone)
      for (int k = 0; k < now[j].n_covers; ++k) covers.push_back({now[j].covers[static_cast<std::size_t>(k)], j, old_of[j]});
  std::vector<SDL_Rect> out, pieces, rest;
  // A new entry is compared with the covers by their new places, an old one by their old places.
  // Each cover above it is cut out of the pieces left so far.
  auto add = [&](const SDL_Rect& area, bool in_now, std::size_t at_index) {
    if (area.w <= 0 || area.h <= 0) return;
    pieces.assign(1, area);
    for (const Cover& c : covers) {
      if ((in_now ? c.now_at : c.old_at) <= at_index) continue;  // not above it
      rest.clear();
      for (const SDL_Rect& p : pieces) cut(p, c.area, rest);
      pieces.swap(rest);
      if (pieces.empty()) return;
    }
    out.insert(out.end(), pieces.begin(), pieces.end());
  };
  for (std::size_t j = 0; j < now.size(); ++j)
    if (old_of[j] == kNone) add(now[j].bounds, true, j);
  for (std::size_t i = 0; i < last_entries.size(); ++i)
    if (!matched[i]) add(last_entries[i].bounds, false, i);
  return merged(out);
}

// The black bars and the background, on the current target.
void Painter::Impl::draw_back() {
  SDL_RenderSetClipRect(r, nullptr);
  // The fills must replace the old pixels, not mix with them; blending is turned on again for the
  // entries.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  // This clip stays set, keeping the entries drawn next off the black bars.
  SDL_RenderSetClipRect(r, &view);
  SDL_Color bg = sdl(list->background);
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(r, &view);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// The background and every entry that reaches into `area`, drawn there only.
void Painter::Impl::redraw(SDL_Rect area, const std::vector<Entry>& now) {
  SDL_Rect clip;
  if (!SDL_IntersectRect(&area, &view, &clip)) return;
  SDL_RenderSetClipRect(r, &clip);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_Color bg = sdl(list->background);
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(r, &clip);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  // Unchanged entries are drawn again too, because the fill has wiped them here. Bounds that were
  // too small would leave a piece of an entry missing.
  for (const Entry& e : now)
    if (SDL_HasIntersection(&e.bounds, &clip)) draw_entry(e);
}

// The kept frame's texture, the size of the target; false when there can be none.
bool Painter::Impl::keep_ready() {
  int w = 0, h = 0;
  if (!targets || SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (!kept.t || kept.w != w || kept.h != h) {
    free_tex(kept);
    // A new texture holds no earlier frame, so the next drawing must be whole.
    kept_valid = false;
    kept.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    kept.w = w;
    kept.h = h;
    if (!kept.t) return false;
    SDL_SetTextureBlendMode(kept.t, SDL_BLENDMODE_NONE);
  }
  return true;
}

void Painter::Impl::paint(const DrawList& d, const Letterbox& lb) {
  ++frame;
  list = &d;
  box = lb;
  view = {static_cast<int>(std::floor(box.origin.x)), static_cast<int>(std::floor(box.origin.y)),
          static_cast<int>(std::lround(box.screen.x * box.scale)), static_cast<int>(std::lround(box.screen.y * box.scale))};
  // With scale 2, a screen height of 800 and a half height of 5 this is 2 * 800 / 10 = 160 pixels
  // per unit. A half height of zero or less gives 0, and then no world items are drawn.
  ppu = d.half_height > 0 ? box.scale * d.screen.y / (2.f * d.half_height) : 0.f;

  order.clear();
  if (ppu > 0 && std::isfinite(ppu)) order = world_order();
  std::vector<Entry> now = entries();
  // World entries are keyed in world units, so a camera move does not show in them; this key
  // catches it and forces a whole redraw.
  const FrameKey fk = float_key<std::tuple_size_v<FrameKey>>(
      std::array{d.screen.x, d.screen.y, d.camera.x, d.camera.y, d.camera.z, d.half_height, box.origin.x, box.origin.y,
                 box.scale, box.screen.x, box.screen.y, float(view.x), float(view.y), float(view.w), float(view.h),
                 d.background.r, d.background.g, d.background.b});
  // If this fails, the frame is drawn straight onto the current target, and whole.
  bool kept_ok = keep_ready() && SDL_SetRenderTarget(r, kept.t) == 0;
  bool whole = !kept_ok || !kept_valid || fk != last_frame;
  std::vector<SDL_Rect> areas;
  if (!whole) {
    areas = damage(now);
    // Most of the view changed: drawing it whole is no dearer.
    std::int64_t sum = 0;
    for (const SDL_Rect& a : areas) sum += area(a);
    // With no change the sum is 0, nothing is redrawn and the kept frame is just copied out.
    // Overlapping areas count twice.
    whole = sum * 2 > area(view);
  }
  if (whole) {
    draw_back();
    // Drawing whole also records the bounds and covers that the next frame's damage() reuses.
    for (Entry& e : now) e.bounds = drawn_bounds(e, false);
  } else {
    // Areas may overlap: each redraw starts from the background, so translucent entries are not
    // blended twice.
    for (const SDL_Rect& a : areas) redraw(a, now);
  }
  if (kept_ok) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderCopy(r, kept.t, nullptr, nullptr);
  }
  // Without a kept texture the next frame has nothing to build on and is drawn whole.
  kept_valid = kept_ok;
  last_entries = std::move(now);
  last_frame = fk;
  SDL_RenderSetClipRect(r, nullptr);
  if (frame % 120 == 0) evict();
  // The list belongs to the caller and is not held past this call.
  list = nullptr;
}

}  // namespace eng
