/*
 * Runs the MSXML lookup against a made-up set of paths, so the result does not depend on the
 * machine.
 */
#include "framework/data/xml_dataset/msxml_versions.h"

#include <gtest/gtest.h>

#include <set>

namespace framework::data {
namespace {

TEST(MsxmlVersionsTest, ListsWhatExistsButVersionFour) {
  std::set<std::string> files = {"C:\\W\\msxml6.dll", "C:\\W\\msxml4.dll", "C:\\W\\msxml3.dll"};
  auto exists = [&](const std::string& path) { return files.count(path) > 0; };
  // The result follows the probing order, and the absent msxml2.dll is left out.
  EXPECT_EQ(InstalledMSXMLVersions("C:\\W", exists),
            (std::vector<std::string>{"msxml3.dll", "msxml6.dll"}));
}

}  // namespace
}  // namespace framework::data
