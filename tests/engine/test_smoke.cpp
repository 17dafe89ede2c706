/*
 * Runs one frame of an empty world and checks the count.
 */
#include <gtest/gtest.h>

#include "eng/world.hpp"

TEST(World, RunsAnEmptyFrame) {
  eng::HeadlessBackend b;
  eng::World w(b);
  w.run_frame();
  EXPECT_EQ(w.frames(), 1u);
}
