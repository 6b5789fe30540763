/*
 * Drives the message, balloon and tray statements through short scripts and checks what reaches
 * the fake message boxes, tray icon, taskbar, timers and host. Time moves only when a test
 * advances the fake interface, so the end of a balloon can be checked to the millisecond. One test
 * calls HideTrayIcon directly, without a script.
 */
#include "setup/statements/dialogs/message_statements.h"

#include <gtest/gtest.h>

#include "setup/context/service_timers.h"
#include "setup/run/tray_icon_state.h"
#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using platform::BalloonIcon;

class MessageStatementsTest : public ScriptTest {};

TEST_F(MessageStatementsTest, MessageBoxShowsEveryIconAndButtonSetAndStoresTheAnswer) {
  struct Case {
    const char* icon;
    const char* buttons;
    uint32_t style;
    int answer;
    const char* stored;
  };
  // Styles are written as icon | buttons. Button number 9 falls back to OK alone, icon 7 shows
  // none, and answer 99 has no text, so the earlier value stays.
  const Case cases[] = {
      {"0", "0", 0x40 | 0x2, 3, "ABORT"},  {"1", "0", 0x20 | 0x2, 4, "RETRY"},
      {"2", "0", 0x30 | 0x2, 5, "IGNORE"}, {"3", "1", 0x10 | 0x0, 1, "OK"},
      {"0", "2", 0x40 | 0x1, 2, "CANCEL"}, {"0", "3", 0x40 | 0x5, 4, "RETRY"},
      {"1", "4", 0x20 | 0x4, 6, "YES"},    {"1", "4", 0x20 | 0x4, 7, "NO"},
      {"2", "5", 0x30 | 0x3, 2, "CANCEL"}, {"0", "9", 0x40 | 0x0, 1, "OK"},
      {"7", "1", 0x00 | 0x0, 1, "OK"},     {"0", "1", 0x40, 99, "(unchanged)"},
  };
  for (const Case& c : cases) {
    // Emptied for each row, since the checks below expect exactly one box.
    fake.message_boxes.shown.clear();
    fake.message_boxes.answer = c.answer;
    ctx.DialogWindowHandle = 77;
    const std::string label = std::string(c.icon) + "/" + c.buttons + "/" + c.stored;
    EXPECT_EQ(Trace({"Set Variable|Res|(unchanged)", "Set Variable|WHO|World",
                     std::string("MessageBox|Hello|Hi $WHO$|") + c.icon + "|" + c.buttons + "|Res",
                     "Set Variable|T|$RES$"}),
              c.stored)
        << label;
    ASSERT_EQ(fake.message_boxes.shown.size(), 1u) << label;
    EXPECT_EQ(fake.message_boxes.shown[0].style, c.style) << label;
    EXPECT_EQ(fake.message_boxes.shown[0].caption, "Hello") << label;
    EXPECT_EQ(fake.message_boxes.shown[0].text, "Hi World") << label;
    // The box belongs to the dialog on screen; with an answer other than 0 there is no second try
    // without an owner.
    EXPECT_EQ(fake.message_boxes.shown[0].owner, 77u) << label;
  }
}

TEST_F(MessageStatementsTest, MessageBoxPausesTheProgressAsAnErrorOnlyForAnErrorWithOk) {
  struct Case {
    const char* icon;
    const char* buttons;
    const char* pause;
  };
  // Button number 8 is unlisted and becomes OK, so it pauses as an error like number 1. Number 2
  // adds a cancel button, making the style 0x11, and the pause is then an ordinary one.
  const Case cases[] = {
      {"3", "1", "SetProgressPause pause error"},
      {"3", "8", "SetProgressPause pause error"},
      {"3", "2", "SetProgressPause pause"},
      {"2", "1", "SetProgressPause pause"},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    Load({std::string("MessageBox|c|t|") + c.icon + "|" + c.buttons + "|"});
    Run();
    // The pause has to be the first thing asked of the host, not merely one of its calls.
    EXPECT_EQ(host.calls.front(), c.pause) << c.icon << "/" << c.buttons;
    EXPECT_TRUE(host.Called("SetProgressPause resume")) << c.icon << "/" << c.buttons;
  }
}

TEST_F(MessageStatementsTest, MessageBoxRefusedForItsOwnerShowsWithoutOne) {
  struct RefusingOwner : platform::FakeMessageBoxes {
    int Show(uintptr_t owner, const std::string& text, const std::string& caption,
             uint32_t style) override {
      // The base records the refused attempt too, which is how both tries can be counted below.
      FakeMessageBoxes::Show(owner, text, caption, style);
      // Any owner is refused with 0; without an owner the box answers 6, yes.
      return owner != 0 ? 0 : 6;
    }
  } boxes;
  ctx.seams.message_boxes = &boxes;
  ctx.DialogWindowHandle = 5;
  // The stored text comes from the second try, as the first gave no answer.
  EXPECT_EQ(Trace({"MessageBox|c|t|1|4|T"}), "YES");
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].owner, 5u);
  EXPECT_EQ(boxes.shown[1].owner, 0u);
}

