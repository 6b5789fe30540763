/*
 * Checks process lookup and window matching on fake lists whose order decides the result. Both
 * tests use tables that mix matches with near misses, such as a part of a name or different case.
 */
#include "setup/system/running_processes.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

class RunningProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Processes 300 and 500 differ only in case, so a lookup must give 300, the earlier one.
    // "MyNotepad.exe" would be caught by a search for part of a name.
    fake.processes.running = {300, 400, 500};
    fake.processes.exe_names = {{300, "notepad.exe"}, {400, "MyNotepad.exe"}, {500, "NOTEPAD.EXE"}};
  }
  platform::FakePlatform fake;
  platform::Platform seams = fake.Seams();
};

TEST_F(RunningProcessesTest, NamesMatchWholeWithoutCase) {
  const std::pair<const char*, uint32_t> cases[] = {{"notepad.exe", 300},   {"Notepad.EXE", 300},
                                                    {"mynotepad.exe", 400}, {"pad.exe", 0},
                                                    {"notepad", 0},         {"", 0}};
  for (const auto& [name, id] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FindProcessId(*seams.processes, name), id);
    EXPECT_EQ(IsProcessRunning(*seams.processes, name), id != 0);
  }
}

TEST_F(RunningProcessesTest, ClosesTheFirstMatchingWindowInZOrder) {
  fake.ui.windows = {{11, "Shell_TrayWnd", ""},
                     {12, "Notepad", "Untitled - Notepad"},
                     {13, "Notepad", "notes.txt - Notepad"}};
  struct Case {
    const char* class_part;
    const char* title_part;
    bool matched;
    std::vector<platform::WindowHandle> closed;
  };
  const Case cases[] = {
      {"Notepad", "", true, {12}},      {"", "notes", true, {13}},
      {"Notepad", "notes", true, {13}}, {"notepad", "", false, {}},
      {"Tray", "Untitled", false, {}},  {"", "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.class_part << "|" << c.title_part);
    // Drops the requests of the previous case, so the comparison sees only this call.
    fake.ui.close_requests.clear();
    EXPECT_EQ(CloseMatchingWindow(*seams.ui, c.class_part, c.title_part, true), c.matched);
    EXPECT_EQ(fake.ui.close_requests, c.closed);
  }
  // With `close` false the match is still reported, but the list emptied in the last round must
  // stay empty.
  EXPECT_TRUE(CloseMatchingWindow(*seams.ui, "Notepad", "", false));
  EXPECT_TRUE(fake.ui.close_requests.empty());
}

}  // namespace
}  // namespace qex
