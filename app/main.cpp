#include "eng/world.hpp"

int main() {
  eng::HeadlessBackend b;
  eng::World w(b);
  w.run_frame();
  return 0;
}
