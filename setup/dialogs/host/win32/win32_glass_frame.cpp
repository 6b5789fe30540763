/*
 * Makes a form's glass margins look like part of the window frame, in two halves that must agree:
 * one extends the frame over them, the other paints them. Both read the GlassFrame properties from
 * the form's model at each call, so neither keeps state of its own. With composition on, both do
 * their part; with it off, the first returns at once and the second alone imitates the frame with
 * a caption colour.
 */
#include "setup/dialogs/host/win32/win32_glass_frame.h"

#include "setup/dialogs/controls/win32/win32_theme_drawing.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/win32/win32_dialog_display.h"
#include "setup/dialogs/runtime/dialog_runtime.h"

namespace qex {

void ExtendGlassFrame(TPoolTemplate& form, Win32DialogDisplay& display, HWND window) {
  RunContext& ctx = form.Runtime().ctx;
  // An unknown composition state counts as off.
  if (!ctx.seams.system_info->DwmCompositionEnabled().value_or(false)) return;
  const TDialogComponent& model = form.Form().Form();
  if (!IsGlassActive(ctx, display, model, false)) {
    // Zero margins take back an extension that an earlier call may have made.
    display.ExtendFrameIntoClient(window, 0, 0, 0, 0);
  } else if (BooleanProperty(model, "GlassFrame.SheetOfGlass")) {
    display.ExtendFrameIntoClient(window, -1, -1, -1, -1);
  } else {
    // The order is left, right, top, bottom; a swap would still compile.
    display.ExtendFrameIntoClient(window, IntegerProperty(model, "GlassFrame.Left"),
                                  IntegerProperty(model, "GlassFrame.Right"),
                                  IntegerProperty(model, "GlassFrame.Top"),
                                  IntegerProperty(model, "GlassFrame.Bottom"));
  }
}

void PaintGlassFrame(TPoolTemplate& form, Win32DialogDisplay& display, HWND window, HDC dc,
                     GdiCache& gdi) {
  RunContext& ctx = form.Runtime().ctx;
  const TDialogComponent& model = form.Form().Form();
  HBRUSH brush = nullptr;
  if (ctx.seams.system_info->DwmCompositionEnabled().value_or(false)) {
    if (IsGlassActive(ctx, display, model, false)) {
      brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    }
  } else if (IsGlassActive(ctx, display, model, true)) {
    brush = gdi.Brush(GlassCaptionColour(form.WindowIsActive()));
  }
  if (brush == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  if (BooleanProperty(model, "GlassFrame.SheetOfGlass")) {
    FillRect(dc, &client, brush);
    return;
  }
  const int left = IntegerProperty(model, "GlassFrame.Left");
  const int top = IntegerProperty(model, "GlassFrame.Top");
  const int right = IntegerProperty(model, "GlassFrame.Right");
  const int bottom = IntegerProperty(model, "GlassFrame.Bottom");
  // The bands overlap in the corners, which a single solid brush doesn't show. In a 400 x 300
  // client area a bottom margin of 40 gives {0, 260, 400, 300}; a margin of 0 gives an empty band.
  const RECT bands[] = {{0, 0, client.right, top},
                        {0, client.bottom - bottom, client.right, client.bottom},
                        {0, 0, left, client.bottom},
                        {client.right - right, 0, client.right, client.bottom}};
  for (const RECT& band : bands) FillRect(dc, &band, brush);
}

}  // namespace qex
