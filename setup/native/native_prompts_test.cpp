/*
 * Checks against the fake platform that native questions come up as message boxes owned by the
 * dialog window, that each box choice maps to its answer, and that the question kind picks the
 * icon.
 */
#include "setup/native/native_prompts.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

TEST(ChoiceBoxNativePromptsTest, AsksInAChoiceBoxOwnedByTheDialog) {
  platform::FakePlatform fake;
  RunContext ctx(fake.Seams());
  ctx.DialogWindowHandle = 42;
  ChoiceBoxNativePrompts prompts(ctx);
  // The bare 0 in the last row must come back as a cancel, so a box that yields no listed choice
  // does not count as consent.
  const std::pair<int, NativeAnswer> answers[] = {
      {platform::kChoiceYes, NativeAnswer::kYes},
      {platform::kChoiceNo, NativeAnswer::kNo},
      {platform::kChoiceCancel, NativeAnswer::kCancel},
      {platform::kChoiceNoToAll, NativeAnswer::kNoToAll},
      {platform::kChoiceYesToAll, NativeAnswer::kYesToAll},
      {0, NativeAnswer::kCancel},
  };
  for (const auto& [choice, answer] : answers) {
    fake.message_boxes.choice_answer = choice;
    EXPECT_EQ(prompts.Ask(NativeQuestion::kError, "Error", "text"), answer) << choice;
  }
  prompts.Ask(NativeQuestion::kConfirmation, "Overwrite", "C:\\a.dll");
  ASSERT_FALSE(fake.message_boxes.shown.empty());
  // Boxes are kept in the order shown: the first comes from the loop's error questions, the last
  // is the confirmation just asked.
  const platform::FakeMessageBoxes::Box& first = fake.message_boxes.shown.front();
  EXPECT_EQ(first.owner, 42u);
  EXPECT_EQ(first.style, platform::kMessageBoxIconError);
  EXPECT_EQ(fake.message_boxes.shown.back().style, platform::kMessageBoxIconQuestion);
  EXPECT_EQ(fake.message_boxes.shown.back().caption, "Overwrite");
}

}  // namespace
}  // namespace qex
