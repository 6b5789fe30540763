/*
 * Works out where a control lies, whether it shows and which colours and fonts it draws with, from
 * the component tree alone and not from live windows. Position and visibility both climb from the
 * control through its parents, with special handling for tab sheets. GdiCache turns font and
 * colour properties into GDI handles that it owns.
 */
#include "setup/dialogs/host/win32/win32_dialog_layout.h"

#include "setup/dialogs/controls/control_class.h"
#include "setup/dialogs/controls/win32/win32_control_view.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// Where the pages of a page control begin inside it.
constexpr POINT kTabSheetOffset = {4, 24};

bool IsTabSheet(TPoolTemplate& form, const TDialogComponent& c) {
  return form.ClassOf(c).View() == ControlView::kTabSheet;
}

}  // namespace

POINT ControlPosition(TPoolTemplate& form, const TDialogComponent& component) {
  POINT at{0, 0};
  // The climb ends before the component without a parent, so the form's own place on the screen is
  // not added. A button at 10,20 on a tab sheet of a page control at 5,6 lies at 10+4+5 = 19 and
  // 20+24+6 = 50.
  for (const TDialogComponent* c = &component; c && c->Parent(); c = c->Parent()) {
    if (IsTabSheet(form, *c)) {
      at.x += kTabSheetOffset.x;
      at.y += kTabSheetOffset.y;
    } else {
      at.x += IntegerProperty(*c, "Left");
      at.y += IntegerProperty(*c, "Top");
    }
  }
  return at;
}

bool ControlShown(TPoolTemplate& form, const TDialogComponent& component) {
  for (const TDialogComponent* c = &component; c && c->Parent(); c = c->Parent()) {
    // A component that has no Visible property counts as visible.
    if (c->HasProperty("Visible") && !BooleanProperty(*c, "Visible")) return false;
    if (!IsTabSheet(form, *c) || form.ClassOf(*c->Parent()).View() != ControlView::kPageControl) {
      continue;
    }
    std::string active = TextProperty(*c->Parent(), "ActivePage");
    // With no active page named, the first tab sheet among the children counts as active.
    if (active.empty()) {
      for (const TDialogComponent* sibling : c->Parent()->Children()) {
        if (IsTabSheet(form, *sibling)) {
          active = sibling->Name();
          break;
        }
      }
    }
    if (!SameTextAscii(active, c->Name())) return false;
  }
  return true;
}

COLORREF ControlBackground(const TDialogComponent& component) {
  return ToColorRef(NamedIntegerProperty(ColourSource(component), "Color"),
                    GetSysColor(COLOR_BTNFACE));
}

GdiCache::~GdiCache() {
  // Handles given out die here, so no control may still draw with them.
  for (auto& [colour, brush] : brushes_) DeleteObject(brush);
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT GdiCache::FontOf(const TDialogComponent& component) {
  const TDialogComponent* source = &component;
  while (source->Parent() && BooleanProperty(*source, "ParentFont")) source = source->Parent();
  const int height = IntegerProperty(*source, "Font.Height");
  const std::string name = TextProperty(*source, "Font.Name");
  const std::string style = TextProperty(*source, "Font.Style");
  // All the properties that shape the font are in the key, so equal settings share one handle
  // across controls.
  const std::string key = name + "|" + std::to_string(height) + "|" + style;
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  // The style is searched as text, so several flags may stand in it in any order.
  const auto has = [&](const char* flag) { return style.find(flag) != std::string::npos; };
  HFONT font =
      CreateFontA(height, 0, 0, 0, has("fsBold") ? FW_BOLD : FW_NORMAL, has("fsItalic"),
                  has("fsUnderline"), has("fsStrikeOut"), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.c_str());
  fonts_[key] = font;
  return font;
}

HBRUSH GdiCache::Brush(COLORREF colour) {
  if (auto found = brushes_.find(colour); found != brushes_.end()) return found->second;
  HBRUSH brush = CreateSolidBrush(colour);
  brushes_[colour] = brush;
  return brush;
}

}  // namespace qex
