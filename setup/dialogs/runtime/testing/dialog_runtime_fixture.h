#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"
#include "setup/dialogs/forms/testing/dialog_test_support.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/testing/fake_dialog_display.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/variables/variables.h"

namespace qex {

// A run with a support folder C:\support and scripted windows; dialogs are written in the text
// form into the support folder and loaded under their key.
class DialogRuntimeTest : public ::testing::Test {
 protected:
  static constexpr char kSupport[] = "C:\\support";

  void SetUp() override {
    fake.file_system.folders.insert("C:");
    fake.file_system.folders.insert(kSupport);
    fake.file_system.folders.insert("C:\\start");
    // The user answers Yes to the questions of the dialogs.
    fake.message_boxes.answer = platform::kChoiceYes;
    runtime.InitDialogs(kSupport);
  }

  TPoolTemplate& Load(const std::string& key, std::string_view text,
                      const std::string& rules = "") {
    const std::string path = std::string(kSupport) + "\\" + key + ".wzd";
    fake.file_system.files[path] = DialogFile(text);
    fake.file_system.files[path + ".qexf"] = rules;
    runtime.LoadDialog(key, path);
    return *runtime.FindDialog(key);
  }

  TDialogComponent& Control(TPoolTemplate& form, std::string_view name) {
    TDialogComponent* control = form.Form().FindComponent(name);
    if (control == nullptr) throw std::logic_error("no control " + std::string(name));
    return *control;
  }

  FakeDialogWindow& WindowOf(TPoolTemplate& form) {
    return static_cast<FakeDialogWindow&>(form.Window());
  }

  std::string Var(std::string_view name) { return GetVariable(ctx.VariableStore, name); }
  void Set(std::string_view name, std::string_view value) { SetVariable(ctx, name, value, "test"); }

  // Scripts a click on a control of the dialog loaded under the key.
  void Press(const std::string& key, const std::string& control) {
    fake.ui.QueueMessage([this, key, control] {
      TPoolTemplate& form = *runtime.FindDialog(key);
      form.Click(Control(form, control));
    });
  }

  // A modal display of the key answered by the scripted actions.
  int ShowModal(const std::string& key, std::string* custom = nullptr) {
    std::string result;
    runtime.PrepareDialog(key);
    const int code = runtime.DisplayDialog(key, result, true);
    if (custom) *custom = result;
    return code;
  }

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  FakeDialogDisplay display;
  DialogRuntime runtime{ctx, display};
};

}  // namespace qex