TEST_F(MessageStatementsTest, SilentRunShowsNoBoxBalloonOrTrayIcon) {
  // ANSWER is defined beforehand, so the test can tell a variable left alone from one overwritten
  // or emptied.
  ctx.CommandLineProperties = {"SILENT", "TRUE", "ANSWER", "kept"};
  Load({"MessageBox|c|t|1|4|ANSWER", "MessageBalloon|b|t|0|10", "System Tray||TRUE||"});
  Run();
  EXPECT_EQ(Var("ANSWER"), "kept");
  EXPECT_TRUE(fake.message_boxes.shown.empty());
  EXPECT_TRUE(fake.tray_icon.balloons.empty());
  EXPECT_FALSE(fake.tray_icon.visible);
  EXPECT_FALSE(host.Called("SetProgressPause pause"));
  // No timer means the balloon statement left before it paused anything.
  EXPECT_TRUE(fake.ui.timers.empty());
  // Skipping in silent mode is no failure, so no exit code is set.
  EXPECT_FALSE(ctx.ExitCode.has_value());
}

TEST_F(MessageStatementsTest, NumbersThatAreNoNumbersFailTheStatement) {
  for (const char* line :
       {"MessageBox|c|t|x|1|T", "MessageBox|c|t|1|two|T", "MessageBalloon|b|t|info|10"}) {
    // Cleared for each line, so that the code left by one failing line cannot pass for that of the
    // next.
    ctx.ExitCode.reset();
    // T stays at "before" because the failed statement ends the script ahead of the last one.
    EXPECT_EQ(Trace({"Set Variable|T|before", line, "Set Variable|T|after"}), "before") << line;
    EXPECT_EQ(ctx.ExitCode, 11) << line;
  }
}

TEST_F(MessageStatementsTest, BalloonShowsAtTheTrayIconForItsClampedTimeOut) {
  struct Case {
    const char* icon;
    const char* seconds;
    BalloonIcon shown_icon;
    uint32_t timeout_ms;
  };
  // Times below 10 seconds are raised and those above 30 cut. "soon" is no number but gives the
  // default instead of failing, unlike a bad icon number, and icon 5 shows none.
  const Case cases[] = {
      {"0", "60", BalloonIcon::kInfo, 30000},  {"1", "5", BalloonIcon::kWarning, 10000},
      {"2", "15", BalloonIcon::kError, 15000}, {"0", "soon", BalloonIcon::kInfo, 10000},
      {"5", "30", BalloonIcon::kNone, 30000},
  };
  for (const Case& c : cases) {
    fake.tray_icon.balloons.clear();
    Load({"Set Variable|TITLE|My Product", "Set Variable|N|3",
          std::string("MessageBalloon|Done|$N$ files|") + c.icon + "|" + c.seconds});
    Run();
    ASSERT_EQ(fake.tray_icon.balloons.size(), 1u) << c.seconds;
    const platform::FakeTrayIcon::Balloon& balloon = fake.tray_icon.balloons[0];
    EXPECT_EQ(balloon.title, "Done");
    EXPECT_EQ(balloon.text, "3 files");
    EXPECT_EQ(balloon.icon, c.shown_icon) << c.icon;
    EXPECT_EQ(balloon.timeout_ms, c.timeout_ms) << c.seconds;
    // Under the fake's initial system version the shell shows the balloon itself.
    EXPECT_FALSE(balloon.own_window);
    EXPECT_TRUE(fake.tray_icon.visible);
    // The icon's hint is the script's TITLE, not the balloon's own title.
    EXPECT_EQ(fake.tray_icon.hint, "My Product");
    ASSERT_TRUE(fake.ui.timers.contains(TimerId(ServiceTimer::kBalloon)));
    // The progress pause is timed to last as long as the balloon.
    EXPECT_EQ(fake.ui.timers[TimerId(ServiceTimer::kBalloon)].interval, c.timeout_ms);
  }
}

TEST_F(MessageStatementsTest, BalloonPausesTheProgressUntilItsTimeIsUp) {
  Load({"MessageBalloon|b|t|0|12"});
  Run();
  EXPECT_TRUE(host.Called("SetProgressPause pause"));
  EXPECT_FALSE(host.Called("SetProgressPause resume"));
  // Twelve seconds are 12000 ms: at 11999 the pause must still hold, and one more millisecond ends
  // it.
  fake.ui.AdvanceTime(11999);
  EXPECT_FALSE(host.Called("SetProgressPause resume"));
  fake.ui.AdvanceTime(1);
  EXPECT_TRUE(host.Called("SetProgressPause resume"));
  // The timer removes itself, so the progress is not resumed again later.
  EXPECT_FALSE(fake.ui.timers.contains(TimerId(ServiceTimer::kBalloon)));
}

