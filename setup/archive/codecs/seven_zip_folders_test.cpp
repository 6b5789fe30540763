#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/archive/codecs/testing/codec_test_support.h"

namespace qex::archive {
namespace {

using testing::Fixture;

// Whole coder chains as 7zz writes them: filters over LZMA and LZMA2, BCJ2 fed by three
// decoders, LZMA with other literal settings.
TEST(SevenZipFoldersTest, DecodesFoldersThat7zzWrote) {
  struct Case {
    const char* archive;
    const char* original;
  };
  const Case cases[] = {
      {"code.mx9.7z", "code.bin"},
      {"code.bcj.7z", "code.bin"},
      {"mixed.lzma.7z", "mixed.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    EXPECT_EQ(testing::DecodeFirstFolder(testing::ParseSevenZipLayout(Fixture(c.archive))),
              Fixture(c.original));
  }
}

TEST(SevenZipFoldersTest, DecodesWhat7zzPacksAtItsStrongestSettings) {
  if (!testing::HaveTool("7zz"))
    GTEST_SKIP() << "7zz is not available (Windows builds use fixtures)";
  testing::ScratchDir dir;
  std::vector<uint8_t> input = testing::ReadFileBytes(::testing::internal::GetArgvs()[0]);
  input.resize(std::min<size_t>(input.size(), 3 << 20));
  testing::WriteFileBytes(dir / "input.exe", input);
  const std::string archive = (dir / "a.7z").string();
  ASSERT_TRUE(testing::RunCommand("7zz a -mx=9 -mf=BCJ2 -mhc=off '" + archive + "' '" +
                                  (dir / "input.exe").string() + "' >/dev/null"));
  const testing::SevenZipLayout layout =
      testing::ParseSevenZipLayout(testing::ReadFileBytes(archive));
  ASSERT_EQ(layout.folders.at(0).coders.size(), 4u);
  EXPECT_EQ(testing::DecodeFirstFolder(layout), input);
}

}  // namespace
}  // namespace qex::archive
