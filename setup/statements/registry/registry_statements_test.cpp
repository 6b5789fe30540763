/*
 * Checks both registry statements against a fake platform. The tests put raw bytes into the fake
 * registry, read the same value through each statement and compare the two results as a pair,
 * since a failure shows as empty text in one and as a marker in the other. Further tests cover
 * value names with backslashes, an injected query failure, invalid root numbers and the choice of
 * registry view.
 */
#include "setup/statements/registry/registry_statements.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/system/registry_view.h"
#include "setup/text/exceptions.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using namespace std::string_literals;
using platform::RootKey;

class RegistryStatementsTest : public ::testing::Test {
 protected:
  // The key lies under HKEY_CURRENT_USER, which the cases address as root number "1".
  void Put(const std::string& name, uint32_t type, const std::string& data) {
    fake.registry.Put(RootKey::kCurrentUser, "Software\\Vendor", name, type, data);
  }

  // The results of "Read Registry" and "Check Registry" of the same value.
  std::pair<std::string, std::string> Results(const std::string& root, const std::string& key,
                                              const std::string& name) {
    // Two variables are used so that the second statement does not overwrite the result of the
    // first.
    ReadRegistry(ctx, {"READ", root, key, name});
    CheckRegistry(ctx, {"CHECK", root, key, name});
    return {GetVariable(ctx.VariableStore, "READ"), GetVariable(ctx.VariableStore, "CHECK")};
  }

