/*
 * Runs the registry statements against the real Windows registry, once for a 64-bit and once for a
 * 32-bit package. Each pass clears a test key, writes the sample values, reads them back through
 * both statements, checks the default view and removes the key again.
 */
#include <gtest/gtest.h>

#include "platform/win32/win32_platform.h"
#include "setup/statements/registry/registry_statements.h"
#include "setup/system/registry_keys.h"
#include "setup/system/registry_view.h"
#include "setup/system/registry_writers.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::RootKey;

// Values of every type prepared in the real registry, in the package's view of a 64-bit and of a
// 32-bit package, and read back by "Check Registry" and "Read Registry", which leave the default
// view in force.
TEST(RegistryValueTypesWin32Test, EveryTypeReadsAsText) {
  platform::Win32Platform win32;
  RunContext ctx{win32.Seams()};
  using namespace std::string_literals;
  constexpr char kValues[] = "Software\\QexValueTypesTest";
  const struct {
    const char* name;
    uint32_t type;
    std::string data;
    const char* text;
  } cases[] = {
      {"text", platform::kRegSz, "hello\0"s, "hello"},
      {"expandable", platform::kRegExpandSz, "%TEMP%\\x\0"s, "%TEMP%\\x"},
      {"number", platform::kRegDword, "\xFE\xFF\xFF\xFF"s, "-2"},
      {"binary", platform::kRegBinary, "\x01\xAB"s, "01AB"},
      {"empty binary", platform::kRegBinary, ""s, ""},
      {"multi", platform::kRegMultiSz, "A\0B\0\0"s, "A$NEWLINE$B"},
      {"qword", 11, "\x01\0\0\0\0\0\0\0"s, "UNKNOWN$TYPE"},
  };
  for (const char* package : {"x64", "Win32"}) {
    SCOPED_TRACE(package);
    // Set before the scopes below and the statements, which take the package's view from it.
    ctx.Views.PackagePlatform = package;
    uint32_t error = 0;
    {
      PackageRegistryViewScope view(ctx);
      // Clears what an aborted run may have left. The result is not checked, as the key is
      // normally missing.
      RegRemoveKey(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kCurrentUser, kValues,
                   error);
      for (const auto& c : cases) {
        // A failed write ends the whole test here, before the removal at the end of the loop.
        ASSERT_TRUE(RegWriteValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                  RootKey::kCurrentUser, kValues, c.name, error, c.data, c.type))
            << c.name << " " << error;
      }
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      CheckRegistry(ctx, {"R", "1", kValues, c.name});
      EXPECT_EQ(GetVariable(ctx.VariableStore, "R"), c.text);
      ReadRegistry(ctx, {"R", "1", kValues, c.name});
      // UNKNOWN$TYPE is the one marker in the table, so it is the one text that "Read Registry"
      // turns into empty text.
      EXPECT_EQ(GetVariable(ctx.VariableStore, "R"),
                std::string(c.text) == "UNKNOWN$TYPE" ? "" : c.text);
    }
    // The key exists but the value does not, which separates NO$VALUE from NO$KEY.
    CheckRegistry(ctx, {"R", "1", kValues, "missing"});
    EXPECT_EQ(GetVariable(ctx.VariableStore, "R"), "NO$VALUE");
    UseDefaultRegistryView(ctx);
    EXPECT_EQ(ctx.Views.RegistryViewFlag,
              IsWow64(*ctx.seams.system_info) ? platform::kKeyWow64_32Key : 0u);
    // The key is removed in the same view in which it was written; the scope lasts to the end of
    // the pass.
    PackageRegistryViewScope view(ctx);
    RegRemoveKey(*ctx.seams.registry, ctx.Views.RegistryViewFlag, RootKey::kCurrentUser, kValues,
                 error);
  }
}

}  // namespace
}  // namespace qex
