/*
 * Checks with real program files that a packed script can be appended to a program and read back,
 * and that resources can be added to the program before that. Both tests load each built program
 * from disk and then work in memory, the first through the fake file system, the second on the
 * bytes alone. Order matters: resources go into the bare image, and the script goes behind the
 * result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/fake/fake_platform.h"
#include "setup/context/run_context.h"
#include "setup/script/overlay_file.h"
#include "setup/script/script_reader.h"
#include "setup/script/stub_size.h"
#include "tools/packer/packed_executable_fixture.h"
#include "tools/packer/pe_resources.h"
#include "tools/packer/setup_source.h"

namespace qex::packer {
namespace {

// The mingw-built programs of this build (stripped, as a shipped setup program is), named
// relative to the test's working folder.
std::vector<std::string> Fixtures() {
  // Empty items are dropped, so an empty list yields no names and the tests skip instead of
  // passing without a check.
  std::vector<std::string> names;
  std::istringstream list(QEX_PE_FIXTURES);
  for (std::string name; std::getline(list, name, ',');) {
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::string ReadFixture(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PackedExecutableTest, AppendedScriptIsFoundAndReadBack) {
  const std::vector<std::string> fixtures = Fixtures();
  if (fixtures.empty()) GTEST_SKIP() << "no mingw-w64 compiler found";
  for (const std::string& name : fixtures) {
    SCOPED_TRACE(name);
    const std::string image = ReadFixture(name);
    // Nothing may lie behind the bare image, or the copied overlay would hold more than the
    // script.
    EXPECT_EQ(GetStubSize(image), image.size());

    platform::FakePlatform fake;
    RunContext ctx(fake.Seams());
    const std::string script = PackSetupSource(kPackedFixtureSource, "fixture.qxs");
    fake.file_system.files["setup.exe"] = image + script;
    fake.file_system.files["plain.exe"] = image;
    EXPECT_FALSE(CopyOverlayToFile(fake.file_system, "plain.exe", "qex.tmp", 0));
    ASSERT_TRUE(CopyOverlayToFile(fake.file_system, "setup.exe", "qex.tmp", 0));
    EXPECT_EQ(fake.file_system.files["qex.tmp"], script);
    LoadCompiledScript(ctx, "qex.tmp");
    EXPECT_EQ(ctx.Script, ParseSetupSource(kPackedFixtureSource, "fixture.qxs"));
  }
}

TEST(PackedExecutableTest, ResourcesAreAddedOnlyToAnImageThatEndsWithItsSections) {
  const std::vector<std::string> fixtures = Fixtures();
  if (fixtures.empty()) GTEST_SKIP() << "no mingw-w64 compiler found";
  for (const std::string& name : fixtures) {
    SCOPED_TRACE(name);
    const std::string image = ReadFixture(name);
    std::string extended = image;
    AddDataResources(extended, {{"MGACY", std::string(5000, 'y')}});
    // The new section (and its data) lies behind the old image: the script still follows it.
    EXPECT_GT(extended.size(), image.size() + 5000);
    EXPECT_EQ(GetStubSize(extended), extended.size());
    EXPECT_GT(extended.find(std::string(5000, 'y')), image.size());

    // The script makes the file longer than its last section's raw data, which is refused.
    std::string packed = image + PackSetupSource(kPackedFixtureSource, "fixture.qxs");
    EXPECT_THROW(AddDataResources(packed, {{"MGAC", "x"}}), std::runtime_error);
    // These 102 bytes pass the length and MZ checks; the zero at 0x3C then sends the PE check to
    // offset 0, where it finds MZ again and throws.
    std::string not_a_program = "MZ" + std::string(100, '\0');
    EXPECT_THROW(AddDataResources(not_a_program, {{"MGAC", "x"}}), std::runtime_error);
  }
}

}  // namespace
}  // namespace qex::packer
