/*
 * Exercises the dialog runtime against fake services, so that no real window or user is needed. A
 * modal display blocks until it has a result, which is why the tests queue button presses and
 * other messages first and then call ShowModal, whose wait handles them in order. The checks
 * afterwards look at the result, the fake windows and the state the runtime shares with the run
 * context. The last test covers the caption cache on its own, without a runtime.
 */
#include "setup/dialogs/runtime/dialog_runtime.h"

#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

// Gives client sizes only, so placement has to use the fallback for a missing Width and Height.
// Tags 1, 2, 3 and 5 give the buttons their next, back, cancel and custom roles; PlainButton has
// no tag and therefore no role.
std::string Page(int width, int height) {
  return "object Page: TPoolTemplate\n  ClientWidth = " + std::to_string(width) +
         "\n  ClientHeight = " + std::to_string(height) +
         "\n"
         "  object NextButton: TButton\n    Tag = 1\n  end\n"
         "  object BackButton: TButton\n    Tag = 2\n  end\n"
         "  object CancelButton: TButton\n    Tag = 3\n  end\n"
         "  object CustomButton: TButton\n    Tag = 5\n  end\n"
         "  object PlainButton: TButton\n  end\n"
         "end";
}

using DisplayTest = DialogRuntimeTest;

TEST_F(DisplayTest, NavigationButtonsEndTheModalWaitWithTheirResult) {
  Load("0", Page(400, 300));
  struct Case {
    std::vector<std::string> presses;
    int result;
    std::string custom;
  };
  const Case cases[] = {
      {{"NextButton"}, kDialogResultNext, ""},
      {{"BackButton"}, kDialogResultBack, ""},
      {{"CustomButton"}, kDialogResultCustom, "CustomButton"},
      // A button without a role only runs the rules; the dialog keeps waiting.
      {{"PlainButton", "NextButton"}, kDialogResultNext, ""},
      {{"CancelButton"}, kDialogResultCancel, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses.front());
    for (const std::string& button : c.presses) Press("0", button);
    // Starts with a leftover value to prove that each display clears the custom result, even when
    // the answer is not a custom one.
    std::string custom = "stale";
    EXPECT_EQ(ShowModal("0", &custom), c.result);
    EXPECT_EQ(custom, c.custom);
    // An empty queue shows that the wait took every press, including the one on PlainButton that
    // did not end it.
    EXPECT_TRUE(fake.ui.messages.empty());
    EXPECT_EQ(runtime.GetDisplayedDialogKey(), "");
  }
}

TEST_F(DisplayTest, CancelQuestionDecidesWhetherTheDialogEnds) {
  TPoolTemplate& form = Load("0", Page(400, 300));
  // The first press is refused, so the dialog keeps waiting. The queued message then changes the
  // answer to Yes before the second press is handled, and that press ends the wait: two questions,
  // one cancel.
  fake.message_boxes.answer = platform::kChoiceNo;
  Press("0", "CancelButton");
  fake.ui.QueueMessage([this] { fake.message_boxes.answer = platform::kChoiceYes; });
  Press("0", "CancelButton");
  EXPECT_EQ(ShowModal("0"), kDialogResultCancel);
  const auto& questions = fake.message_boxes.shown;
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0].caption + ": " + questions[0].text,
            "Kestrova Wizard: Are you sure you want to cancel?");
  // Yes and No, a question icon, No the default button.
  EXPECT_EQ(questions[0].style, 0x124u);
  EXPECT_EQ(questions[0].owner, form.Window().Handle());
  // Still set after the dialog has ended, because the runtime resets it at the start of a display
  // and not at its end.
  EXPECT_EQ(Var("Quib_IsCancelled"), "TRUE");
  EXPECT_EQ(TextProperty(Control(form, "CancelButton"), "Enabled"), "False");
  // The next display starts uncancelled.
  Press("0", "NextButton");
  EXPECT_EQ(ShowModal("0"), kDialogResultNext);
  EXPECT_EQ(Var("Quib_IsCancelled"), "FALSE");
}

TEST_F(DisplayTest, AWindowDestroyedDuringTheWaitCancels) {
  TPoolTemplate& form = Load("0", Page(400, 300));
  // The window vanishes while the message is handled; the loop notices before it takes another one
  // and supplies the cancel result itself.
  fake.ui.QueueMessage([&] { WindowOf(form).exists = false; });
  EXPECT_EQ(ShowModal("0"), kDialogResultCancel);
}

