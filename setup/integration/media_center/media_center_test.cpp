/*
 * Checks the Media Center entry by writing and deleting it in a fake registry and reading back
 * keys, values and log lines. The fixture's context works on the fixture's fake platform, so each
 * test starts with an empty registry. The tests cover the values written, the registry view chosen
 * for the package, a key that cannot be removed and failures of the registry itself.
 */
#include "setup/integration/media_center/media_center.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using platform::RootKey;

// Spelled out instead of built from the header's constants, so a change to those paths is noticed
// here.
constexpr char kApplicationKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Media Center\\Extensibility\\Applications\\"
    "{APP}";
constexpr char kStartMenuKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Media Center\\Extensibility\\Categories\\"
    "Start Menu\\{APP}";
constexpr char kMediaCenterLog[] = "C:\\logs\\setup.log";

class MediaCenterTest : public ::testing::Test {
 protected:
  MediaCenterTest() {
    fake.system_info.windows_nt = false;  // ANSI log lines
    ctx.Log.SetPath(kMediaCenterLog);
  }

  // Gives the text up to its terminator, or nothing when the value is absent, which keeps a
  // missing value apart from an empty one. The type is checked on the way.
  std::optional<std::string> Text(const std::string& key, const std::string& name) {
    const std::optional<platform::RegistryValue> value =
        fake.registry.Get(RootKey::kLocalMachine, key, name);
    if (!value) return std::nullopt;
    EXPECT_EQ(value->type, platform::kRegSz) << name;
    return value->data.substr(0, value->data.find('\0'));
  }

  static MediaCenterEntry Entry() {
    return {.AppId = "{APP}",
            .Title = "Kestrova Player",
            .Run = "C:\\Program Files\\Kestrova\\player.exe",
            .Context = "",
            .ImageUrl = ""};
  }

  // Comes before the context, which is built from its seams.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

TEST_F(MediaCenterTest, WritesBothKeysAndLeavesOutEmptyContextAndImage) {
  CreateMediaCenterEntry(ctx, Entry());
  EXPECT_EQ(Text(kApplicationKey, "Title"), "Kestrova Player");
  EXPECT_EQ(Text(kStartMenuKey, "AppId"), "{APP}");
  EXPECT_EQ(Text(kStartMenuKey, "Title"), "Kestrova Player");
  EXPECT_EQ(Text(kStartMenuKey, "Run"), "C:\\Program Files\\Kestrova\\player.exe");
  EXPECT_EQ(Text(kStartMenuKey, "Context"), std::nullopt);
  EXPECT_EQ(Text(kStartMenuKey, "ImageUrl"), std::nullopt);
  const std::optional<platform::RegistryValue> stamp =
      fake.registry.Get(RootKey::kLocalMachine, kStartMenuKey, "TimeStamp");
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(stamp->type, platform::kRegDword);
  // The length is given so that exactly four bytes are compared: 0x086F4354, lowest byte first.
  EXPECT_EQ(stamp->data, std::string("\x54\x43\x6f\x08", 4));

  MediaCenterEntry full = Entry();
  full.Context = "play";
  full.ImageUrl = "C:\\img.png";
  // Writing over the existing entry also shows that creation accepts keys that are already there.
  CreateMediaCenterEntry(ctx, full);
  EXPECT_EQ(Text(kStartMenuKey, "Context"), "play");
  EXPECT_EQ(Text(kStartMenuKey, "ImageUrl"), "C:\\img.png");
  // Each key opened by the two runs has been closed again.
  EXPECT_EQ(fake.registry.open_keys, 0);
}

TEST_F(MediaCenterTest, TheKeysGoToThePackagesRegistryView) {
  // With WOW64 on, the 32-bit view is the default and lies under WOW6432Node. An x64 package must
  // reach the 64-bit view, so its keys appear at the plain path.
  fake.SetWow64(true);
  ctx.Views.PackagePlatform = "x64";
  CreateMediaCenterEntry(ctx, Entry());
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kLocalMachine, kStartMenuKey));
  EXPECT_FALSE(fake.registry.HasKey(
      RootKey::kLocalMachine,
      "Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Media Center"));
  // Back to the default view afterwards.
  EXPECT_EQ(ctx.Views.RegistryViewFlag, platform::kKeyWow64_32Key);

  // A Win32 package looks in the 32-bit view, finds no entry there and leaves the 64-bit one
  // alone. Only the second deletion, as x64, removes it.
  ctx.Views.PackagePlatform = "Win32";
  DeleteMediaCenterEntry(ctx, "{APP}");
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kLocalMachine, kStartMenuKey));
  ctx.Views.PackagePlatform = "x64";
  DeleteMediaCenterEntry(ctx, "{APP}");
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kLocalMachine, kStartMenuKey));
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kLocalMachine, kApplicationKey));
}

TEST_F(MediaCenterTest, DeleteKeepsAKeyWithSubkeysAndLogsIt) {
  CreateMediaCenterEntry(ctx, Entry());
  // The subkey blocks the removal of the application key only; the start-menu key, which is
  // handled first, still goes.
  fake.registry.PutString(RootKey::kLocalMachine, std::string(kApplicationKey) + "\\Extra", "x",
                          "y");
  DeleteMediaCenterEntry(ctx, "{APP}");
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kLocalMachine, kStartMenuKey));
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kLocalMachine, kApplicationKey));
  EXPECT_NE(fake.file_system.files[kMediaCenterLog].find(
                std::string("Media Center: HKEY_LOCAL_MACHINE\\") + kApplicationKey +
                " cannot be removed"),
            std::string::npos);
  // A missing entry is nothing to remove.
  DeleteMediaCenterEntry(ctx, "{OTHER}");
}

TEST_F(MediaCenterTest, RegistryFailuresEndTheWorkAndAreLogged) {
  const struct {
    platform::RegistryOperation operation;
    bool application_written;
    const char* logged;
  } cases[] = {
      {platform::RegistryOperation::kCreate, false,
       "Applications\\{APP} cannot be opened (error 5)"},
      {platform::RegistryOperation::kSet, false,
       "Applications\\{APP} value \"Title\" cannot be written (error 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    // Each case gets its own platform, so keys and log lines of the previous one cannot affect the
    // checks.
    platform::FakePlatform case_fake;
    case_fake.system_info.windows_nt = false;
    RunContext case_ctx{case_fake.Seams()};
    case_ctx.Log.SetPath(kMediaCenterLog);
    // Every operation of this kind now fails with Windows error 5, access denied. The application
    // key comes first and fails, so the start-menu key is never created.
    case_fake.registry.failures[c.operation] = 5;
    CreateMediaCenterEntry(case_ctx, Entry());
    EXPECT_FALSE(case_fake.registry.HasKey(RootKey::kLocalMachine, kStartMenuKey));
    EXPECT_NE(case_fake.file_system.files[kMediaCenterLog].find(c.logged), std::string::npos)
        << case_fake.file_system.files[kMediaCenterLog];
  }
}

}  // namespace
}  // namespace qex
