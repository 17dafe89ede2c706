/*
 * Gives each of these components a type of its own and a kind() that returns the class name; none
 * overrides a callback or holds state.
 */
#pragma once
// Components the menu scenes carry that do nothing.
#include "eng/feature.hpp"

namespace ludo {

class panlManager : public eng::Script {
 public:
  const char* kind() const override { return "panlManager"; }
  // Both selectors have empty bodies, so calling them, in any order or number, changes nothing.
  void selectSmallLudoPanl() {}
  void selectBigLudoPanl() {}
};

class userName : public eng::Script {
 public:
  const char* kind() const override { return "userName"; }
};

class reco : public eng::Script {
 public:
  const char* kind() const override { return "reco"; }
};

class submenuanim : public eng::Script {
 public:
  const char* kind() const override { return "submenuanim"; }
};

class followp : public eng::Script {
 public:
  const char* kind() const override { return "followp"; }
};

class scaleManager : public eng::Script {
 public:
  const char* kind() const override { return "scaleManager"; }
};

class co : public eng::Script {
 public:
  const char* kind() const override { return "co"; }
};

}  // namespace ludo
