#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "platform/win32/win32_platform.h"
#include "setup/context/run_context.h"
#include "setup/script/overlay_file.h"
#include "setup/script/script_reader.h"
#include "setup/script/stub_size.h"
#include "tools/packer/packed_executable_fixture.h"
#include "tools/packer/pe_resources.h"
#include "tools/packer/setup_source.h"

namespace qex::packer {
namespace {

// The same round trip through real files: a mingw-built program with a packed script appended,
// its appended bytes copied out and read as the start-up does.
TEST(PackedExecutableWin32Test, AppendedScriptIsFoundAndReadBackFromRealFiles) {
  platform::Win32Platform win32;
  RunContext ctx(win32.Seams());
  platform::FileSystem& fs = *ctx.seams.file_system;
  const auto image = fs.ReadFile("qex_pe_fixture.exe");
  ASSERT_TRUE(image);
  EXPECT_EQ(GetStubSize(*image), image->size());

  const std::string script = PackSetupSource(kPackedFixtureSource, "fixture.qxs");
  ASSERT_TRUE(fs.WriteFile("packed_fixture.exe", *image + script));
  ASSERT_TRUE(CopyOverlayToFile(fs, "packed_fixture.exe", "packed_fixture.tmp", 0));
  LoadCompiledScript(ctx, "packed_fixture.tmp");
  EXPECT_EQ(ctx.Script, ParseSetupSource(kPackedFixtureSource, "fixture.qxs"));
  EXPECT_FALSE(CopyOverlayToFile(fs, "qex_pe_fixture.exe", "unused.tmp", 0));
}

// The RCDATA resource of a program file as the system's resource functions find it.
std::optional<std::string> ResourceOf(const std::string& program, const char* name) {
  HMODULE module = LoadLibraryExA(program.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return std::nullopt;
  std::optional<std::string> bytes;
  if (HRSRC found = FindResourceA(module, name, RT_RCDATA)) {
    const void* data = LockResource(LoadResource(module, found));
    if (data != nullptr) {
      bytes = std::string(static_cast<const char*>(data), SizeofResource(module, found));
    }
  }
  FreeLibrary(module);
  return bytes;
}

// Resources added in two rounds: the second keeps the first round's, replaces one by name, and
// the script appended afterwards is still found behind the image.
TEST(PackedExecutableWin32Test, AddedDataResourcesAreFoundBySystemsResourceFunctions) {
  platform::Win32Platform win32;
  RunContext ctx(win32.Seams());
  platform::FileSystem& fs = *ctx.seams.file_system;
  auto image = fs.ReadFile("qex_pe_fixture.exe");
  ASSERT_TRUE(image);
  const std::string large(100000, 'L');
  AddDataResources(*image, {{"MGAC", "old"}, {"mgacex", large}});
  AddDataResources(*image, {{"MGACY", std::string("a\0b", 3)}, {"MGAC", "new"}});
  EXPECT_EQ(GetStubSize(*image), image->size());
  const std::string script = PackSetupSource(kPackedFixtureSource, "fixture.qxs");
  ASSERT_TRUE(fs.WriteFile("resource_fixture.exe", *image + script));

  const std::map<std::string, std::string> expected = {
      {"MGAC", "new"}, {"MGACEX", large}, {"MGACY", std::string("a\0b", 3)}};
  for (const auto& [name, bytes] : expected) {
    EXPECT_EQ(ResourceOf("resource_fixture.exe", name.c_str()), bytes) << name;
  }
  EXPECT_EQ(ResourceOf("resource_fixture.exe", "MGACEZ"), std::nullopt);
  ASSERT_TRUE(CopyOverlayToFile(fs, "resource_fixture.exe", "resource_fixture.tmp", 0));
  LoadCompiledScript(ctx, "resource_fixture.tmp");
  EXPECT_EQ(ctx.Script, ParseSetupSource(kPackedFixtureSource, "fixture.qxs"));
  // The program still starts and ends as it did.
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string command = "resource_fixture.exe";
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 1;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(exit_code, 0u);
}

}  // namespace
}  // namespace qex::packer
