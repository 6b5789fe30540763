/*
 * Runs "Delete Registry" in small scripts against a fake registry and checks what is gone, what
 * stays and that the script goes on. A test seeds keys with Put, then calls DeleteRegistry, which
 * sets the variables, loads the script, runs it and makes the checks common to all cases. The fake
 * registry keeps its state within a test, so each loop seeds again before the next deletion.
 */
#include <string>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using platform::RootKey;

class DeleteRegistryTest : public ScriptTest {
 protected:
  void Put(RootKey root, const std::string& key, const std::string& name) {
    fake.registry.PutString(root, key, name, "x");
  }
  // Runs "Delete Registry" on the path NATIVE_ENGINE chooses, then a statement that shows the
  // run went on.
  void DeleteRegistry(const std::string& parameters, bool native,
                      const std::string& package_platform = "Win32") {
    // Names and values alternate. T starts empty, so it can become "after" only through the second
    // statement; K gives the text that $K$ stands for in the cases.
    ctx.CommandLineProperties = {"T", "", "NATIVE_ENGINE", native ? "TRUE" : "FALSE", "K", "Ost",
                                 "E", ""};
    Load({"Delete Registry|" + parameters, "Set Variable|T|after"});
    // The package's platform as "Set 64 Bit Mode" would set it.
    Run([&](int) {
      ctx.Views.PackagePlatform = package_platform;
      return true;
    });
    EXPECT_EQ(Var("T"), "after") << parameters;
    EXPECT_EQ(ctx.ExitCode, std::nullopt) << parameters;
    // Holds with NATIVE_ENGINE set to TRUE as well: the statement edits the registry itself and
    // hands nothing to the native engine.
    EXPECT_TRUE(host.native.calls.empty()) << parameters;
  }
};

TEST_F(DeleteRegistryTest, DeletesKeysAndValuesAtOnceOnBothPaths) {
  struct Case {
    std::string parameters;
    RootKey root;
    std::string gone;  // key, or key|value
    std::string stays;
  };
  // The first row doubles a backslash inside the key and the fourth ends in one; both must still
  // reach Software\Ost\App. The statement itself strips only trailing backslashes.
  const Case cases[] = {
      {"0|Software\\\\$K$\\App||TRUE", RootKey::kClassesRoot, "Software\\Ost\\App",
       "Software\\Ost"},
      {"1|Software\\$K$\\App||true", RootKey::kCurrentUser, "Software\\Ost\\App", "Software\\Ost"},
      {"2|Software\\$K$\\App||TRUE", RootKey::kLocalMachine, "Software\\Ost\\App", "Software\\Ost"},
      {"3|Software\\$K$\\App\\||TRUE", RootKey::kUsers, "Software\\Ost\\App", "Software\\Ost"},
      // Root 4 is HKEY_CURRENT_CONFIG, whatever ALLUSERS says.
      {"4|Software\\$K$\\App||TRUE", RootKey::kCurrentConfig, "Software\\Ost\\App",
       "Software\\Ost"},
      // A key goes with its subkeys.
      {"1|Software\\$K$||TRUE", RootKey::kCurrentUser, "Software\\Ost", "Software"},
      {"1|Software\\$K$\\App|$K$|FALSE", RootKey::kCurrentUser, "Software\\Ost\\App|Ost",
       "Software\\Ost\\App"},
  };
  for (const bool native : {false, true}) {
    for (const Case& c : cases) {
      // The subkey makes the deletion take a whole tree, and the second value shows that deleting
      // the value "Ost" leaves its neighbour alone.
      Put(c.root, "Software\\Ost\\App\\Sub", "v");
      Put(c.root, "Software\\Ost\\App", "Ost");
      Put(c.root, "Software\\Ost\\App", "Keep");
      DeleteRegistry(c.parameters, native);
      // With a bar the text is split: "Software\Ost\App|Ost" means the value Ost in the key
      // Software\Ost\App.
      const size_t bar = c.gone.find('|');
      if (bar == std::string::npos) {
        EXPECT_FALSE(fake.registry.HasKey(c.root, c.gone)) << c.parameters;
      } else {
        EXPECT_FALSE(fake.registry.Get(c.root, c.gone.substr(0, bar), c.gone.substr(bar + 1)))
            << c.parameters;
        EXPECT_TRUE(fake.registry.Get(c.root, c.gone.substr(0, bar), "Keep")) << c.parameters;
      }
      EXPECT_TRUE(fake.registry.HasKey(c.root, c.stays)) << c.parameters;
      EXPECT_EQ(fake.registry.open_keys, 0);
    }
  }
}