TEST_F(DisplayTest, AQuitRequestEndsTheModalWaitAsCancel) {
  Load("0", Page(400, 300));
  fake.ui.QueueMessage([this] { fake.ui.quit_requested = true; });
  EXPECT_EQ(ShowModal("0"), kDialogResultCancel);
  // The key is empty because a forced cancel leaves the loop by the same path as a pressed button.
  EXPECT_EQ(runtime.GetDisplayedDialogKey(), "");
  // Once the quit is requested a modal dialog no longer waits for a message at all.
  EXPECT_EQ(ShowModal("0"), kDialogResultCancel);
  // The one message is the quit request of the first display. The second display tests for the
  // quit before its first message and handles none.
  EXPECT_EQ(fake.ui.messages_handled, 1);
}

TEST_F(DisplayTest, OnlyTheDialogsWindowsTakeDialogKeys) {
  TPoolTemplate& form = Load("0", Page(400, 300));
  ASSERT_TRUE(fake.ui.takes_dialog_keys);
  EXPECT_TRUE(fake.ui.takes_dialog_keys(form.Window().Handle()));
  EXPECT_FALSE(fake.ui.takes_dialog_keys(form.Window().Handle() + 1));
  EXPECT_FALSE(fake.ui.takes_dialog_keys(0));
  // A runtime that ends leaves no window to the dialog keyboard handling.
  { DialogRuntime other(ctx, display); }
  // The key handler is a single slot in the UI: the second runtime replaced the fixture's handler
  // and its destructor emptied the slot, so not even the first runtime has one now.
  EXPECT_FALSE(fake.ui.takes_dialog_keys);
}

TEST_F(DisplayTest, PlacementCentresNewSizesAndKeepsThePlaceOfTheSameSize) {
  TPoolTemplate& first = Load("0", Page(400, 300));
  TPoolTemplate& same = Load("1", Page(400, 300));
  TPoolTemplate& other = Load("2", Page(500, 300));
  auto position = [this](TPoolTemplate& form) {
    return std::pair(IntegerProperty(form.Form().Form(), "Left"),
                     IntegerProperty(form.Form().Form(), "Top"));
  };
  Press("0", "NextButton");
  ShowModal("0");
  // Centred on a screen of 1024 by 768: (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234.
  EXPECT_EQ(position(first), std::pair(312, 234));
  // The user moves the dialog; the next one of its size opens there.
  fake.ui.QueueMessage([&] { SetIntegerProperty(first.Form().Form(), "Left", 10); });
  Press("0", "NextButton");
  ShowModal("0");
  Press("1", "NextButton");
  ShowModal("1");
  // The move was queued ahead of the press, so it took effect during the wait, and the position
  // read after the wait is 10, 234.
  EXPECT_EQ(position(same), std::pair(10, 234));
  Press("2", "NextButton");
  ShowModal("2");
  // A width of 500 instead of 400 forces a new centring: (1024 - 500) / 2 = 262, while the
  // unchanged height gives 234 again.
  EXPECT_EQ(position(other), std::pair(262, 234));
}

TEST_F(DisplayTest, SilentDisplayAnswersNextWithoutShowingAndLeavesTheFolder) {
  TPoolTemplate& form = Load("0", Page(400, 300));
  ctx.SilentMode = true;
  std::string custom;
  EXPECT_EQ(runtime.DisplayDialog("0", custom, true), kDialogResultNext);
  EXPECT_EQ(WindowOf(form).shows, 0);
  // The last folder change has to be the return to the starting folder, since the display makes
  // the support folder current before it checks for silence.
  EXPECT_EQ(fake.program_launcher.folder_changes.back(), "C:\\start");
  // A silent display returns before the key is cleared, unlike a modal one that was answered.
  EXPECT_EQ(runtime.GetDisplayedDialogKey(), "0");
}

TEST_F(DisplayTest, TheNextDialogReplacesThePreviousOnScreen) {
  TPoolTemplate& first = Load("0", Page(400, 300));
  TPoolTemplate& second = Load("1", Page(400, 300));
  Press("0", "NextButton");
  ShowModal("0");
  // A modal dialog is no longer the displayed one: hiding by another key leaves it up.
  runtime.HideDialog("none");
  EXPECT_TRUE(WindowOf(first).visible);
  Press("1", "NextButton");
  ShowModal("1");
  // The first form stayed up after its own answer and is hidden only now, once the second one is
  // on screen.
  EXPECT_FALSE(WindowOf(first).visible);
  EXPECT_TRUE(first.HiddenByRuntime);
  EXPECT_TRUE(WindowOf(second).visible);
  EXPECT_EQ(ctx.DialogWindowHandle, second.Window().Handle());
  EXPECT_EQ(runtime.CurrentDialog, &second);
  EXPECT_EQ(fake.program_launcher.current_folder, "C:\\start");
}

