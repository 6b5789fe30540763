/*
 * Runs tables of inputs and expected results through the number, percentage and status text
 * functions. The expected wording is English and comes from a default-constructed MessageTable, so
 * changing its default entries for these messages breaks the tests.
 */
#include "setup/download/download_texts.h"

#include <gtest/gtest.h>

#include "setup/download/web_download.h"

namespace qex {
namespace {

// The largest int64_t covers 19 digits, and the negative case shows that the sign is not counted
// as a digit. Group size 2 proves that the size is honoured, and 0 that it turns grouping off.
TEST(FormatThousandsTest, GroupsDigitsFromTheRight) {
  struct Case {
    int64_t value;
    int32_t group_size;
    std::string text;
  };
  const Case cases[] = {
      {0, 3, "0"},
      {999, 3, "999"},
      {1000, 3, "1,000"},
      {123456, 3, "123,456"},
      {1234567, 3, "1,234,567"},
      {-1234567, 3, "-1,234,567"},
      {9223372036854775807, 3, "9,223,372,036,854,775,807"},
      {12345, 2, "1,23,45"},
      {12345, 0, "12345"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatThousands(c.value, c.group_size), c.text) << c.value << "/" << c.group_size;
  }
}

// Covers both ends of the range and a total that is too small: 3000 of 1000 works out at 301 and
// is capped to 100.
TEST(DownloadTextsTest, PercentagesAndReceivedTexts) {
  struct Case {
    int64_t received;
    int64_t total;
    int32_t percent;
    std::string text;
  };
  const Case cases[] = {
      {1234567, 2000000, 62, "1,234,567 bytes received, 62% complete"},
      {0, 2000000, 1, "0 bytes received, 1% complete"},
      {2000000, 2000000, 100, "2,000,000 bytes received, 100% complete"},
      // A server that announces too little never shows more than 100.
      {3000, 1000, 100, "3,000 bytes received, 100% complete"},
      // Without a length: always 1, and no percentage in the text.
      {5000, 0, 1, "5,000 bytes received"},
  };
  MessageTable messages;
  for (const Case& c : cases) {
    EXPECT_EQ(DownloadPercent(c.received, c.total), c.percent) << c.received;
    EXPECT_EQ(ReceivedBytesText(messages, c.received, c.total), c.text);
  }
}

// Status 0 has an empty entry, so the detail stands alone; status 2 with no detail must not end in
// a space. 33 and 34 lie on either side of the limit.
TEST(DownloadTextsTest, BindingStatusTexts) {
  struct Case {
    uint32_t status;
    std::string detail;
    std::string text;
  };
  const Case cases[] = {
      {0, "detail only", "detail only"},
      {1, "example.test", "Locating resource example.test"},
      {2, "", "Connecting to"},
      {6, "http://example.test/a", "Finishing data transfer http://example.test/a"},
      {33, "", "Accept ranges"},
      // Unknown statuses count as 0.
      {34, "x", "x"},
  };
  MessageTable messages;
  for (const Case& c : cases) {
    EXPECT_EQ(BindingStatusText(messages, c.status, c.detail), c.text) << c.status;
  }
}

}  // namespace
}  // namespace qex
