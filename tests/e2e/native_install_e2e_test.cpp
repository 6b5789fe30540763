/*
 * Installs packed setups with the engine, checks what reached the registry and the disk, removes
 * them and compares the machine with its earlier state. Both tests follow one order: pack a
 * script, take a NativeMachine snapshot, run, check, run again with REMOVE=TRUE MODIFY=FALSE, take
 * a second snapshot. Whatever a test plants itself has to be in place before the first snapshot,
 * or its absence from that snapshot would count as a difference.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/native_setup.h"
#include "tests/e2e/script_results.h"

namespace qex::e2e {
namespace {

using namespace std::string_literals;

// Lies under Software\Ostwick, which NativeMachine already covers, whereas the Environment key has
// to be passed to it by the test.
constexpr char kValuesKey[] = "Software\\Ostwick\\E2E Values";
constexpr char kEnvironmentKey[] = "Environment";
// Sits on drive C: outside the folders the snapshot leaves out, so the INI files in it are
// compared too.
constexpr char kIniFolder[] = "C:\\E2E Before";

TEST(NativeInstallTest, InstallRegistersAndRemovalRestoresTheMachine) {
  SetupFolder setup("e2e_native");
  setup.Pack(
      NativeSource(Statement("Write Registry", {"", "4", "SOFTWARE\\Ostwick\\E2E Native", "Folder",
                                                "C:\\E2E Native", "TRUE", "FALSE"})));
  setup.AddResource("good.res");
  const MachineSnapshot before = NativeMachine();

  ASSERT_EQ(setup.Run(), 0u);
  // CommonAppData ends in a backslash, so the package code follows it directly. The cache folder
  // carries the package code, not the product code.
  const std::string cache = CommonAppData() + kNativePackageCode + "\\";
  for (const char* file : {"setup.exe", "setup.res", "qex.lib", "instance.dat"}) {
    EXPECT_TRUE(Exists(cache + file)) << file;
  }
  // Two uninstall entries are expected: one under the title, whose command is quoted and carries
  // the removal arguments, and one under the product code with the bare path.
  const std::string entry = std::string(kUninstallKey) + "\\E2E Native";
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, entry, "UninstallString"),
            "\"" + cache + "setup.exe\" REMOVE=TRUE MODIFY=FALSE");
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, entry, "DisplayVersion"), "2.5");
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "\\" + kNativeProductCode,
                     "UninstallString"),
            cache + "setup.exe");
  // The empty name reads the key's default value, which holds the cache folder with its trailing
  // backslash.
  EXPECT_EQ(
      ReadText(HKEY_LOCAL_MACHINE,
               std::string("SOFTWARE\\Brannic\\Kestrova\\Ident.Cache\\") + kNativeProductCode, ""),
      cache);
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ostwick\\E2E Native", "Folder"),
            "C:\\E2E Native");

  // The removal as the uninstall entry asks for it.
  ASSERT_EQ(setup.Run("REMOVE=TRUE MODIFY=FALSE"), 0u);
  const MachineSnapshot after = NativeMachine();
  EXPECT_TRUE(before == after) << Differences(before, after);
}

// ReadValue returns raw bytes, so the expected value needs the stored terminator: "hello" is six
// bytes.
RegistryValue Text(const std::string& text) { return {REG_SZ, text + '\0'}; }
// The s suffix keeps both nulls, which a plain literal would lose. Items are separated by single
// nulls: "a\0b"s becomes a, 0, b, 0, 0.
RegistryValue List(const std::string& items) { return {REG_MULTI_SZ, items + "\0\0"s}; }
RegistryValue Dword(uint32_t number) {
  return {REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

// What the prefix held before the installation, removed again when the test ends (also when it
// fails), so that no other test sees it.
class PriorState {
 public:
  PriorState() { CreateDirectoryA(kIniFolder, nullptr); }
  PriorState(const PriorState&) = delete;
  PriorState& operator=(const PriorState&) = delete;
  // The values key goes as a whole, but Environment holds the user's other variables, so only the
  // two test names are deleted there. Results are ignored, since a successful removal has already
  // taken E2E_NATIVE_NEW away.
  ~PriorState() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kValuesKey);
    for (const char* name : {"E2E_NATIVE_NEW", "E2E_NATIVE_PATH"}) {
      RegDeleteKeyValueA(HKEY_CURRENT_USER, kEnvironmentKey, name);
    }
    RemoveTree(kIniFolder);
  }
};

// Registry values of every type the engine writes, environment values and INI entries: the
// installation makes them, the removal puts back what was there before (values that existed are
// restored with their type and bytes, new ones and the keys made for them go).
TEST(NativeInstallTest, RegistryEnvironmentAndIniChangesAreUndoneToTheStateBefore) {
  struct Case {
    const char* name;
    RegistryValue before;  // type REG_NONE: no value before
    const char* is_text;   // parameter 6
    const char* type;      // parameter 7: "TRUE" an integer, else the type's name
    const char* data;
    // Compared by type and bytes; the default REG_NONE means that no value may be there.
    RegistryValue installed;
  };
  const std::string qword("\x88\x77\x66\x55\x44\x33\x22\x11", 8);
  // "-2" is stored as its two's complement 0xFFFFFFFE, and "00FF10AB" as four bytes, one for each
  // pair of digits. A list keeps its items, so a, b with c appended gives a, b, c. Plain text is
  // replaced instead: "plain" does not become the first item.
  const Case cases[] = {
      {"Text", {}, "TRUE", "FALSE", "hello", Text("hello")},
      {"Expandable",
       {},
       "FALSE",
       "EXPANDSTRING",
       "%SystemRoot%\\e2e",
       {REG_EXPAND_SZ, "%SystemRoot%\\e2e\0"s}},
      {"Number", {}, "FALSE", "TRUE", "-2", Dword(0xFFFFFFFE)},
      {"Bytes", {}, "FALSE", "BINARY", "00FF10AB", {REG_BINARY, "\x00\xFF\x10\xAB"s}},
      {"New list", {}, "FALSE", "APPEND", "one", List("one")},
      {"Appended list", List("a\0b"s), "FALSE", "APPEND", "c", List("a\0b\0c"s)},
      {"Prepended list", List("a\0b"s), "FALSE", "PREPEND", "z", List("z\0a\0b"s)},
      {"Text made a list", Text("plain"), "FALSE", "APPEND", "one", List("one")},
      {"Quad word made text", {REG_QWORD, qword}, "TRUE", "FALSE", "now text", Text("now text")},
      {"Text made a number", Text("old"), "FALSE", "TRUE", "7", Dword(7)},
      // A type the statement does not know writes nothing.
      {"Unknown type", {}, "FALSE", "QWORD", "5", {}},
  };
  // Declared before anything is planted, so the cleanup also runs when a failed ASSERT leaves the
  // test early.
  const PriorState prior;
  std::string statements;
  for (const Case& c : cases) {
    // The cases share one key but use different value names, so none of them affects another.
    if (c.before.type != REG_NONE) WriteValue(HKEY_CURRENT_USER, kValuesKey, c.name, c.before);
    statements +=
        Statement("Write Registry", {"", "1", kValuesKey, c.name, c.data, c.is_text, c.type});
  }
  WriteValue(HKEY_CURRENT_USER, kEnvironmentKey, "E2E_NATIVE_PATH",
             {REG_EXPAND_SZ, "%SystemRoot%\\old\0"s});
  statements +=
      Statement("Set Environment", {"E2E_NATIVE_NEW", "C:\\E2E Native", "0", "2", "TRUE", "FALSE"});
  // The text is added behind the existing value, and its own leading semicolon is the separator:
  // %SystemRoot%\old becomes %SystemRoot%\old;C:\E2E Native\bin, still of type REG_EXPAND_SZ.
  statements += Statement("Set Environment",
                          {"E2E_NATIVE_PATH", ";C:\\E2E Native\\bin", "0", "1", "TRUE", "FALSE"});
  const std::string before_ini = std::string(kIniFolder) + "\\before.ini";
  const std::string new_ini = std::string(kIniFolder) + "\\new.ini";
  WriteFile(before_ini, "[Main]\r\nPlugins=a\r\n");
  statements +=
      Statement("Edit INI File", {kIniFolder, "new.ini", "0", "Settings", "Mode", "full"});
  // The new entry goes in front of the existing one, so Plugins=a becomes "mine, a". Unlike
  // new.ini, this file exists beforehand and must get its old content back.
  statements +=
      Statement("Edit INI File", {kIniFolder, "before.ini", "3", "Main", "Plugins", "mine"});

  SetupFolder setup("e2e_native_values");
  setup.Pack(NativeSource(statements));
  setup.AddResource("good.res");
  const std::vector<RegistryRoot> keys = {{HKEY_CURRENT_USER, kEnvironmentKey}};
  // Taken after the planted values and before.ini are written, so they belong to the state that
  // the removal must restore. The second snapshot needs the same key list to be comparable.
  const MachineSnapshot before = NativeMachine(keys);

  ASSERT_EQ(setup.Run(), 0u);
  for (const Case& c : cases) {
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, kValuesKey, c.name), c.installed) << c.name;
  }
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, kEnvironmentKey, "E2E_NATIVE_NEW"),
            Text("C:\\E2E Native"));
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, kEnvironmentKey, "E2E_NATIVE_PATH"),
            (RegistryValue{REG_EXPAND_SZ, "%SystemRoot%\\old;C:\\E2E Native\\bin\0"s}));
  char text[256];
  // A missing file, section or key yields the empty default, which then fails the comparison.
  GetPrivateProfileStringA("Settings", "Mode", "", text, sizeof text, new_ini.c_str());
  EXPECT_STREQ(text, "full");
  GetPrivateProfileStringA("Main", "Plugins", "", text, sizeof text, before_ini.c_str());
  EXPECT_STREQ(text, "mine, a");

  ASSERT_EQ(setup.Run("REMOVE=TRUE MODIFY=FALSE"), 0u);
  const MachineSnapshot after = NativeMachine(keys);
  EXPECT_TRUE(before == after) << Differences(before, after);
}

}  // namespace
}  // namespace qex::e2e
