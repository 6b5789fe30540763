/*
 * Checks the size texts in two steps: the formatter alone, at its unit limits and with replaced
 * unit names, and then the space functions on a fake drive with one selected component. The fake
 * platform supplies the free bytes, so the expected figures follow from plain arithmetic.
 */
#include "setup/components/component_sizes.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/fake/fake_platform.h"
#include "setup/components/component_table.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

class ComponentSizesTest : public ::testing::Test {
 protected:
  // Declared before the context, which is built from its seams.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

// The cases sit on both sides of each limit; 1,073,741,823 is one byte short of the MB range and
// truncates to 1,048,575 KB.
TEST_F(ComponentSizesTest, FormatSize) {
  const struct {
    int64_t bytes;
    const char* text;
  } cases[] = {{0, "0 bytes"},
               {512, "512 bytes"},
               {1048575, "1,048,575 bytes"},
               {-2000000, "-2,000,000 bytes"},
               {1048576, "1,024 KB"},
               {1500000, "1,464 KB"},
               {1073741823, "1,048,575 KB"},
               {1073741824, "1,024 MB"},
               {5000000000, "4,768 MB"},
               {LLONG_MIN, "-9,223,372,036,854,775,808 bytes"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(FormatSize(ctx.Messages, c.bytes), c.text);
  }
}

TEST_F(ComponentSizesTest, UnitsFollowTheMessageTable) {
  std::vector<std::string> block(MessageTable::kBlockLines);
  block[5] = "Bytes";
  block[6] = "Ko";
  block[7] = "Mo";
  ctx.Messages.ApplyBlock(block);
  EXPECT_EQ(FormatSize(ctx.Messages, 12), "12 Bytes");
  EXPECT_EQ(FormatSize(ctx.Messages, 2 << 20), "2,048 Ko");
}

TEST_F(ComponentSizesTest, SpaceOnTheTargetDrive) {
  ctx.Script.Components = {"Main", "3145728"};
  SeedComponentSizes(ctx);
  DefineComponentEntry(ctx, "Main", "", true);
  // Only D: gets an entry. 10,485,760 free bytes less the 3,145,728 of Main leave 7,340,032, shown
  // as 7,168 KB.
  fake.file_system.free_bytes["D:"] = 10 << 20;
  const struct {
    const char* target;
    const char* available;
    const char* remaining;
  } cases[] = {{"D:\\Apps\\", "10,240 KB", "7,168 KB"},
               {"E:\\Apps\\", "0 bytes", "-3,145,728 bytes"},  // the query fails
               {"", "-1 bytes", "-3,145,729 bytes"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    SetVariable(ctx, "TARGETDIR", c.target, "Test");
    EXPECT_EQ(FormatSpaceAvailable(ctx), c.available);
    EXPECT_EQ(FormatSpaceRemaining(ctx), c.remaining);
  }
  EXPECT_EQ(FormatSpaceRequired(ctx), "3,072 KB");
  // The lower-case name finds "Main" because the lookup ignores case.
  EXPECT_EQ(FormatComponentSize(ctx, "main"), "3,072 KB");
}

}  // namespace
}  // namespace qex