TEST_F(DisplayTest, ModelessDialogHidesThroughTheDisplayedKey) {
  TPoolTemplate& form = Load("0", Page(400, 300));
  std::string custom;
  runtime.PrepareDialog("0");
  EXPECT_EQ(runtime.DisplayDialog("0", custom, false), static_cast<int>(form.Window().Handle()));
  EXPECT_TRUE(WindowOf(form).visible);
  EXPECT_EQ(runtime.GetDisplayedDialogKey(), "0");
  // No dialog has this key; the form is found through the displayed key, which a modeless display
  // leaves set.
  runtime.HideDialog("none");
  EXPECT_FALSE(WindowOf(form).visible);
  EXPECT_EQ(ctx.DialogWindowHandle, 0u);
  EXPECT_EQ(runtime.CurrentDialog, nullptr);
  EXPECT_EQ(runtime.GetDisplayedDialogKey(), "");
}

TEST_F(DisplayTest, WhileInTheTrayANewDialogWaitsToBeRestored) {
  TPoolTemplate& form = Load("0", Page(400, 300));
  // Set directly, because no dialog window is up yet that could be hidden.
  runtime.MinimizedToTray = true;
  std::string custom;
  runtime.DisplayDialog("0", custom, false);
  EXPECT_FALSE(WindowOf(form).visible);
  EXPECT_EQ(runtime.PendingDialog, &form);
}

TEST_F(DisplayTest, ReloadingAKeyFreesTheOldFormAndForgetsIt) {
  TPoolTemplate& first = Load("a", Page(400, 300));
  Press("a", "NextButton");
  ShowModal("A");
  // Copied now, since the next load frees the first form and its reference may not be used after
  // that.
  const platform::WindowHandle old_window = first.Window().Handle();
  EXPECT_EQ(runtime.CurrentDialog, &first);
  TPoolTemplate& second = Load("A", Page(400, 300));
  EXPECT_NE(second.Window().Handle(), old_window);
  // One window is left: the upper-case key replaced the form loaded under the lower-case one
  // instead of adding a second.
  EXPECT_EQ(display.windows.size(), 1u);
  EXPECT_EQ(runtime.CurrentDialog, nullptr);
  EXPECT_EQ(ctx.DialogWindowHandle, 0u);
  EXPECT_EQ(runtime.FindDialog("a"), &second);
  EXPECT_EQ(fake.program_launcher.current_folder, "C:\\start");
}

TEST_F(DisplayTest, LoadingNeedsTheRulesFile) {
  const std::string path = std::string(kSupport) + "\\lonely.wzd";
  fake.file_system.files[path] = DialogFile(Page(400, 300));
  // The dialog file itself exists here; what is absent is the rules file that belongs to it.
  EXPECT_THROW(runtime.LoadDialog("0", path), EFOpenError);
  // The folder is put back even when loading throws, because a scope object restores it.
  EXPECT_EQ(fake.program_launcher.current_folder, "C:\\start");
  EXPECT_EQ(runtime.FindDialog("unknown"), nullptr);
}

TEST_F(DisplayTest, FreeDialogsEmptiesListAndCaptionCache) {
  Load("0", Page(400, 300));
  runtime.Captions.RememberOriginalCaption("0.wzd", "Label1", "x");
  runtime.FreeDialogs();
  EXPECT_EQ(runtime.FindDialog("0"), nullptr);
  // Freeing the list destroys the forms and their windows with them.
  EXPECT_EQ(display.windows.size(), 0u);
  EXPECT_EQ(runtime.Captions.GetOriginalCaption("0.wzd", "Label1"), "");
}

// The service form's task scheduler lives from InitDialogs to FreeDialogs, made inactive, without
// AutoRefresh and refusing a duplicate name.
TEST_F(DisplayTest, TheTaskSchedulerLivesFromInitToFreeDialogs) {
  TTaskScheduler& scheduler = runtime.TaskScheduler();
  EXPECT_FALSE(scheduler.Active());
  EXPECT_FALSE(scheduler.AutoRefresh);
  EXPECT_EQ(scheduler.Duplicate, TTaskDuplicate::tdError);
  // Frees the scheduler, so the reference taken above must not be used from here on.
  runtime.FreeDialogs();
  EXPECT_THROW(runtime.TaskScheduler(), Exception);
}

TEST_F(DisplayTest, RefreshedCaptionsExpandTheFirstCaption) {
  TPoolTemplate& form = Load("0", R"(object Page: TPoolTemplate
  object Status: TLabel
    Caption = 'Copying $FILE$'
  end
end)");
  runtime.PrepareDialog("0");
  TDialogComponent& status = Control(form, "Status");
  // FILE has no value yet, and the marker stays in the text as written.
  EXPECT_EQ(TextProperty(status, "Caption"), "Copying $FILE$");
  Set("FILE", "a.dll");
  runtime.RefreshControlCaption(status, form.Hint());
  EXPECT_EQ(TextProperty(status, "Caption"), "Copying a.dll");
}

