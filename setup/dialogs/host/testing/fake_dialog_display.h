#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "setup/dialogs/host/dialog_display.h"
#include "setup/dialogs/host/pool_template.h"

namespace qex {

class FakeDialogDisplay;

// A host form's window in memory: numbered handles, visibility and what was asked of it.
class FakeDialogWindow : public DialogWindow {
 public:
  FakeDialogWindow(FakeDialogDisplay& display, TPoolTemplate& form);
  ~FakeDialogWindow() override;

  platform::WindowHandle Handle() override { return exists ? handle : 0; }
  bool Exists() override { return exists; }
  void Recreate() override;
  void Show() override;
  void Hide() override { visible = false; }
  bool IsVisible() override { return visible; }
  bool FocusControl(TDialogComponent& control) override;
  bool FitMemoScrollBars(TDialogComponent& memo) override;
  // Records the opening ("tree at cursor" or "tree at node") and answers with the display's
  // feature_menu_answer.
  FeatureMenuAction ShowFeatureMenu(TDialogComponent& tree, bool at_cursor) override;
  void StartWindowMove() override { ++moves; }

  FakeDialogDisplay& display;
  TPoolTemplate& form;
  platform::WindowHandle handle;
  bool exists = true;
  bool visible = false;
  int shows = 0;
  int recreations = 0;
  // Moves of the window started by the mouse.
  int moves = 0;
};

// Windowing in memory. The user's actions are the messages scripted on the fake Ui.
class FakeDialogDisplay : public DialogDisplay {
 public:
  std::unique_ptr<DialogWindow> CreateDialogWindow(TPoolTemplate& form) override {
    return std::make_unique<FakeDialogWindow>(*this, form);
  }
  bool TakesDialogKeys(platform::WindowHandle window) override {
    for (FakeDialogWindow* dialog : windows) {
      if (dialog->Handle() == window) return true;
    }
    return false;
  }
  DialogSize ScreenSize() override { return screen; }
  bool ThemesActive() override { return themes; }
  void RestoreWindow(platform::WindowHandle window) override { restored.push_back(window); }
  void PlaySoundAsync(const std::string& file) override { sounds.push_back(file); }
  void ShowMemorialForm(platform::WindowHandle owner) override { memorials.push_back(owner); }

  DialogSize screen{1024, 768};
  bool themes = true;
  std::vector<platform::WindowHandle> restored;
  std::vector<std::string> sounds;
  // Owners of the memorial forms shown.
  std::vector<platform::WindowHandle> memorials;
  platform::WindowHandle next_handle = 100;
  std::vector<FakeDialogWindow*> windows;
  std::vector<std::string> focused;
  // Names of memos whose text needs a vertical scroll bar.
  std::set<std::string> tall_memos;
  // Install-state menus opened, and the action the user picks in them.
  std::vector<std::string> feature_menus;
  FeatureMenuAction feature_menu_answer = FeatureMenuAction::kNone;
};

inline FakeDialogWindow::FakeDialogWindow(FakeDialogDisplay& owner, TPoolTemplate& host)
    : display(owner), form(host), handle(owner.next_handle++) {
  display.windows.push_back(this);
}

inline FakeDialogWindow::~FakeDialogWindow() { std::erase(display.windows, this); }

inline void FakeDialogWindow::Recreate() {
  ++recreations;
  exists = true;
}

inline void FakeDialogWindow::Show() {
  visible = true;
  ++shows;
}

inline bool FakeDialogWindow::FocusControl(TDialogComponent& control) {
  display.focused.push_back(control.Name());
  return true;
}

inline bool FakeDialogWindow::FitMemoScrollBars(TDialogComponent& memo) {
  return display.tall_memos.contains(memo.Name());
}

inline FeatureMenuAction FakeDialogWindow::ShowFeatureMenu(TDialogComponent& tree, bool at_cursor) {
  display.feature_menus.push_back(tree.Name() + (at_cursor ? " at cursor" : " at node"));
  return display.feature_menu_answer;
}

}  // namespace qex