TEST_F(DeleteRegistryTest, NothingToDeleteOrABadRootChangesNothing) {
  const std::string cases[] = {
      "1|Software\\Nobody||TRUE",
      "1|Software\\Ost\\App|Nothing|FALSE",
      "1|Software\\Nobody|v|FALSE",
      // A root outside 0-4, or no number, names no root at all.
      "7|Software\\Ost||TRUE",
      "x|Software\\Ost||TRUE",
      // An empty key names the root itself, which is never emptied.
      "1|||TRUE",
      "1|$E$\\||TRUE",
  };
  for (const std::string& parameters : cases) {
    Put(RootKey::kCurrentUser, "Software\\Ost\\App", "v");
    DeleteRegistry(parameters, false);
    EXPECT_TRUE(fake.registry.Get(RootKey::kCurrentUser, "Software\\Ost\\App", "v")) << parameters;
  }
  // Set only after the loop, because from here on key deletions are refused. The key must survive,
  // and the checks in DeleteRegistry show that the refusal does not end the run.
  fake.registry.failures[platform::RegistryOperation::kDeleteKey] = platform::kErrorAccessDenied;
  DeleteRegistry("1|Software\\Ost\\App||TRUE", true);
  EXPECT_TRUE(fake.registry.HasKey(RootKey::kCurrentUser, "Software\\Ost\\App"));
}

TEST_F(DeleteRegistryTest, WorksInThePackagesRegistryView) {
  // Under WOW64 the two views are separate trees, so a copy of the key is put in each. An x64
  // package must lose only the plain SOFTWARE copy, a Win32 package only the one under
  // WOW6432Node.
  fake.SetWow64(true);
  for (const char* platform : {"x64", "Win32"}) {
    Put(RootKey::kLocalMachine, "SOFTWARE\\Ost\\App", "v");
    Put(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\Ost\\App", "v");
    DeleteRegistry("2|SOFTWARE\\Ost\\App||TRUE", true, platform);
    const bool x64 = std::string(platform) == "x64";
    EXPECT_EQ(fake.registry.HasKey(RootKey::kLocalMachine, "SOFTWARE\\Ost\\App"), !x64);
    EXPECT_EQ(fake.registry.HasKey(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\Ost\\App"), x64);
    // The view chosen for the package must not outlast the statement, or later registry access
    // would land in the wrong tree.
    EXPECT_EQ(ctx.Views.RegistryViewFlag, platform::kKeyWow64_32Key);
  }
  // Values too.
  Put(RootKey::kLocalMachine, "SOFTWARE\\Ost\\App", "v");
  // The Win32 pass above deleted this copy, so it is put back; without it the last check could not
  // pass.
  Put(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\Ost\\App", "v");
  DeleteRegistry("2|SOFTWARE\\Ost\\App|v|FALSE", false, "x64");
  EXPECT_FALSE(fake.registry.Get(RootKey::kLocalMachine, "SOFTWARE\\Ost\\App", "v"));
  EXPECT_TRUE(fake.registry.Get(RootKey::kLocalMachine, "SOFTWARE\\WOW6432Node\\Ost\\App", "v"));
}

}  // namespace
}  // namespace qex
