#include "painter_impl.hpp"

namespace eng {

// A flat picture does not hide a dice that stands in front of it: with no depth
// buffer, each dice is drawn after the items lying behind it and before the rest.
std::vector<DrawList::Item> Painter::Impl::world_order() const {
  const DrawList& d = *list;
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
    int band = 2 * behind;
    if (it.kind == DrawList::Item::DiceItem)
      band = 2 * static_cast<int>(std::find(dice_depths.begin(), dice_depths.end(), z) - dice_depths.begin()) + 1;
    banded.emplace_back(band, it);
  }
  std::stable_sort(banded.begin(), banded.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<DrawList::Item> out;
  for (auto& [b, it] : banded) out.push_back(it);
  return out;
}

Painter::Impl::ItemKey Painter::Impl::key_of(const DrawList::Item& it) const {
  const DrawList& d = *list;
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

// The black bars, the background and the world items [0, n) on the current target.
void Painter::Impl::draw_back(const std::vector<DrawList::Item>& order, std::size_t n) {
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderSetClipRect(r, &view);
  SDL_Color bg = sdl(list->background);
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(r, &view);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (std::size_t i = 0; i < n; ++i) draw_item(order[i]);
}

// Makes the kept layer hold items [0, n); false when it cannot.
bool Painter::Impl::keep_back(const std::vector<DrawList::Item>& order, std::size_t n) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (!kept.t || kept.w != w || kept.h != h) {
    free_tex(kept);
    kept.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    kept.w = w;
    kept.h = h;
    if (!kept.t) return false;
    SDL_SetTextureBlendMode(kept.t, SDL_BLENDMODE_NONE);
  }
  if (SDL_SetRenderTarget(r, kept.t) != 0) return false;
  draw_back(order, n);
  SDL_SetRenderTarget(r, nullptr);
  kept_items = n;
  kept_made = frame;
  return true;
}

void Painter::Impl::paint(const DrawList& d, const Letterbox& lb) {
  ++frame;
  list = &d;
  box = lb;
  view = {static_cast<int>(std::floor(box.origin.x)), static_cast<int>(std::floor(box.origin.y)),
          static_cast<int>(std::lround(box.screen.x * box.scale)), static_cast<int>(std::lround(box.screen.y * box.scale))};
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
  bool kept_ok = targets && kept.t && fk == last_frame && kept_items <= same && kept_items > 0;
  // Remade when it no longer holds, or when more has stood still for a while.
  constexpr std::size_t kFewest = 8;
  constexpr std::uint64_t kSettle = 15;
  if (targets && same >= kFewest && (!kept_ok || (same > kept_items && frame - kept_made >= kSettle)))
    kept_ok = keep_back(order, same);
  if (!kept_ok) kept_items = 0;
  last_items = std::move(items);
  last_frame = fk;

  std::size_t first = 0;
  if (kept_ok) {
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderCopy(r, kept.t, nullptr, nullptr);
    SDL_RenderSetClipRect(r, &view);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    first = kept_items;
  } else {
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
  if (frame % 120 == 0) evict();
  list = nullptr;
}

}  // namespace eng