TEST_F(MessageStatementsTest, BalloonUsesTheOwnWindowWhereTheShellHasNone) {
  struct Case {
    int major;
    int minor;
    bool own_window;
  };
  // For major version 4 the minor number decides: 4.10 needs the own window, 4.90 does not.
  const Case cases[] = {{4, 0, true}, {4, 10, true}, {4, 90, false}, {5, 0, false}};
  for (const Case& c : cases) {
    fake.tray_icon.balloons.clear();
    fake.system_info.version = {c.major, c.minor};
    Load({"MessageBalloon|b|t|1|10"});
    Run();
    ASSERT_EQ(fake.tray_icon.balloons.size(), 1u);
    EXPECT_EQ(fake.tray_icon.balloons[0].own_window, c.own_window) << c.major << "." << c.minor;
    EXPECT_EQ(fake.tray_icon.balloons[0].timeout_ms, 10000u);
    // The plain icon is set up in either case.
    EXPECT_TRUE(fake.tray_icon.visible);
  }
}

TEST_F(MessageStatementsTest, SystemTraySwitchesAreOnOnlyForExactlyTrue) {
  struct Case {
    const char* params;
    std::vector<std::string> host_calls;
    bool icon;
  };
  // Lower-case "true" switches nothing on. The last row minimizes and shows the icon, then removes
  // it and restores, so both host calls appear but no icon remains.
  const Case cases[] = {
      {"true|||", {}, false},
      {"TRUE|||", {"MinimizeToTray"}, true},
      {"|TRUE||", {}, true},
      {"||TRUE|", {"RestoreFromTray"}, false},
      {"TRUE|||TRUE", {"MinimizeToTray", "RestoreFromTray"}, false},
  };
  for (const Case& c : cases) {
    // Set back by hand, as an icon left by one row would otherwise count for the next.
    fake.tray_icon.visible = false;
    host.calls.clear();
    Load({"Set Variable|TITLE|Tray Title", std::string("System Tray|") + c.params});
    Run();
    std::vector<std::string> tray_calls;
    for (const std::string& call : host.calls) {
      // Other host calls are passed over; only the order of these two matters.
      if (call == "MinimizeToTray" || call == "RestoreFromTray") tray_calls.push_back(call);
    }
    EXPECT_EQ(tray_calls, c.host_calls) << c.params;
    EXPECT_EQ(fake.tray_icon.visible, c.icon) << c.params;
  }
}

TEST_F(MessageStatementsTest, SystemTrayShowsAndClearsTheOverlay) {
  ctx.DialogWindowHandle = 9;
  Load({"Set Variable|TITLE|Tray Title", "System Tray||TRUE||"});
  Run();
  EXPECT_EQ(fake.tray_icon.hint, "Tray Title");
  ASSERT_TRUE(fake.taskbar.overlay.has_value());
  EXPECT_TRUE(fake.taskbar.overlay->show);
  // A second script in the same run state has to clear the icon and overlay that the first one
  // left.
  Load({"System Tray||||TRUE"});
  Run();
  EXPECT_FALSE(fake.tray_icon.visible);
  EXPECT_FALSE(fake.taskbar.overlay->show);
}

TEST_F(MessageStatementsTest, SilentMinimizeStillMarksTheRunMinimized) {
  // Silent mode is switched on by the script itself here, not by a property given at the start.
  Load({"Set Variable|SILENT|TRUE", "System Tray|TRUE|||"});
  Run();
  EXPECT_TRUE(host.Called("MinimizeToTray"));
  EXPECT_FALSE(fake.tray_icon.visible);
}

TEST_F(MessageStatementsTest, RunEndHidesTheTrayIconEvenWhenTheShellRefuses) {
  fake.tray_icon.visible = true;
  HideTrayIcon(*ctx.seams.tray_icon, ctx.Log);
  EXPECT_FALSE(fake.tray_icon.visible);
  fake.tray_icon.visible = true;
  // The refused call still counts as a hide, so the total of 2 shows that the attempt was made.
  fake.tray_icon.refuse = true;
  HideTrayIcon(*ctx.seams.tray_icon, ctx.Log);
  EXPECT_EQ(fake.tray_icon.hides, 2);
  // Nothing is asked of an icon not shown.
  fake.tray_icon.visible = false;
  HideTrayIcon(*ctx.seams.tray_icon, ctx.Log);
  EXPECT_EQ(fake.tray_icon.hides, 2);
}

}  // namespace
}  // namespace qex
