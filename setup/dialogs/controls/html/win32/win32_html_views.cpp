#include "setup/dialogs/controls/html/win32/win32_html_views.h"

#include <algorithm>
#include <map>

#include "setup/dialogs/controls/html/html_document.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/forms/png_image.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 204);
constexpr int kPageMargin = 6;
constexpr int kListIndent = 20;
constexpr int kScrollLine = 16;

// A link's place on the page (page coordinates, before scrolling).
struct LinkArea {
  RECT area;
  std::string link;
};

// The page's pictures by their source, as far as they could be read.
using HtmlPictures = std::map<std::string, GdiBitmap>;

class HtmlViewExtra : public Win32ControlExtra {
 public:
  HtmlDocument document;
  HtmlPictures pictures;
  int scroll = 0;
  int page_height = 0;
  std::vector<LinkArea> links;
};

// The control's font in a run's style, scaled for headings; deleted with the object.
class StyledFont {
 public:
  StyledFont(HFONT base, bool bold, bool italic, bool underline, int heading) {
    LOGFONTA font{};
    GetObjectA(base != nullptr ? base : GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    if (bold || heading > 0) font.lfWeight = FW_BOLD;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    static constexpr int kHeadingPercent[] = {100, 200, 150, 117, 100, 83, 67};
    const int height = font.lfHeight == 0 ? -13 : font.lfHeight;
    font.lfHeight = height * kHeadingPercent[std::clamp(heading, 0, 6)] / 100;
    font_ = CreateFontIndirectA(&font);
  }
  StyledFont(const StyledFont&) = delete;
  StyledFont& operator=(const StyledFont&) = delete;
  ~StyledFont() { DeleteObject(font_); }
  HFONT get() const { return font_; }

 private:
  HFONT font_;
};

// The picture of an image block, or null when it could not be read.
HBITMAP PictureOf(const HtmlPictures& pictures, const HtmlBlock& block) {
  const auto found = pictures.find(block.source);
  return found == pictures.end() ? nullptr : found->second.get();
}

// Draws a picture at its own size, or narrowed (keeping its proportions) to `width`; gives its
// height on the page.
int DrawPagePicture(HDC dc, HBITMAP picture, int x, int y, int width, bool draw) {
  BITMAP size{};
  GetObjectA(picture, sizeof size, &size);
  const int picture_height = std::abs(size.bmHeight);
  int shown_width = size.bmWidth;
  int shown_height = picture_height;
  if (shown_width > width && width > 0) {
    shown_height = static_cast<int>(static_cast<int64_t>(picture_height) * width / shown_width);
    shown_width = width;
  }
  if (draw) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, x, y, shown_width, shown_height, source, 0, 0, size.bmWidth, picture_height,
               SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  }
  return shown_height;
}

// Lays the page out in `width` pixels and, with a device context, draws it scrolled by
// `scroll`; gives the page's height and where its links lie. Images are drawn as their
// pictures; one whose picture could not be read shows its text instead.
int LayOutPage(HDC dc, const HtmlDocument& document, const HtmlPictures& pictures, HFONT base,
               int width, int scroll, bool draw, std::vector<LinkArea>& links) {
  links.clear();
  int y = kPageMargin;
  SetBkMode(dc, TRANSPARENT);
  for (const HtmlBlock& block : document.blocks) {
    if (block.kind == HtmlBlock::Kind::kImage) {
      if (HBITMAP picture = PictureOf(pictures, block)) {
        y += DrawPagePicture(dc, picture, kPageMargin, y - scroll, width - 2 * kPageMargin, draw) +
             kPageMargin;
        continue;
      }
    }
    const int heading = block.kind == HtmlBlock::Kind::kHeading ? block.level : 0;
    int left = kPageMargin;
    std::vector<HtmlRun> runs = block.runs;
    if (block.kind == HtmlBlock::Kind::kListItem) {
      left += kListIndent * block.level;
      HtmlRun marker;
      marker.text = block.number > 0 ? std::to_string(block.number) + ". " : "\x95 ";
      runs.insert(runs.begin(), marker);
    } else if (block.kind == HtmlBlock::Kind::kImage) {
      runs = {{"[" + (block.alt.empty() ? block.source : block.alt) + "]", false, true, ""}};
    }
    int x = left;
    int line_height = 0;
    for (const HtmlRun& run : runs) {
      StyledFont font(base, run.bold, run.italic, !run.link.empty(), heading);
      HGDIOBJ old = SelectObject(dc, font.get());
      TEXTMETRICA metrics{};
      GetTextMetricsA(dc, &metrics);
      line_height = std::max<int>(line_height, metrics.tmHeight);
      SetTextColor(dc, run.link.empty() ? GetSysColor(COLOR_WINDOWTEXT) : kLinkColour);
      size_t at = 0;
      while (at < run.text.size()) {
        if (run.text[at] == '\n') {
          x = left;
          y += line_height;
          ++at;
          continue;
        }
        // A word with the spaces that follow it.
        size_t end = run.text.find_first_of(" \n", at);
        end = end == std::string::npos ? run.text.size() : run.text.find_first_not_of(' ', end);
        if (end == std::string::npos) end = run.text.size();
        const std::string word = run.text.substr(at, end - at);
        SIZE extent{};
        GetTextExtentPoint32A(dc, word.c_str(), static_cast<int>(word.size()), &extent);
        if (x > left && x + extent.cx > width - kPageMargin) {
          x = left;
          y += line_height;
        }
        if (draw) TextOutA(dc, x, y - scroll, word.c_str(), static_cast<int>(word.size()));
        if (!run.link.empty()) {
          links.push_back({{x, y, x + extent.cx, y + metrics.tmHeight}, run.link});
        }
        x += extent.cx;
        at = end;
      }
      SelectObject(dc, old);
    }
    y += line_height + line_height / 2;
  }
  return y;
}

