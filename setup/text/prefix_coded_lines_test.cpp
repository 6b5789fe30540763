#include "setup/text/prefix_coded_lines.h"

#include <gtest/gtest.h>

#include "setup/text/exceptions.h"

namespace qex {
namespace {

// Lines that share beginnings, lines that share none, empty lines and lines of which one is the
// beginning of the other read back as added, across the lines kept whole.
TEST(PrefixCodedLinesTest, LinesReadBackAsAdded) {
  std::vector<std::string> added;
  for (int i = 0; i < 40; ++i) added.push_back("C:\\src\\setup.qsp*" + std::to_string(i * 7));
  for (const char* line : {"", "C:\\src", "", "D:\\other.qsp*1", "D:\\other.qsp*12", "D:\\other"}) {
    added.push_back(line);
  }
  added.push_back(std::string(70000, 'a') + "b");
  added.push_back(std::string(70000, 'a') + "c");
  PrefixCodedLines lines;
  for (const std::string& line : added) lines.Add(line);
  ASSERT_EQ(lines.Count(), static_cast<int>(added.size()));
  EXPECT_EQ(lines.Lines(), added);
  for (size_t i = 0; i < added.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines.Get(static_cast<long long>(i)), added[i]);
  }
  for (long long index : {-1LL, static_cast<long long>(added.size())}) {
    EXPECT_THROW(lines.Get(index), EStringListError);
  }
}

}  // namespace
}  // namespace qex
