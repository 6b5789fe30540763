/*
 * Tests which registration way an extension selects and how failures are reported. The fake COM
 * and process services record the calls they get, so the tests can tell a way that was tried and
 * failed from one that was never tried.
 */
#include "setup/system/library_registration.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

class LibraryRegistrationTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  // Built from the seams of fake, which therefore has to be declared first.
  RunContext ctx{fake.Seams()};
};

TEST_F(LibraryRegistrationTest, KindByExtensionWithoutCase) {
  // Both spellings of the type library are listed because the file name is passed on as written;
  // upper case is used only to compare the extension. server.ocx is left out so that its
  // registration fails, yet its call must still be counted.
  fake.com_servers.registrable = {"C:\\lib\\types.TLB", "C:\\lib\\server.dll",
                                  "C:\\lib\\types.tlb"};
  struct Case {
    const char* file;
    bool register_it;
    bool result;
    size_t type_library_calls;
    size_t server_calls;
    size_t started;
  };
  const Case cases[] = {
      {"C:\\lib\\types.TLB", true, true, 1, 0, 0},  {"C:\\lib\\types.tlb", false, true, 1, 0, 0},
      {"C:\\lib\\server.dll", true, true, 0, 1, 0}, {"C:\\lib\\server.ocx", false, false, 0, 1, 0},
      {"C:\\lib\\server.Exe", true, true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The records are emptied for each row, so the counts belong to that row alone.
    fake.com_servers.type_library_calls.clear();
    fake.com_servers.server_calls.clear();
    fake.processes.started.clear();
    EXPECT_EQ(RegisterLibrary(ctx, c.file, c.register_it), c.result);
    EXPECT_EQ(fake.com_servers.type_library_calls.size(), c.type_library_calls);
    EXPECT_EQ(fake.com_servers.server_calls.size(), c.server_calls);
    EXPECT_EQ(fake.processes.started.size(), c.started);
  }
}

TEST_F(LibraryRegistrationTest, TypeLibraryCannotBeUnregisteredWithoutTheSystemCall) {
  fake.com_servers.registrable = {"C:\\x.TLB"};
  // Registering the same library still works, so the failure comes from the missing unregister
  // call and not from the file.
  fake.com_servers.unregister_type_library_present = false;
  EXPECT_FALSE(RegisterLibrary(ctx, "C:\\x.TLB", false));
  EXPECT_TRUE(RegisterLibrary(ctx, "C:\\x.TLB", true));
}

// Unquoted, "C:\sys srv\x.exe /regserver" would start C:\sys.exe.
TEST_F(LibraryRegistrationTest, ServerPathIsQuoted) {
  EXPECT_TRUE(RegisterExeServer(ctx, "C:\\sys srv\\x.exe", true));
  EXPECT_TRUE(RegisterExeServer(ctx, "C:\\sys srv\\x.exe", false));
  // Quotes surround the path alone; the switch stays outside them as a separate argument.
  EXPECT_EQ(fake.processes.started,
            (std::vector<std::string>{"\"C:\\sys srv\\x.exe\" /regserver",
                                      "\"C:\\sys srv\\x.exe\" /unregserver"}));
}

TEST_F(LibraryRegistrationTest, ServerThatDoesNotStartRaisesAndRegistersNothing) {
  fake.processes.start_succeeds = false;
  EXPECT_THROW(RegisterExeServer(ctx, "C:\\x.exe", true), Exception);
  // The same failed start reaches this caller as false, because RegisterLibrary catches the
  // exception.
  EXPECT_FALSE(RegisterLibrary(ctx, "C:\\x.exe", true));
}

}  // namespace
}  // namespace qex
