#include "setup/statements/dialogs/web_media_block.h"

#include <gtest/gtest.h>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

// The stored form of a plain value, as the script compiler writes it.
std::string Scramble(const std::string& plain) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string pairs;
  for (unsigned char c : plain) {
    pairs.push_back(kDigits[c & 0x0F]);
    pairs.push_back(kDigits[c >> 4]);
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    pairs[i] = static_cast<char>(pairs[i] ^ static_cast<char>(i & 0xFF));
  }
  return pairs;
}

TEST(UnscrambleWebMediaValueTest, ReadsPairsLowDigitFirstAfterThePositionMask) {
  const struct {
    std::string stored;
    std::string plain;
  } cases[] = {
      {"", ""},
      // "14" unmasked: '1' ^ 0, '4' ^ 1 = '5': the pair "15" read as 0x51.
      {std::string("1") + static_cast<char>('5' ^ 1), "Q"},
      {Scramble("s3cr\xE9t"), "s3cr\xE9t"},
      // A last character without its pair is dropped.
      {Scramble("ab") + "x", "ab"},
      // A pair that is no hexadecimal number gives nothing.
      {std::string("zz") + Scramble("b").substr(0, 0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UnscrambleWebMediaValue(c.stored), c.plain) << c.plain;
  // Long values: the mask wraps after 256 positions.
  const std::string long_value(300, 'k');
  EXPECT_EQ(UnscrambleWebMediaValue(Scramble(long_value)), long_value);
}

class WebMediaBlockTest : public ScriptTest {};

TEST_F(WebMediaBlockTest, SelectsTheNamedBlockOrElseTheOfflineOne) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"Tools", "tools-secret"},
      {"TOOLS", "tools-secret"},  // names are compared without case
      {"Other", "offline-secret"},
  };
  for (const auto& c : cases) {
    Load({"Set Variable|BASE|http://example.test/",
          std::string("Web Media Block|") + c.name +
              "|$BASE$a.7zip$NEWLINE$$NEWLINE$http://mirror.test/a|"},
         "[web media]\n|tools\n|" + Scramble("tools-secret") + "\n|OFFLINE\n|" +
             Scramble("offline-secret") + "\n");
    Run();
    const WebMediaBlock& block = ctx.Media.Block;
    EXPECT_EQ(block.Value, c.value) << c.name;
    EXPECT_EQ(block.ArchivePath, Var("ENGINECACHE") + c.name + ".7zip") << c.name;
    EXPECT_EQ(block.Sources,
              (std::vector<std::string>{"http://example.test/a.7zip", "http://mirror.test/a"}))
        << c.name;
  }
  // Neither the name nor "offline": no value.
  Load({"Web Media Block|Tools|http://x/"}, "[web media]\n|other\n|" + Scramble("v") + "\n");
  Run();
  EXPECT_EQ(ctx.Media.Block.Value, "");
}

}  // namespace
}  // namespace qex
