/*
 * Turns a control's picture into a bitmap and gives it to the native window. A picture file in the
 * control's state goes before data stored in the component; the bytes are decoded against the
 * dialog's background for the control, and control.bitmap then keeps the result while the window
 * shows it. Each early return comes before the window is touched.
 */
#include "setup/dialogs/controls/pictures/win32/win32_control_picture.h"

#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/forms/stored_objects.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/exceptions.h"

namespace qex {

void LoadControlPicture(Win32ControlHost& dialog, Win32Control& control, bool button) {
  TPoolTemplate& form = dialog.Form();
  TDialogComponent& c = *control.component;
  RunContext& ctx = form.Runtime().ctx;
  std::string bytes;
  const std::string& file = form.State(c).PictureFile;
  if (!file.empty()) {
    // A file that cannot be read gives no bytes and ends at the check for an empty picture below;
    // the stored data is not tried in its place.
    bytes = ctx.seams.file_system->ReadFile(file).value_or("");
  } else {
    for (const char* property : {"Picture.Data", "PngImage.Data"}) {
      const std::optional<FormValue> data = c.PropertyValue(property);
      if (!data || data->text.empty()) continue;
      try {
        // Comparing with a string view compares the characters, where two plain pointers would
        // compare addresses.
        bytes = std::string(property == std::string_view("Picture.Data")
                                ? ReadPictureData(data->text).GraphicData
                                : data->text);
      } catch (const Exception& error) {
        ctx.Log.Write("The picture of " + c.Name() + " is damaged: " + error.what());
      }
      // The first property that holds data decides, even when that data turns out to be damaged.
      break;
    }
  }
  const std::string_view picture = PictureFileBytes(bytes);
  if (picture.empty()) return;
  GdiBitmap bitmap;
  try {
    bitmap = LoadPictureBitmap(picture, dialog.BackgroundOf(c));
  } catch (const Exception& error) {
    ctx.Log.Write("The picture of " + c.Name() + " cannot be shown: " + error.what());
    return;
  }
  if (!bitmap) {
    ctx.Log.Write("The picture of " + c.Name() + " cannot be read by the system");
    return;
  }
  // The control takes the new picture before the old one is deleted.
  if (button) {
    // A button shows the image from BM_SETIMAGE in place of its text only when it has the bitmap
    // style.
    SetWindowLongPtrA(control.window, GWL_STYLE,
                      GetWindowLongPtrA(control.window, GWL_STYLE) | BS_BITMAP);
    SendMessageA(control.window, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
  } else {
    SendMessageA(control.window, STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(bitmap.get()));
  }
  control.bitmap = std::move(bitmap);
}

}  // namespace qex
