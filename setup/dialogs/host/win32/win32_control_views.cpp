/*
 * Maps a control's view kind to the object that implements it on Win32. No table is kept here:
 * each family of controls has its own lookup function, and the first one to answer with a view
 * decides.
 */
#include "setup/dialogs/controls/aero/win32/win32_aero_views.h"
#include "setup/dialogs/controls/buttons/win32/win32_button_views.h"
#include "setup/dialogs/controls/containers/win32/win32_container_views.h"
#include "setup/dialogs/controls/edits/win32/win32_edit_views.h"
#include "setup/dialogs/controls/files/win32/win32_file_views.h"
#include "setup/dialogs/controls/flash/win32/win32_flash_views.h"
#include "setup/dialogs/controls/html/win32/win32_html_views.h"
#include "setup/dialogs/controls/labels/win32/win32_label_views.h"
#include "setup/dialogs/controls/lists/win32/win32_list_views.h"
#include "setup/dialogs/controls/pictures/win32/win32_picture_views.h"
#include "setup/dialogs/controls/progress/win32/win32_progress_views.h"
#include "setup/dialogs/controls/shell/win32/win32_shell_views.h"
#include "setup/dialogs/controls/trees/win32/win32_tree_views.h"
#include "setup/dialogs/controls/win32/win32_control_view.h"

// The Win32 view of each control class: the families' views, asked in turn.
namespace qex {

const Win32ControlView* Win32ViewOf(ControlView view) {
  // A new family is found only once its lookup stands in this list. The order matters only if two
  // families answer for the same kind.
  for (const Win32ControlView* (*family)(ControlView) :
       {Win32LabelView, Win32ButtonView, Win32EditView, Win32ListView, Win32FileView,
        Win32ShellView, Win32TreeView, Win32ProgressView, Win32PictureView, Win32ContainerView,
        Win32HtmlView, Win32FlashView, Win32AeroView}) {
    if (const Win32ControlView* found = family(view)) return found;
  }
  // No family knows this kind, so callers must be ready for null.
  return nullptr;
}

}  // namespace qex
