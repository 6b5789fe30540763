#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/win32_platform.h"
#include "setup/qexstub/product_hosts.h"
#include "setup/run/testing/fake_script_host.h"

namespace qex {
namespace {

// The system's file calls; each search of `watched` begins a pass over that folder, and
// `before_pass` hears of it first, with the pass's number.
class PassWatchingFileSystem : public platform::Win32FileSystem {
 public:
  std::vector<platform::FoundEntry> Find(const std::string& pattern) override {
    if (pattern == watched) before_pass(++passes);
    return Win32FileSystem::Find(pattern);
  }

  std::string watched;
  std::function<void(int)> before_pass;
  int passes = 0;
};

// A file of the support folder is held open, without delete sharing, until a given pass of the
// deletion begins (as a program started by the setup holds it until it ends).
TEST(ProductEngineCacheHostWin32Test, TheSupportFolderGoesOnceAPassFindsItsFilesFree) {
  struct Case {
    int freed_before_pass;  // 0: never freed
    bool gone;
  };
  for (const Case& c : {Case{2, true}, Case{3, true}, Case{0, false}}) {
    SCOPED_TRACE(c.freed_before_pass);
    platform::TempFolder temp("qex_support");
    const std::string support = temp.path() + "qex1\\";
    const std::string held_file = support + "plugins\\held.dll";
    ASSERT_TRUE(CreateDirectoryA(support.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((support + "plugins").c_str(), nullptr));
    ASSERT_TRUE(platform::WriteTestFile(support + "page.wzd"));
    ASSERT_TRUE(platform::WriteTestFile(held_file));
    HANDLE held = CreateFileA(held_file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    auto release = [&held] {
      if (held != nullptr) CloseHandle(held);
      held = nullptr;
    };

    platform::Win32Platform win32;
    PassWatchingFileSystem files;
    files.watched = support + "*.*";
    files.before_pass = [&](int pass) {
      if (pass == 1) return;
      // The file could not go in the pass before.
      EXPECT_EQ(GetFileAttributesA(held_file.c_str()) != INVALID_FILE_ATTRIBUTES, held != nullptr);
      if (pass == c.freed_before_pass) release();
    };
    platform::Platform seams = win32.Seams();
    seams.file_system = &files;
    RunContext ctx(seams);
    ctx.SupportFolder = support;
    FakeScriptHost script_host;
    WorkerRuntime workers(ctx);
    ProductEngineCacheHost host(ctx, script_host, workers, nullptr);
    host.DeleteSupportFolder();
    release();

    EXPECT_EQ(files.passes, 3);
    EXPECT_EQ(platform::IsFolder(support), !c.gone);
    EXPECT_EQ(GetFileAttributesA((support + "page.wzd").c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

}  // namespace
}  // namespace qex
