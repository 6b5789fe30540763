/*
 * Splits one mixed command line and checks both lists, including their order.
 */
#include "framework/api/program_arguments.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(ProgramArguments, ModuleLibrariesAreLoadedTheRestIsLeftToThem) {
  using Texts = std::vector<std::string>;
  // ".zpk" has no name and "plik.zpk.xml" only contains the extension, so both belong to the
  // others; the upper-case ".ZPK" is still a module.
  const ProgramArguments split =
      SplitProgramArguments({"VqSiatka.zpk", "C:\\Dane\\klienci.xml",
                             "C:\\Moduły\\VQUSTAWIENIA.ZPK", ".zpk", "--x", "plik.zpk.xml"});
  EXPECT_EQ(split.modules, (Texts{"VqSiatka.zpk", "C:\\Moduły\\VQUSTAWIENIA.ZPK"}));
  EXPECT_EQ(split.others, (Texts{"C:\\Dane\\klienci.xml", ".zpk", "--x", "plik.zpk.xml"}));
}

}  // namespace
}  // namespace framework