// The form draws through an off-screen buffer from its creation exactly when desktop
// composition is on; each display turns that off unless the form's glass is on, and a display
// of a form already on screen turns it on when its glass is.
TEST_F(DisplayTest, DisplaysKeepTheFormsBufferingForItsGlass) {
  const auto page = [](bool glass) {
    return std::string("object Page: TPoolTemplate\n  GlassFrame.Enabled = ") +
           (glass ? "True" : "False") + "\n  GlassFrame.Top = 40\nend";
  };
  // Each row sets composition separately for loading and for displaying, because the flag is first
  // set at load and then adjusted by each display. The row "composition came after loading" stays
  // unbuffered after one display, as the form was not yet visible; shown again, it was visible and
  // the flag goes on.
  const struct {
    const char* name;
    bool glass;
    int windows_major;
    bool composition_at_load;
    bool composition_at_display;
    // Modeless displays, one after the other, the later ones of a form on screen.
    int displays;
    bool modal;
    bool buffered_after_load;
    bool buffered;
  } kCases[] = {
      {"glass under composition", true, 6, true, true, 1, false, true, true},
      {"glass under composition, modal", true, 6, true, true, 1, true, true, true},
      {"no glass under composition", false, 6, true, true, 1, false, true, false},
      {"no glass under composition, modal", false, 6, true, true, 1, true, true, false},
      {"glass without composition", true, 6, false, false, 1, false, false, false},
      {"composition came after loading", true, 6, false, true, 1, false, false, false},
      {"composition came after loading, shown again", true, 6, false, true, 2, false, false, true},
      {"glass that composition left", true, 6, true, false, 2, false, true, false},
      {"before Vista", true, 5, true, true, 2, false, true, false},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    fake.system_info.version = platform::OsVersion(test.windows_major, 1);
    fake.system_info.composition = test.composition_at_load;
    TPoolTemplate& form = Load("0", page(test.glass));
    EXPECT_EQ(BooleanProperty(form.Form().Form(), "DoubleBuffered"), test.buffered_after_load);
    // Changed between load and display, so the display has to ask for the composition state anew
    // and cannot rely on what held at loading.
    fake.system_info.composition = test.composition_at_display;
    if (test.modal) {
      // The page has no buttons, so the message sets the form's result directly to end the wait.
      fake.ui.QueueMessage([&form] { form.DialogResult = kDialogResultNext; });
      ShowModal("0");
    }
    // The second round finds the form on screen, which is the condition for turning buffering on.
    for (int display = 0; display < test.displays && !test.modal; ++display) {
      std::string custom;
      runtime.PrepareDialog("0");
      runtime.DisplayDialog("0", custom, false);
    }
    EXPECT_EQ(BooleanProperty(form.Form().Form(), "DoubleBuffered"), test.buffered);
    runtime.HideDialog("0");
  }
}

TEST(CaptionCacheTest, TranslationsAndFirstCaptions) {
  CaptionCache cache;
  // The three lists are read by position: file, control, translated text. Row 0 makes Title
  // "Willkommen", row 1 makes Intro "Hallo $NAME$", and row 2 has a file and a control but no
  // text.
  cache.Translations = {{"Welcome.wzd", "welcome.WZD", "Other.wzd"},
                        {"Title", "Intro", "Intro"},
                        {"Willkommen", "Hallo $NAME$"}};
  cache.RememberOriginalCaption("Welcome.wzd", "Title", "Welcome");
  // Found in spite of different letter case in both the file and the control name.
  EXPECT_EQ(cache.GetOriginalCaption("WELCOME.wzd", "title"), "Welcome");
  cache.CurrentLanguage = "German";
  cache.RememberOriginalCaption("Welcome.wzd", "Intro", "Hello");
  // A caption first remembered under a language keeps that translation.
  EXPECT_EQ(cache.GetOriginalCaption("Welcome.wzd", "Intro"), "Hallo $NAME$");
  cache.CurrentLanguage.clear();
  // Remembering the caption again, now with no language set, does not replace what is cached.
  cache.RememberOriginalCaption("Welcome.wzd", "Intro", "Hello");
  EXPECT_EQ(cache.GetOriginalCaption("Welcome.wzd", "Intro"), "Hallo $NAME$");
  // The translation is looked up in the lists even though Title was cached as "Welcome" and no
  // language is current.
  EXPECT_EQ(cache.GetTranslatedCaption("Welcome.wzd", "Title"), "Willkommen");
  // A line past the end of the shorter language list is not read; the cached caption answers.
  cache.RememberOriginalCaption("Other.wzd", "Intro", "Other");
  EXPECT_EQ(cache.GetTranslatedCaption("Other.wzd", "Intro"), "Other");
  cache.ClearCaptionCache();
  EXPECT_EQ(cache.GetOriginalCaption("Welcome.wzd", "Title"), "");
}

}  // namespace
}  // namespace qex
