#include "setup/dialogs/controls/labels/text_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace qex {
namespace {

TEST(TextLayoutTest, TheTextStartsWhereTheLayoutPutsItWhileItFits) {
  const struct {
    const char* layout;
    int box_height;
    int text_height;
    int offset;
  } kCases[] = {
      {"tlTop", 60, 13, 0},
      {"tlCenter", 60, 13, 23},
      {"tlBottom", 60, 13, 47},
      // Two wrapped lines.
      {"tlCenter", 60, 26, 17},
      {"tlBottom", 60, 26, 34},
      // Exactly the text's height, or too low for it: the first line at the top.
      {"tlBottom", 13, 13, 0},
      {"tlCenter", 20, 39, 0},
      {"tlBottom", 20, 39, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.box_height) + "/" +
                 std::to_string(c.text_height));
    EXPECT_EQ(TextLayoutOffset(TextLayoutOf(c.layout), c.box_height, c.text_height), c.offset);
  }
}

}  // namespace
}  // namespace qex
