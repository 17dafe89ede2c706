// Keyboard focus: moving among the buttons and toggles, pressing the focused one, its mark.
#include <algorithm>
#include <cmath>

#include "eng/touch.hpp"
#include "eng/ui.hpp"
#include "eng/view.hpp"
#include "world_internal.hpp"

namespace eng {

namespace {

bool pressable(const Node& n) {
  if (auto* b = n.find<UiButton>()) return b->enabled() && b->interactable;
  if (auto* s = n.find<UiSwitch>()) return s->enabled();
  return false;
}

}  // namespace

Node* World::focused() const {
  Node* n = focus_.get();
  return n && !n->dying() && n->is_active() ? n : nullptr;
}

void World::set_focus(Node* n) { focus_ = n ? Ref<Node>(n) : Ref<Node>(); }

void World::set_focus_objects(const std::vector<Node*>& objects) {
  focus_objects_.clear();
  for (Node* n : objects)
    if (n) focus_objects_.emplace_back(n);
}

void World::set_muted(bool on) {
  muted_ = on;
  backend_->mute(on);
}

// A press at the object's middle lands on it: a button or toggle that is not covered, or
// an object whose enabled collider a press there would tap.
bool World::can_press(const Node& n) const {
  if (n.dying() || !n.is_active() || ads().covers_screen()) return false;
  std::optional<Vec2> px = screen_point_of(n);
  if (!px) return false;
  Vec2 s = screen();
  if (px->x < 0 || px->y < 0 || px->x >= s.x || px->y >= s.y) return false;
  Hit h = pick(*px);
  if (auto* r = n.find<UiRect>()) return h.ui == r && pressable(n);
  return h.collider && &h.collider->node() == &n;
}

namespace {

struct At {
  Node* n;
  Vec2 c;
  float h;
};

// Reading order: rows from the top (y up), each row left to right. A row holds what lies
// within half the height of the row's first element.
void reading_order(std::vector<At>& found, std::vector<Node*>& out) {
  std::stable_sort(found.begin(), found.end(), [](const At& a, const At& b) { return a.c.y > b.c.y; });
  for (std::size_t i = 0; i < found.size();) {
    std::size_t j = i + 1;
    while (j < found.size() && found[i].c.y - found[j].c.y < found[i].h * 0.5f) ++j;
    std::stable_sort(found.begin() + static_cast<long>(i), found.begin() + static_cast<long>(j),
                     [](const At& a, const At& b) { return a.c.x < b.c.x; });
    for (std::size_t k = i; k < j; ++k) out.push_back(found[k].n);
    i = j;
  }
}

}  // namespace

std::vector<Node*> World::focus_order() const {
  std::vector<Node*> out;
  // The game's objects first, in the order given; a press at one must reach it.
  for (const Ref<Node>& r : focus_objects_)
    if (Node* n = r.get(); n && !n->find<UiRect>() && can_press(*n) &&
                           std::find(out.begin(), out.end(), n) == out.end())
      out.push_back(n);
  std::vector<At> found;
  for (auto& up : nodes_) {
    Node* n = up.get();
    auto* r = n->find<UiRect>();
    if (!r || !pressable(*n) || !can_press(*n)) continue;
    found.push_back({n, (r->screen_min() + r->screen_max()) * 0.5f, r->screen_max().y - r->screen_min().y});
  }
  reading_order(found, out);
  return out;
}

bool World::press_by_key(const Node& n) {
  std::optional<Vec2> px = screen_point_of(n);
  if (!px) return false;
  input_.push_back({Pending::Press, *px, true});
  input_.push_back({Pending::Release, *px, true});
  return true;
}

void World::focus_keys() {
  int step = 0;
  if (keys_.claim(Key::Tab)) step = 1;
  if (keys_.claim(Key::BackTab)) step = -1;
  if (keys_.claim(Key::Right) || keys_.claim(Key::Down)) step = 1;
  if (keys_.claim(Key::Left) || keys_.claim(Key::Up)) step = -1;
  bool press = keys_.claim(Key::Enter) | keys_.claim(Key::Space);
  if (step != 0) {
    std::vector<Node*> order = focus_order();
    if (order.empty()) {
      focus_.reset();
    } else {
      auto at = std::find(order.begin(), order.end(), focused());
      long n = static_cast<long>(order.size());
      long i = at == order.end() ? (step > 0 ? 0 : n - 1) : ((at - order.begin()) + step + n) % n;
      focus_ = Ref<Node>(order[static_cast<std::size_t>(i)]);
    }
  }
  if (press)
    if (Node* f = focused(); f && can_press(*f)) press_by_key(*f);
}

// A white rounded ring edged in dark round the focused element, seen on light and dark
// looks alike (and unlike the game's own yellow marks).
void World::add_focus_mark(DrawList& d) const {
  Node* f = focused();
  if (!f || !can_press(*f)) return;
  Vec2 mn, mx;
  float corner = 0;
  if (auto* r = f->find<UiRect>()) {
    mn = r->screen_min();
    mx = r->screen_max();
    if (auto* pic = f->find<UiPicture>()) corner = pic->corner * std::abs(f->lossy_scale().y);
  } else {
    Camera* cam = main_camera();
    std::optional<Vec2> c = screen_point_of(*f);
    if (!cam || !c) return;
    // The collider's extent on the screen.
    float radius = 0;
    if (auto* circle = f->find<CircleArea>()) {
      Vec3 a = cam->to_screen(f->to_world(Vec3(circle->offset, 0)));
      Vec3 b = cam->to_screen(f->to_world(Vec3(circle->offset + Vec2(circle->radius, 0), 0)));
      radius = glm::length(Vec2(b - a));
    } else if (auto* box = f->find<BoxArea>()) {
      for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
          Vec2 d = Vec2(cam->to_screen(f->to_world(box->centre + box->size * Vec3(sx, sy, 0)))) - *c;
          radius = std::max({radius, std::abs(d.x), std::abs(d.y)});  // round the box's sides
        }
    }
    if (!(radius > 0)) return;
    mn = *c - Vec2(radius);
    mx = *c + Vec2(radius);
    corner = radius;
  }
  float s = ui_scale(screen());
  auto ring = [&](float pad, float width, Rgba col) {
    DrawList::Ui u;
    u.kind = DrawList::Ui::Picture;
    u.min = mn - Vec2(pad);
    u.max = mx + Vec2(pad);
    u.colour = col;
    u.corner = corner + pad;
    u.ring = width;
    d.ui.push_back(std::move(u));
  };
  ring(8 * s, 7 * s, {0.05f, 0.07f, 0.12f, 0.85f});  // shows on both sides of the white
  ring(5.5f * s, 3 * s, {1.f, 1.f, 1.f, 1});
}

}  // namespace eng
