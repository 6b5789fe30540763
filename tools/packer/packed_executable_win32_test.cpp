#include <gtest/gtest.h>

#include "platform/win32/win32_platform.h"
#include "setup/context/run_context.h"
#include "setup/script/overlay_file.h"
#include "setup/script/script_reader.h"
#include "setup/script/stub_size.h"
#include "tools/packer/packed_executable_fixture.h"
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

}  // namespace
}  // namespace qex::packer
