#include "eng/world.hpp"

#include <utility>

namespace eng {

void World::add_scene(std::string name, SceneBuilder build) { catalogue_[std::move(name)] = std::move(build); }

std::vector<std::string> World::scene_names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : catalogue_) out.push_back(k);
  return out;
}

void World::request_scene(const std::string& name) {
  requests_.push_back(name);
  if (!pending_.empty()) return;  // the first request holds until the replacement
  if (!has_scene(name)) {
    log_.line("no scene named \"" + name + "\"; staying in \"" + scene_ + "\"");
    return;
  }
  pending_ = name;
}

bool World::open_scene(const std::string& name) {
  if (!has_scene(name)) {
    log_.line("no scene named \"" + name + "\"");
    return false;
  }
  pending_ = name;
  replace_scene();
  return true;
}

void World::keep_across_scenes(Node& root) {
  Node* r = &root;
  while (r->parent()) r = r->parent();
  r->kept_ = true;
}

void World::replace_scene() {
  std::string name = std::exchange(pending_, {});
  in_teardown_ = true;
  auto doomed = [](Node* n) {
    Node* r = n;
    while (r->parent()) r = r->parent();
    return !r->kept_;
  };
  // Routines and tweens of the old scene stop before anything is freed.
  for (auto& r : routines_)
    if (!r->dead && r->owner && doomed(&r->owner->node())) {
      r->dead = true;
      if (!r->running && r->h) {
        r->h.destroy();
        r->h = {};
      }
    }
  // The old scene is dying from here on: what its notices attach to it goes with it.
  std::vector<Node*> tops;
  for (auto& n : nodes_)
    if (doomed(n.get())) {
      n->dying_ = true;
      if (!n->parent_) tops.push_back(n.get());
    }
  free_trees(tops, true);
  drop_dead_routines();
  std::erase(scripts_, nullptr);
  scripts_holes_ = false;
  pressed_collider_.reset();
  pressed_ui_.reset();
  taps_.clear();
  clicks_.clear();
  overlapping_.clear();
  in_teardown_ = false;
  // Destroys asked by those notices (of kept objects, say) are applied now.
  apply_destroys();

  building_ = true;
  try {
    catalogue_[name](*this);
  } catch (const std::exception& e) {
    report_error("scene \"" + name + "\"", e.what());
  }
  building_ = false;
  scene_ = name;
  loaded_.push_back(name);
  lifecycle_dirty_ = true;
  layout_ui();
}

}  // namespace eng
