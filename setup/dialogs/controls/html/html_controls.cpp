/*
 * Registers the THTMLViewer class and sets up components of it. Prepare hooks up two event
 * properties and, for one tag value, asks the binder for a support page; Unprepare empties the
 * same two properties.
 */
#include "setup/dialogs/controls/html/html_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"

namespace qex {
namespace {

// Tag 1 shows the index page of the support files in the run language.
class HtmlViewerClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kHtmlViewer; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    SetProperty(c, "OnMetaRefresh", "htmlLite1MetaRefresh");
    SetProperty(c, "OnHotSpotClick", "htmlLite1HotSpotClick");
    // Components with another tag keep their event handlers but get no document from here.
    if (Tag(c) != 1) return;
    const std::string& language = binder.Runtime().Captions.CurrentLanguage;
    // The page for the run language is listed ahead of the general one: a language of "de" gives
    // index.de.htm, then index.htm.
    binder.ShowSupportDocument(c, {"index." + language + ".htm", "index.htm"},
                               "Add an index.htm file to your project to display it here, along "
                               "with any other additional support/linked files.");
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnMetaRefresh", "");
    SetProperty(c, "OnHotSpotClick", "");
  }
};

const HtmlViewerClass kHtmlViewerClass{};

}  // namespace

void DeclareHtmlControls(ControlClassTable& table) {
  table.Declare("THTMLViewer", kHtmlViewerClass);
}

}  // namespace qex
