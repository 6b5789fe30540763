#pragma once

#include <string>

#include "setup/dialogs/controls/win32/win32_control_view.h"

namespace qex {

// What one-line and multi-line edits share: read-only and length limits, their own colour,
// and the text the user changed going to the model.
class EditWindowBase : public Win32ControlView {
 public:
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override;
  bool PaintsOwnColour() const override { return true; }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override;

 protected:
  // The window's text into the model.
  virtual void TakeText(Win32ControlHost& dialog, Win32Control& control) const = 0;
};

// The view of masked edits (win32_mask_edit_view.cpp).
const Win32ControlView& Win32MaskEditView();

}  // namespace qex
