#include "setup/installer/driver/installer_messages.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/fake/fake_platform.h"
#include "setup/actions/workers/progress_delegate.h"
#include "setup/variables/predefined_variables.h"

namespace qex {
namespace {

using platform::TaskbarProgress;

class InstallerMessagesTest : public testing::Test {
 protected:
  InstallerMessagesTest() {
    SetReservedVariables(ctx);
    fake.system_info.version = {6, 1};
    state.Caption = "Acme Ledger";
    state.OwnerWindow = 77;
  }

  int Handle(uint32_t type, const std::string& message) {
    return MsiExternalUIHandler(ui, type, message);
  }

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  WorkerControl control{ctx, std::make_shared<WorkerTicket>()};
  InstallerUiState state;
  std::vector<std::string> reports;
  bool go_on = true;
  InstallerUi ui{ctx, control, state,
                 [this](const std::string& text, int64_t position, int64_t max, int64_t min) {
                   reports.push_back(text + " " + std::to_string(position) + "/" +
                                     std::to_string(max) + "/" + std::to_string(min));
                   return go_on;
                 }};
};

TEST(ParseProgressRecordTest, Fields) {
  struct Case {
    const char* text;
    std::array<int64_t, 4> fields;
  };
  const Case cases[] = {
      {"1: 0 2: 1500 3: 0 4: 1 ", {0, 1500, 0, 1}},
      {"1: 2 2: 25 ", {2, 25, 0, 0}},
      {"1: 3 2: 4096", {3, 4096, 0, 0}},
      {"", {0, 0, 0, 0}},
      // Anything but "<digit 1-4>: <digits>" ends the parse.
      {"1: 2 2: x 3: 9 ", {2, 0, 0, 0}},
      {"1: 2 5: 7 ", {2, 0, 0, 0}},
      {"1:2 2: 7 ", {0, 0, 0, 0}},
      {"1: 1 2: 8 3: 1 4: 0 1: 9 ", {1, 8, 1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseProgressRecord(c.text), c.fields) << c.text;
}

TEST_F(InstallerMessagesTest, MessageTable) {
  struct Case {
    uint32_t type;
    bool silent;
    int result;
    // The box's text and style; empty text: no box.
    const char* box_text;
    uint32_t box_style;
    std::vector<TaskbarProgress> pause_states;
    bool last_message;
  };
  const uint32_t style = 0x4;  // the buttons the installer asks for (Yes, No)
  const std::vector<TaskbarProgress> paused = {TaskbarProgress::kPaused, TaskbarProgress::kNormal};
  const std::vector<TaskbarProgress> as_error = {TaskbarProgress::kError, TaskbarProgress::kNormal};
  const Case cases[] = {
      {0x00000000, false, 6, "Fatal Error\r\rIt broke.", style | 0x10, as_error, true},
      {0x00000000, true, 0, "", 0, {}, true},
      {0x01000000, false, 6, "Error\r\rIt broke.", style | 0x10, {}, true},
      {0x01000000, true, 1, "", 0, {}, true},
      {0x02000000, false, 6, "Warning\r\rIt broke.", style | 0x30, paused, false},
      {0x02000000, true, 1, "", 0, {}, false},
      {0x03000000, false, 6, "It broke.", style | 0x20, paused, false},
      {0x03000000, true, 1, "", 0, {}, false},
      {0x04000000, false, 1, "", 0, {}, false},
      {0x05000000, false, 6, "Files in Use\r\rIt broke.", style | 0x30, paused, false},
      {0x19000000, true, 1, "", 0, {}, false},
      {0x19000000, false, 6, "Files in Use\r\rIt broke.", style | 0x30, paused, false},
      {0x06000000, false, 0, "", 0, {}, false},
      {0x07000000, false, 6, "Out of Disk Space\r\rIt broke.", style | 0x10, as_error, false},
      {0x07000000, true, 1, "", 0, {}, false},
      {0x0B000000, false, 1, "", 0, {}, false},
      {0x0C000000, false, 1, "", 0, {}, false},
      {0x0E000000, false, 1, "", 0, {}, false},
      {0x0F000000, false, 0, "", 0, {}, false},
  };
  fake.message_boxes.answer = 6;
  for (const Case& c : cases) {
    fake.message_boxes.shown.clear();
    fake.taskbar.progress_states.clear();
    state.Silent = c.silent;
    state.LastInstallerMessage.clear();
    EXPECT_EQ(Handle(c.type | style, "It broke."), c.result) << std::hex << c.type;
    if (*c.box_text == '\0') {
      EXPECT_TRUE(fake.message_boxes.shown.empty()) << std::hex << c.type;
    } else {
      ASSERT_EQ(fake.message_boxes.shown.size(), 1u) << std::hex << c.type;
      const auto& box = fake.message_boxes.shown[0];
      EXPECT_EQ(box.text, c.box_text);
      EXPECT_EQ(box.style, c.box_style) << std::hex << c.type;
      EXPECT_EQ(box.caption, "Acme Ledger");
      EXPECT_EQ(box.owner, 77u);
    }
    EXPECT_EQ(fake.taskbar.progress_states, c.pause_states) << std::hex << c.type;
    EXPECT_EQ(state.LastInstallerMessage, c.last_message ? "It broke." : "") << std::hex << c.type;
  }
}

TEST_F(InstallerMessagesTest, ProgressArithmeticAndTexts) {
  struct Step {
    uint32_t type;
    const char* message;
    const char* report;
  };
  const Step steps[] = {
      {0x0A000000, "1: 0 2: -500 3: 0 ", " 0/500/0"},
      {0x0A000000, "1: 3 2: -100 ", " 0/600/0"},
      {0x08000000, "Action 12:00:01: InstallFiles. Copying new files", "Copying new files 0/600/0"},
      {0x0A000000, "1: 1 2: 20 3: 1 ", "Copying new files 0/600/0"},
      {0x09000000, "File: a.txt", "File: a.txt 20/600/0"},
      {0x09000000, "File: b.txt", "File: b.txt 40/600/0"},
      {0x0A000000, "1: 2 2: 60 ", "File: b.txt 100/600/0"},
      {0x0A000000, "1: 1 2: 20 3: 0 ", "File: b.txt 100/600/0"},
      {0x09000000, "File: c.txt", "File: c.txt 100/600/0"},
      {0x0A000000, "", "File: c.txt 100/600/0"},
      // A reset backwards: reports lower the position.
      {0x0A000000, "1: 0 2: 0 3: 1 ", "File: c.txt 0/600/0"},
      {0x0A000000, "1: 2 2: 10 ", "File: c.txt -10/600/0"},
      {0x08000000, "NoPeriodHere", "NoPeriodHere -10/600/0"},
      {0x08000000, "Ends with a period.", " -10/600/0"},
  };
  for (const Step& step : steps) {
    reports.clear();
    EXPECT_EQ(Handle(step.type, step.message), 1) << step.message;
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], step.report) << step.message;
  }
}

TEST_F(InstallerMessagesTest, CallbackThatStopsCancelsTheInstaller) {
  go_on = false;
  EXPECT_EQ(Handle(0x0A000000, "1: 2 2: 5 "), kInstallerAnswerCancel);
  state.Silent = true;
  EXPECT_EQ(Handle(0x02000000, "careful"), kInstallerAnswerCancel);
}

TEST_F(InstallerMessagesTest, ReportInstallerProgressWritesTheVariablesAndReadsTheCancel) {
  EXPECT_TRUE(ReportInstallerProgress(control, "Copying", 30, 600, 0));
  EXPECT_EQ(ReadLocked(ctx.VariableStore, "Quib_thProgress"), "30");
  EXPECT_EQ(ReadLocked(ctx.VariableStore, "Quib_thMax"), "600");
  EXPECT_EQ(ReadLocked(ctx.VariableStore, "Quib_thMin"), "0");
  EXPECT_EQ(ReadLocked(ctx.VariableStore, "Quib_thProgressText"), "Copying");
  for (const char* cancelled : {"TRUE", "true", ""}) {
    WriteLocked(ctx.VariableStore, "Quib_thCancelled", cancelled);
    EXPECT_FALSE(ReportInstallerProgress(control, "Copying", 31, 600, 0)) << cancelled;
  }
}

}  // namespace
}  // namespace qex
