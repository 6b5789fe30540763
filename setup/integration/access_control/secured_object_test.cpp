/*
 * Checks the translation of registry hive names and the behaviour of an object whose access list
 * cannot be read. Both run without a real system: the first is pure text, the second uses the fake
 * platform and compares its recorded writes and its log file.
 */
#include "setup/integration/access_control/secured_object.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using platform::SecuredObjectKind;

TEST(SecurityObjectNameTest, RegistryHivesTakeTheirSecurityNames) {
  // The last three cases must come back unchanged: a name that already starts with a security
  // name, a hive that merely begins with "HKLM", and a hive-like name of a file, since only
  // registry keys are translated.
  const struct {
    SecuredObjectKind kind;
    const char* name;
    const char* security_name;
  } cases[] = {
      {SecuredObjectKind::kRegistryKey, "HKEY_LOCAL_MACHINE\\Software\\Demo",
       "MACHINE\\Software\\Demo"},
      {SecuredObjectKind::kRegistryKey, "hklm\\Software", "MACHINE\\Software"},
      {SecuredObjectKind::kRegistryKey, "HKEY_CURRENT_USER\\Software", "CURRENT_USER\\Software"},
      {SecuredObjectKind::kRegistryKey, "HKCU", "CURRENT_USER"},
      {SecuredObjectKind::kRegistryKey, "HKEY_CLASSES_ROOT\\.txt", "CLASSES_ROOT\\.txt"},
      {SecuredObjectKind::kRegistryKey, "HKCR\\.txt", "CLASSES_ROOT\\.txt"},
      {SecuredObjectKind::kRegistryKey, "HKEY_USERS\\.DEFAULT", "USERS\\.DEFAULT"},
      {SecuredObjectKind::kRegistryKey, "HKU\\.DEFAULT", "USERS\\.DEFAULT"},
      {SecuredObjectKind::kRegistryKey, "MACHINE\\Software", "MACHINE\\Software"},
      {SecuredObjectKind::kRegistryKey, "HKLMX\\Software", "HKLMX\\Software"},
      {SecuredObjectKind::kFile, "HKLM\\Software", "HKLM\\Software"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SecurityObjectName(c.kind, c.name), c.security_name);
  }
}

// An object whose list cannot be read is never written, and the debug log names it once, with
// the status.
TEST(SecuredObjectTest, FailuresLeaveTheObjectAndAreLogged) {
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  fake.system_info.windows_nt = false;
  ctx.Log.SetPath("C:\\setup.log");
  SecuredObject missing(ctx, SecuredObjectKind::kService, "NoSuchService");
  // This call triggers the one read, which fails; the three calls after it return on the
  // remembered result.
  missing.PutEntry("S-1-1-0", true);
  missing.WriteBack();
  missing.Reset();
  missing.WriteBack();
  EXPECT_TRUE(fake.access_control.writes.empty());
  // Comparing the whole file, not a part of it, proves that four calls left a single line.
  EXPECT_EQ(fake.file_system.files["C:\\setup.log"],
            "Set Access Control: the access list of the service NoSuchService cannot be read "
            "(status 2); it stays unchanged\r\n");
}

}  // namespace
}  // namespace qex
