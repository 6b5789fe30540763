/*
 * Feeds hand-built executable headers and file names to the checks. Image makes a minimal valid
 * file, and the cases spoil one property each, so that each early exit of the header reader is
 * reached.
 */
#include "setup/system/executable_files.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/debug_log/debug_log.h"

namespace qex {
namespace {

// A DOS header pointing at a PE header of 248 bytes with the machine field set.
std::string Image(uint16_t machine, uint32_t pe_offset = 128, const char* signature = "PE") {
  // With the default offset this is 128 + 248 = 376 bytes, just enough for the whole PE header.
  std::string bytes(pe_offset + 248, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  // Stores the offset lowest byte first at position 60, where the reader looks for it.
  for (int i = 0; i < 4; ++i) bytes[60 + i] = static_cast<char>(pe_offset >> (8 * i));
  // Offset 0 is left out, since the signature would overwrite the MZ just set.
  if (pe_offset + 6 <= bytes.size() && pe_offset > 0) {
    // Only two letters are written; the zero bytes already there complete the four-byte signature.
    bytes.replace(pe_offset, 2, signature);
    bytes[pe_offset + 4] = static_cast<char>(machine & 0xFF);
    bytes[pe_offset + 5] = static_cast<char>(machine >> 8);
  }
  return bytes;
}

TEST(ExecutableFilesTest, MachineOfTheHeader) {
  struct Case {
    const char* name;
    std::string bytes;
    bool is_64_bit;
  };
  // Cut to 300 bytes, the image has 300 - 128 = 172 bytes from the PE offset on, fewer than the
  // 248 needed.
  const Case cases[] = {
      {"i386", Image(0x014C), false},
      {"AMD64", Image(0x8664), true},
      {"IA-64", Image(0x0200), true},
      {"no MZ", "XX" + Image(0x8664).substr(2), false},
      {"PE offset 0", Image(0x8664, 0), false},
      {"PE header past the end", Image(0x8664).substr(0, 300), false},
      {"no PE signature", Image(0x8664, 128, "NE"), false},
      {"short file", "MZ", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Is64BitExecutableImage(c.bytes), c.is_64_bit);
  }
}

TEST(ExecutableFilesTest, FileThatCannotBeReadIsNot64Bit) {
  platform::FakePlatform fake;
  platform::Platform seams = fake.Seams();
  DebugLog log{seams.file_system, seams.locale, seams.system_info};
  fake.file_system.files["C:\\x64.dll"] = Image(0x8664);
  EXPECT_TRUE(Is64BitExecutable(*seams.file_system, log, "C:\\x64.dll"));
  EXPECT_FALSE(Is64BitExecutable(*seams.file_system, log, "C:\\missing.dll"));
}

TEST(ExecutableFilesTest, LegalFileNames) {
  const std::pair<const char*, bool> cases[] = {
      {"setup.exe", true},
      {"C:\\folder\\setup.exe", true},
      {"a*b.txt", false},
      {"C:\\x\\what?.txt", false},
      {"say\"hi\".txt", false},
      {"<in>", false},
      {"pipe|name", false},
      {"a/b", false},
      {"", true},
  };
  // "a/b" is illegal because the slash stays in the file-name part, and an empty name passes
  // because it holds no forbidden character.
  for (const auto& [name, legal] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IsLegalFileName(name), legal);
  }
}

}  // namespace
}  // namespace qex
