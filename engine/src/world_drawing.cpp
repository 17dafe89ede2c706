/*
 * Takes a snapshot of the world as a flat DrawList. Scene features go into one array per kind, and
 * a separate sorted list of kind and index gives the order to draw them in across the arrays.
 * Interface elements follow in their own list, already in drawing order, and the focus mark is
 * added after them so that it comes last.
 */
#include "eng/world.hpp"

#include <algorithm>
#include <cmath>

#include "eng/touch.hpp"
#include "eng/ui.hpp"

namespace eng {

DrawList World::build_draw_list() const {
  DrawList d;
  d.screen = screen();
  if (Camera* cam = main_camera()) {
    d.camera = cam->node().position();
    d.half_height = cam->half_height;
    d.background = cam->background;
  }
  // The key carries the item by index, so sorting moves no sprite, trail or spark data.
  struct Key { int group, order; float z; std::size_t seq; DrawList::Item item; };
  std::vector<Key> keys;
  double now = clock_.now_exact();
  std::size_t seq = 0;
  for (auto& n : nodes_) {
    if (n->dying() || !n->is_active()) continue;
    for (auto& f : n->features_) {
      if (!f->enabled()) continue;
      Feature* p = f.get();
      float z = n->position().z;
      if (auto* s = dynamic_cast<SpriteView*>(p)) {
        d.sprites.push_back({s->image, n->world_matrix(), s->size, s->colour()});
        keys.push_back({1, s->order(), z, seq++, {DrawList::Item::SpriteItem, int(d.sprites.size() - 1)}});
      } else if (auto* m = dynamic_cast<DiceMesh*>(p)) {
        d.dice.push_back({n->world_matrix(), m->edge, m->body, m->pips, m->faces});
        keys.push_back({0, m->order, z, seq++, {DrawList::Item::DiceItem, int(d.dice.size() - 1)}});
      } else if (auto* t = dynamic_cast<TrailView*>(p)) {
        // A trail needs two points to make a line.
        if (t->points().size() < 2) continue;
        DrawList::Trail tr{{}, {}, t->start_colour, t->end_colour, t->width};
        for (auto& pt : t->points()) {
          tr.points.push_back(pt.at);
          // Age runs from 0 for a fresh point to 1 at the end of its lifetime; 0.5 s into a
          // lifetime of 2 s gives 0.25. A lifetime of zero counts as fully aged, which also avoids
          // the division.
          tr.age.push_back(t->lifetime > 0 ? float(std::clamp((now - pt.born) / t->lifetime, 0.0, 1.0)) : 1.f);
        }
        d.trails.push_back(std::move(tr));
        keys.push_back({1, t->order, z, seq++, {DrawList::Item::TrailItem, int(d.trails.size() - 1)}});
      } else if (auto* e = dynamic_cast<SparkEffect*>(p); e && e->playing()) {
        float age = float(now - e->started_at());
        float k = age / e->lifetime;
        // Sparks are not stored between frames. The same seed gives the same angles and speeds
        // again, so each spark keeps its path while only age grows; the seed holds as long as the
        // play count and the number of items queued before it stay the same.
        Random r(static_cast<std::uint64_t>(e->plays()) * 7919u + seq);
        Vec3 c = n->position();
        for (int i = 0; i < e->count; ++i) {
          float ang = r.real_between(0.f, 6.2831853f), sp = e->speed * r.real_between(0.4f, 1.f);
          Vec3 at = c + Vec3(std::cos(ang), std::sin(ang), 0) * sp * age;
          Rgba col = e->colour;
          col.a *= 1.f - k;
          // Halfway through the lifetime, k = 0.5: the alpha is half and the size three quarters
          // of the start.
          d.sparks.push_back({at, col, e->size * (1.f - 0.5f * k)});
          keys.push_back({1, e->order, z, seq++, {DrawList::Item::SparkItem, int(d.sparks.size() - 1)}});
        }
      }
    }
  }
  // Group 0, the dice, goes before everything else whatever its order value. After order and
  // depth, seq settles ties by the order in which items were found.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.seq < b.seq;
  });
  for (auto& k : keys) d.order.push_back(k.item);

  // Interface, canvas by canvas, in tree order.
  std::vector<std::pair<int, Node*>> canvases;
  for (auto& n : nodes_)
    if (auto* c = n->find<Canvas>(); c && n->is_active() && !n->dying()) canvases.push_back({c->order, n.get()});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, root] : canvases) {
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
      Node* c = stack.back();
      stack.pop_back();
      // Skipping here leaves out the whole subtree, as its children are never pushed.
      if (!c->active_flag()) continue;
      if (auto* r = c->find<UiRect>()) {
        Vec2 mn = r->screen_min(), mx = r->screen_max();
        if (auto* pic = c->find<UiPicture>(); pic && pic->enabled()) {
          DrawList::Ui u;
          u.kind = DrawList::Ui::Picture;
          u.min = mn;
          u.max = mx;
          u.colour = pic->colour();
          u.image = pic->image;
          u.fill = pic->fill();
          u.fill_left = pic->filled_from_left;
          u.corner = pic->corner * std::abs(c->lossy_scale().y);
          d.ui.push_back(std::move(u));
        }
        // The label is added after the picture of the same node, so text lies over its background.
        if (auto* lab = c->find<UiLabel>(); lab && lab->enabled() && !lab->text().empty()) {
          DrawList::Ui u;
          u.kind = DrawList::Ui::Label;
          u.min = mn;
          u.max = mx;
          u.colour = lab->colour();
          u.text = lab->text();
          u.font_size = lab->font_size * c->lossy_scale().y;
          u.bold = lab->bold;
          u.align = lab->align;
          d.ui.push_back(std::move(u));
        }
      }
      // Pushed in reverse, the first child is popped first: children A and B come out as A, all
      // below A, then B.
      for (auto it = c->children_.rbegin(); it != c->children_.rend(); ++it) stack.push_back(*it);
    }
  }
  add_focus_mark(d);
  d.banner = ads().banner_shown();
  d.interstitial = ads().covers_screen();
  return d;
}

}  // namespace eng