  // Must stay declared before ctx, which is built from its seams.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

TEST_F(RegistryStatementsTest, ValuesAndMarkers) {
  // The s suffix keeps the NUL in the data; a plain literal converted to a string would end before
  // it.
  Put("sz", platform::kRegSz, "hello\0"s);
  // Without a terminating NUL the last character must not be cut off.
  Put("unterminated", platform::kRegSz, "whole");
  Put("expand", platform::kRegExpandSz, "%WINDIR%\\x\0"s);
  Put("minus", platform::kRegDword, "\xFF\xFF\xFF\xFF"s);
  // The bytes are little-endian: 2A 00 00 00 is 42.
  Put("number", platform::kRegDword, "\x2A\0\0\0"s);
  // Two bytes are too few for a 32-bit number, so the type is right but the read still fails.
  Put("short", platform::kRegDword, "\x2A\0"s);
  Put("binary", platform::kRegBinary, "\x01\xAB"s);
  // Empty binary data is a successful read, so "Check Registry" also gives empty text and no
  // marker.
  Put("nothing", platform::kRegBinary, "");
  Put("multi", platform::kRegMultiSz, "A\0B\0\0"s);
  Put("empty multi", platform::kRegMultiSz, "\0"s);
  Put("qword", platform::kRegQword, "\1\0\0\0\0\0\0\0"s);
  // A real value that looks like a marker: "Check Registry" returns it, "Read Registry" clears it.
  Put("marker", platform::kRegSz, "BINARY$VALUE\0"s);
  // The empty name addresses the default value of the key.
  Put("", platform::kRegSz, "default\0"s);
  const struct {
    std::string root, key, name, read, check;
  } cases[] = {
      {"1", "Software\\Vendor", "sz", "hello", "hello"},
      {"1", "Software\\Vendor", "unterminated", "whole", "whole"},
      {"1", "Software\\Vendor", "expand", "%WINDIR%\\x", "%WINDIR%\\x"},
      {"1", "Software\\Vendor", "minus", "-1", "-1"},
      {"1", "Software\\Vendor", "number", "42", "42"},
      {"1", "Software\\Vendor", "short", "", "READ$ERROR"},
      {"1", "Software\\Vendor", "binary", "01AB", "01AB"},
      {"1", "Software\\Vendor", "nothing", "", ""},
      {"1", "Software\\Vendor", "multi", "A$NEWLINE$B", "A$NEWLINE$B"},
      {"1", "Software\\Vendor", "empty multi", "", ""},
      {"1", "Software\\Vendor", "qword", "", "UNKNOWN$TYPE"},
      {"1", "Software\\Vendor", "marker", "", "BINARY$VALUE"},
      {"1", "Software\\Vendor", "", "default", "default"},
      {"1", "Software\\Vendor", "missing", "", "NO$VALUE"},
      {"1", "Software\\Nobody", "sz", "", "NO$KEY"},
      {"7", "Software\\Vendor", "sz", "", "NO$KEY"},
      {"-1", "Software\\Vendor", "sz", "", "NO$KEY"},
      {"+1", "Software\\Vendor", "sz", "hello", "hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root + " " + c.key + " [" + c.name + "]");
    EXPECT_EQ(Results(c.root, c.key, c.name), std::make_pair(c.read, c.check));
  }
  // The cases with missing values, bad data and unopened keys must leave no key open either.
  EXPECT_EQ(fake.registry.open_keys, 0);
}

TEST_F(RegistryStatementsTest, ValueNamesWithBackslashesAreReadFromTheirOwnKey) {
  // The value name itself contains a backslash, which must not be taken as part of the key path.
  Put("a\\b", platform::kRegBinary, "\x01\xAB"s);
  Put("x\\y", platform::kRegMultiSz, "own\0\0"s);
  // Values that a "key\name" path would reach instead.
  fake.registry.Put(RootKey::kCurrentUser, "Software\\Vendor\\a", "b", platform::kRegBinary,
                    "\xFF"s);
  fake.registry.Put(RootKey::kCurrentUser, "Software\\Vendor\\x", "y", platform::kRegMultiSz,
                    "wrong\0\0"s);
  // "FF" here would mean that the name had been split and the value "b" of the subkey "a" read.
  EXPECT_EQ(Results("1", "Software\\Vendor", "a\\b"), std::make_pair("01AB"s, "01AB"s));
  EXPECT_EQ(Results("1", "Software\\Vendor", "x\\y"), std::make_pair("own"s, "own"s));
}

TEST_F(RegistryStatementsTest, ReadErrorsAndPathExpansion) {
  Put("sz", platform::kRegSz, "hello\0"s);
  SetVariable(ctx, "VENDOR", "Vendor", "Set Variable Action");
  // The key text holds two backslashes in a row and a variable, and must still reach
  // Software\Vendor.
  EXPECT_EQ(Results("1", "Software\\\\$VENDOR$", "sz"), std::make_pair("hello"s, "hello"s));
  // Only the query fails, not the opening of the key, so READ$ERROR is expected and not NO$KEY.
  fake.registry.failures[platform::RegistryOperation::kQuery] = platform::kErrorAccessDenied;
  EXPECT_EQ(Results("1", "Software\\Vendor", "sz"), std::make_pair(""s, "READ$ERROR"s));
}

TEST_F(RegistryStatementsTest, RootThatIsNoNumberRaisesAndStoresNothing) {
  // A known text in the result variable shows whether a failed statement wrote to it.
  SetVariable(ctx, "READ", "before", "Set Variable Action");
  // Among these are a leading blank, a trailing letter, a doubled sign and a number too large for
  // 32 bits.
  for (const char* root : {"", "x", "2x", " 2", "$2", "+-1", "99999999999"}) {
    SCOPED_TRACE(root);
    EXPECT_THROW(ReadRegistry(ctx, {"READ", root, "Software", ""}), EConvertError);
    EXPECT_EQ(GetVariable(ctx.VariableStore, "READ"), "before");
  }
}

TEST_F(RegistryStatementsTest, ReadsInThePackageViewAndRestoresTheDefault) {
  fake.SetWow64(true);
  // The same value name holds a different text in each view, so the result tells which view was
  // read.
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Vendor", "Bits", "64");
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\Vendor", "Bits", "32");
  UseDefaultRegistryView(ctx);
  const struct {
    const char* package_platform;
    const char* bits;
  } cases[] = {{"x64", "64"}, {"Win32", "32"}};
  for (const auto& c : cases) {
    ctx.Views.PackagePlatform = c.package_platform;
    EXPECT_EQ(Results("2", "SOFTWARE\\Vendor", "Bits"),
              std::make_pair(std::string(c.bits), std::string(c.bits)));
    // The 32-bit flag must be back after the x64 package as well, whose read needed the other
    // view.
    EXPECT_EQ(ctx.Views.RegistryViewFlag, platform::kKeyWow64_32Key);
  }
}

}  // namespace
}  // namespace qex
