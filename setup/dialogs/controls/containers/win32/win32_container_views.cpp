/*
 * Supplies the native windows for bevels, group boxes, panels and page controls. The first three
 * differ just in class, style and text, so one view class builds them from the component's
 * properties. A page control gets one tab per sheet after creation, and a tab change is turned
 * back into its ActivePage property. Both directions rely on Sheets giving the same order, because
 * a tab is matched to its sheet by index alone.
 */
#include "setup/dialogs/controls/containers/win32/win32_container_views.h"

#include <commctrl.h>

#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/pool_template.h"

namespace qex {
namespace {

// Bevels, group boxes and panels lie below the controls placed on them.
class ContainerWindow : public Win32ControlView {
 public:
  explicit ContainerWindow(ControlView view) : view_(view) {}

  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    Win32WindowCreation creation;
    if (view_ == ControlView::kBevel) {
      const std::string shape = TextProperty(c, "Shape");
      // Shapes other than the four line shapes fall through to a frame: bsTopLine gives
      // SS_ETCHEDHORZ, bsLeftLine gives SS_ETCHEDVERT, and a missing Shape gives SS_ETCHEDFRAME.
      creation.style = (shape == "bsTopLine" || shape == "bsBottomLine")   ? SS_ETCHEDHORZ
                       : (shape == "bsLeftLine" || shape == "bsRightLine") ? SS_ETCHEDVERT
                                                                           : SS_ETCHEDFRAME;
    } else if (view_ == ControlView::kGroupBox) {
      creation.window_class = "BUTTON";
      creation.style = BS_GROUPBOX;
      creation.text = TextProperty(c, "Caption");
    } else {
      creation.style = SS_CENTER | SS_CENTERIMAGE;
      // An absent BevelOuter also differs from bvNone, so such a panel gets the edge too.
      if (TextProperty(c, "BevelOuter") != "bvNone") creation.ex_style = WS_EX_STATICEDGE;
      creation.text = TextProperty(c, "Caption");
    }
    return creation;
  }
  bool IsContainer() const override { return true; }

 private:
  ControlView view_;
};

// A tab control with a tab for each of its sheets; choosing a tab makes its sheet active.
class PageControlWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {WC_TABCONTROLA, WS_TABSTOP, 0, ""};
  }
  bool IsContainer() const override { return true; }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    int index = 0;
    for (const TDialogComponent* sheet : Sheets(dialog, *control.component)) {
      // A local copy is needed because pszText is a non-const pointer; it has to live until
      // SendMessageA returns.
      std::string caption = TextProperty(*sheet, "Caption");
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption.data();
      SendMessageA(control.window, TCM_INSERTITEMA, index++, reinterpret_cast<LPARAM>(&item));
    }
  }
  bool Notify(Win32ControlHost& dialog, Win32Control& control, const NMHDR& header) const override {
    if (header.code != TCN_SELCHANGE) return false;
    const std::vector<const TDialogComponent*> sheets = Sheets(dialog, *control.component);
    // TCN_SELCHANGE arrives after the selection has moved, so this is the new tab, or -1 when none
    // is selected. The range check below covers -1 and an index beyond the current sheets.
    const int selected = TabCtrl_GetCurSel(control.window);
    if (selected >= 0 && static_cast<size_t>(selected) < sheets.size()) {
      SetProperty(*control.component, "ActivePage", sheets[static_cast<size_t>(selected)]->Name());
    }
    return false;
  }

 private:
  // Children that are not tab sheets are skipped and take no index: for sheet A, a button and
  // sheet B, A is tab 0 and B is tab 1.
  static std::vector<const TDialogComponent*> Sheets(Win32ControlHost& dialog,
                                                     const TDialogComponent& pages) {
    std::vector<const TDialogComponent*> sheets;
    for (const TDialogComponent* child : pages.Children()) {
      if (dialog.Form().ClassOf(*child).View() == ControlView::kTabSheet) sheets.push_back(child);
    }
    return sheets;
  }
};

const ContainerWindow kBevelWindow{ControlView::kBevel};
const ContainerWindow kGroupBoxWindow{ControlView::kGroupBox};
const ContainerWindow kPanelWindow{ControlView::kPanel};
const PageControlWindow kPageControlWindow{};

}  // namespace

// Tab sheets have no view here, so kTabSheet gives nullptr like the other kinds not listed.
const Win32ControlView* Win32ContainerView(ControlView view) {
  switch (view) {
    case ControlView::kBevel:
      return &kBevelWindow;
    case ControlView::kGroupBox:
      return &kGroupBoxWindow;
    case ControlView::kPanel:
      return &kPanelWindow;
    case ControlView::kPageControl:
      return &kPageControlWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