// The page of the support files, drawn by its owner: styled text, lists and links. A click on
// a link goes to the form's hot-spot handler; a local page it leaves alone is opened here, and
// nothing is ever started by the viewer itself.
class HtmlViewerWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {"STATIC", SS_OWNERDRAW | SS_NOTIFY | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, ""};
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    control.extra = std::make_unique<HtmlViewExtra>();
    ApplyState(dialog, control);
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    TPoolTemplate& form = dialog.Form();
    TDialogComponent& c = *control.component;
    const ControlState& state = form.State(c);
    auto& extra = static_cast<HtmlViewExtra&>(*control.extra);
    if (state.Document.empty()) {
      extra.document = HtmlDocument{};
      extra.pictures.clear();
      if (!state.DocumentText.empty()) {
        extra.document.blocks.push_back(
            {HtmlBlock::Kind::kParagraph, 0, 0, {{state.DocumentText, false, false, ""}}, "", ""});
      }
    } else {
      const std::string page =
          form.Runtime().ctx.seams.file_system->ReadFile(state.Document).value_or("");
      extra.document = ReadHtmlDocument(page);
      LoadPictures(form, c, extra);
      if (extra.document.refresh) {
        form.MetaRefresh(c, extra.document.refresh->Delay, extra.document.refresh->Url);
        dialog.SyncMetaTimer();
      }
    }
    extra.scroll = 0;
    Measure(control);
    InvalidateRect(control.window, nullptr, TRUE);
  }
  void DrawItem(Win32ControlHost& dialog, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    auto* extra = static_cast<HtmlViewExtra*>(control.extra.get());
    RECT area = draw.rcItem;
    FillRect(draw.hDC, &area,
             dialog.Brush(ToColorRef(NamedIntegerProperty(*control.component, "Color"),
                                     GetSysColor(COLOR_WINDOW))));
    if (extra == nullptr) return;
    LayOutPage(draw.hDC, extra->document, extra->pictures, control.font, area.right - area.left,
               extra->scroll, true, extra->links);
  }
  bool HandleMessage(Win32ControlHost& dialog, Win32Control& control, UINT message, WPARAM wparam,
                     LPARAM lparam, LRESULT& result) const override {
    auto& extra = static_cast<HtmlViewExtra&>(*control.extra);
    result = 0;
    if (message == WM_VSCROLL || message == WM_MOUSEWHEEL) {
      int scroll = extra.scroll;
      if (message == WM_MOUSEWHEEL) {
        scroll -= GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA * 3 * kScrollLine;
      } else if (LOWORD(wparam) == SB_LINEDOWN || LOWORD(wparam) == SB_PAGEDOWN) {
        scroll += LOWORD(wparam) == SB_LINEDOWN ? kScrollLine : PageHeight(control);
      } else if (LOWORD(wparam) == SB_LINEUP || LOWORD(wparam) == SB_PAGEUP) {
        scroll -= LOWORD(wparam) == SB_LINEUP ? kScrollLine : PageHeight(control);
      } else if (LOWORD(wparam) == SB_THUMBTRACK || LOWORD(wparam) == SB_THUMBPOSITION) {
        scroll = HIWORD(wparam);
      } else if (LOWORD(wparam) == SB_TOP || LOWORD(wparam) == SB_BOTTOM) {
        scroll = LOWORD(wparam) == SB_TOP ? 0 : extra.page_height;
      }
      extra.scroll = std::clamp(scroll, 0, std::max(0, extra.page_height - PageHeight(control)));
      SetScrollPos(control.window, SB_VERT, extra.scroll, TRUE);
      InvalidateRect(control.window, nullptr, TRUE);
      return true;
    }
    if (message != WM_LBUTTONUP) return false;
    const POINT point{static_cast<short>(LOWORD(lparam)),
                      static_cast<short>(HIWORD(lparam)) + extra.scroll};
    for (const LinkArea& link : extra.links) {
      if (PtInRect(&link.area, point)) {
        FollowLink(dialog, control, link.link);
        break;
      }
    }
    return false;
  }

 private:
  static int PageHeight(Win32Control& control) {
    RECT client{};
    GetClientRect(control.window, &client);
    return client.bottom;
  }

  // Lays the page out once without drawing: its height sets the scroll bar, and the links'
  // places are known before the first paint.
  static void Measure(Win32Control& control) {
    auto& extra = static_cast<HtmlViewExtra&>(*control.extra);
    RECT client{};
    GetClientRect(control.window, &client);
    HDC dc = GetDC(control.window);
    extra.page_height = LayOutPage(dc, extra.document, extra.pictures, control.font, client.right,
                                   0, false, extra.links);
    ReleaseDC(control.window, dc);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = extra.page_height;
    info.nPage = static_cast<UINT>(client.bottom);
    SetScrollInfo(control.window, SB_VERT, &info, TRUE);
  }

  // Reads the pictures of the page's images: files beside the page or below its folder (PNG,
  // bitmap or JPEG), transparent parts on the viewer's colour. Remote ones are not fetched.
  static void LoadPictures(TPoolTemplate& form, TDialogComponent& c, HtmlViewExtra& extra) {
    extra.pictures.clear();
    const std::string folder = ExtractFilePath(form.State(c).Document);
    const COLORREF background =
        ToColorRef(NamedIntegerProperty(c, "Color"), GetSysColor(COLOR_WINDOW));
    for (const HtmlBlock& block : extra.document.blocks) {
      if (block.kind != HtmlBlock::Kind::kImage || extra.pictures.contains(block.source)) continue;
      const std::optional<std::string> path = LocalTarget(folder, block.source);
      if (!path) continue;
      const std::optional<std::string> bytes =
          form.Runtime().ctx.seams.file_system->ReadFile(*path);
      if (!bytes) continue;
      try {
        if (GdiBitmap picture = LoadPictureBitmap(*bytes, background)) {
          extra.pictures.emplace(block.source, std::move(picture));
        }
      } catch (const EImageError&) {
        // A damaged picture shows its text.
      }
    }
  }

  // The file a relative reference of the page names; none for other schemes and fragments.
  static std::optional<std::string> LocalTarget(const std::string& folder,
                                                const std::string& reference) {
    if (reference.find(':') != std::string::npos || reference.starts_with("#")) return std::nullopt;
    std::string target = reference.substr(0, reference.find_first_of("#?"));
    std::replace(target.begin(), target.end(), '/', '\\');
    if (target.empty()) return std::nullopt;
    return folder + target;
  }

  static void FollowLink(Win32ControlHost& dialog, Win32Control& control, const std::string& link) {
    TPoolTemplate& form = dialog.Form();
    TDialogComponent& c = *control.component;
    if (form.HotSpotClick(c, link)) return;
    // Only a page of the support files is opened here.
    ControlState& state = form.State(c);
    const std::optional<std::string> path = LocalTarget(ExtractFilePath(state.Document), link);
    if (state.Document.empty() || !path ||
        !FileExistsAnsi(*form.Runtime().ctx.seams.file_system, *path)) {
      return;
    }
    state.Document = *path;
    form.StateChanged(c);
  }
};

const HtmlViewerWindow kHtmlViewerWindow{};

}  // namespace

const Win32ControlView* Win32HtmlView(ControlView view) {
  return view == ControlView::kHtmlViewer ? &kHtmlViewerWindow : nullptr;
}

}  // namespace qex
