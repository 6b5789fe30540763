/*
 * Checks the progress form's place for a 369 by 90 form on a 1024 by 768 screen.
 */
#include "setup/startup/startup_form_placement.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(StartupFormPlacementTest, ProgressFormPlaces) {
  struct Case {
    const char* name;
    std::optional<ScreenRect> splash;
    ScreenRect expected;
  } cases[] = {
      {"no splash: centred", std::nullopt, {327, 339, 369, 90}},
      {"below the splash", ScreenRect{312, 234, 400, 300}, {562, 559, 369, 90}},
      {"odd splash width rounds down", ScreenRect{312, 234, 401, 300}, {562, 559, 369, 90}},
      {"kept off the bottom and right edges", ScreenRect{600, 500, 400, 300}, {630, 633, 369, 90}},
  };
  // Centred, left is 655 / 2 = 327, rounded down. At the edges, top stops at 768 - 45 - 90 = 633
  // and left at 1024 - 25 - 369 = 630.
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceProgressForm(c.splash, 369, 90, 1024, 768), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace qex
