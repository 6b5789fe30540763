#pragma once

#include <string>
#include <string_view>

#include "setup/context/run_context.h"
#include "setup/dialogs/forms/dialog_form.h"

namespace qex {

class DialogDisplay;

// Reading and writing the published properties that the runtime uses, by name.
int Tag(const TDialogComponent& control);
std::string HintOf(const TDialogComponent& control);
int IntegerProperty(const TDialogComponent& control, std::string_view name);
bool BooleanProperty(const TDialogComponent& control, std::string_view name);
std::string TextProperty(const TDialogComponent& control, std::string_view name);
// A number property that may hold an identifier (colours, cursors): the identifier's number.
int32_t NamedIntegerProperty(const TDialogComponent& control, std::string_view name);
// The control whose Color the control shows: itself, or its container while it takes its
// parent's (ParentColor), up to the form.
const TDialogComponent& ColourSource(const TDialogComponent& control);
// Sets a property the control has; one it lacks is left alone.
void SetProperty(TDialogComponent& control, std::string_view name, std::string_view text);
void SetIntegerProperty(TDialogComponent& control, std::string_view name, int value);
void SetBooleanProperty(TDialogComponent& control, std::string_view name, bool value);

// Windows versions of the dialog runtime.
bool IsPreVistaWindows(RunContext& ctx);
bool IsWindowsXPOrLater(RunContext& ctx);
bool IsWindows7OrLater(RunContext& ctx);
// The form's glass frame is on: with `ForThemes` when visual styles are on, else when desktop
// composition is on. Never before Windows Vista.
bool IsGlassActive(RunContext& ctx, DialogDisplay& display, const TDialogComponent& form,
                   bool for_themes);

}  // namespace qex
