// The grid module VqSiatka.zpk, loaded by this library inside ostrel.exe, shows the clients'
// file named on the program's command line in the program's grid form; its form runs on a
// thread of its own while the tests drive it the way a user would: a right click on a column
// header opens the header menu (its items, pictures and states, a translated caption, read back
// from the menu), which sorts, groups and shows the footer summary; a right click on a footer
// cell chooses its summary, on a group row orders the groups by a group summary; the search
// dialog finds a row; a duration cell is stepped with the keys; the filter builder and the filter
// row filter the rows. What the grid holds is read back through the program's grid interface.
// Screenshots of the menu, the grouped grid and the dialogs are saved in grid_screenshots_e2e/.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/api/com_support.h"
#include "framework/api/framework_context.h"
#include "framework/api/program_arguments.h"
#include "framework/api/vq_api_intf.h"
#include "framework/grid/binary/grid_intf.h"
#include "framework/grid/win32/group_by_box.h"
#include "platform/win32/command_line.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_locale.h"
#include "setup/dialogs/host/win32/window_screenshot.h"
#include "tests/e2e/clients_sample.h"
#include "tools/wizard_driver/png_writer.h"
#include "unicode/utf8.h"

namespace qex::e2e {
namespace {

using framework::Bstr;
using framework::CheckResult;
using framework::ComPtr;
using framework::grid::binary::IVqGrid;
using framework::grid::binary::IVqGridWindow;

constexpr int kGridPollMs = 50;
constexpr int kGridPolls = 600;
constexpr int kGridSampleRows = 300;
// Orders of columns the grid interface answers for.
constexpr int32_t kShownColumns = 1;
constexpr int32_t kGroupedColumns = 2;

// Texts in the user's locale's order, the order of the grid's sorting and summaries.
std::vector<std::string> InLocaleOrder(std::vector<std::string> texts) {
  platform::Win32Locale locale;
  std::sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) {
    return locale.CompareUtf16(unicode::Utf8ToUtf16(a), unicode::Utf8ToUtf16(b), false) < 0;
  });
  return texts;
}
constexpr char kGridScreenshots[] = "grid_screenshots_e2e";

// Waits up to 30 seconds for `ready`; false when it never answers true.
bool WaitFor(const std::function<bool()>& ready) {
  for (int poll = 0; poll < kGridPolls; ++poll) {
    if (ready()) return true;
    Sleep(kGridPollMs);
  }
  return false;
}

// The window has handled everything sent before.
void Settle(HWND window) {
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kGridPollMs * kGridPolls, nullptr);
}

void PressGridKey(HWND window, WPARAM key) {
  PostMessageW(window, WM_KEYDOWN, key, 0);
  PostMessageW(window, WM_KEYUP, key, 0);
}

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// Waits up to 30 seconds for the window's text to be `expected`; answers its last text.
std::string WaitForText(HWND window, const std::string& expected) {
  WaitFor([&] { return platform::ToUtf8(WindowText(window)) == expected; });
  return platform::ToUtf8(WindowText(window));
}

// Waits for a duration editor among the children of `parent` and for its edit field, which the
// editor's thread makes after the editor itself; answers the edit field, or null.
HWND WaitForDurationEdit(HWND parent) {
  HWND edit = nullptr;
  WaitFor([&] {
    const HWND editor = FindWindowExW(parent, nullptr, L"QexGridSpinEdit", nullptr);
    edit = editor != nullptr ? FindWindowExW(editor, nullptr, L"Edit", nullptr) : nullptr;
    return edit != nullptr;
  });
  return edit;
}

// This process's visible top-level window of the class (and caption, when given).
HWND FindOwnWindow(const wchar_t* window_class, const wchar_t* caption) {
  for (HWND window = FindWindowExW(nullptr, nullptr, window_class, caption); window != nullptr;
       window = FindWindowExW(nullptr, window, window_class, caption)) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

void SaveScreenshot(HWND window, const char* name) {
  CreateDirectoryA(kGridScreenshots, nullptr);
  std::ofstream(std::string(kGridScreenshots) + "\\" + name, std::ios::binary)
      << EncodePng(CaptureWindow(window));
}

std::string CellText(HWND list, int line, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, line, reinterpret_cast<LPARAM>(&item));
  return platform::ToUtf8(text);
}

int FocusedLine(HWND list) {
  return static_cast<int>(
      SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// Checks a dialog's control: its place in the client area and whether it is enabled. Answers
// its place.
RECT ExpectControlPlace(HWND dialog, HWND control, const RECT& expected, bool enabled) {
  RECT bounds{};
  GetWindowRect(control, &bounds);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
  EXPECT_EQ(bounds.left, expected.left);
  EXPECT_EQ(bounds.top, expected.top);
  EXPECT_EQ(bounds.right, expected.right);
  EXPECT_EQ(bounds.bottom, expected.bottom);
  EXPECT_EQ(IsWindowEnabled(control) != FALSE, enabled);
  return bounds;
}

RECT LineBounds(HWND list, int line) {
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(list, LVM_GETITEMRECT, line, reinterpret_cast<LPARAM>(&bounds));
  return bounds;
}

// A press of the left button at `from`, moved to `to` and let go there (client points of
// `window`), in the messages the mouse sends. Sent, not posted: each is handled (the drop done)
// when the call returns, as the drag runs no loop of its own.
void DragWithMouse(HWND window, POINT from, POINT to) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON,
               MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

// One item of a menu as it shows: its caption (empty for a separator) and states.
struct ShownMenuItem {
  std::string caption;
  bool separator;
  bool checked;
  bool enabled;
  bool picture;
  HMENU submenu;
};

std::vector<ShownMenuItem> ReadMenu(HMENU menu) {
  std::vector<ShownMenuItem> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU | MIIM_BITMAP;
    info.dwTypeData = text;
    info.cch = 256;
    GetMenuItemInfoW(menu, i, TRUE, &info);
    items.push_back({platform::ToUtf8(text), (info.fType & MFT_SEPARATOR) != 0,
                     (info.fState & MFS_CHECKED) != 0, (info.fState & MFS_DISABLED) == 0,
                     info.hbmpItem != nullptr, info.hSubMenu});
  }
  return items;
}

struct ExpectedMenuItem {
  const char* caption;  // "-": a separator
  bool checked;
  bool enabled;
  bool picture;
};

template <size_t N>
void ExpectMenu(HMENU menu, const ExpectedMenuItem (&expected)[N]) {
  const std::vector<ShownMenuItem> items = ReadMenu(menu);
  ASSERT_EQ(items.size(), N);
  for (size_t i = 0; i < N; ++i) {
    SCOPED_TRACE(expected[i].caption);
    const bool separator = std::string(expected[i].caption) == "-";
    EXPECT_EQ(items[i].separator, separator);
    if (separator) continue;
    EXPECT_EQ(items[i].caption, expected[i].caption);
    EXPECT_EQ(items[i].checked, expected[i].checked);
    EXPECT_EQ(items[i].enabled, expected[i].enabled);
    EXPECT_EQ(items[i].picture, expected[i].picture);
  }
}

// The folder of this library, where the module libraries lie.
std::string LibraryFolder() {
  HMODULE self = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&LibraryFolder), &self);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(self, path, MAX_PATH);
  std::wstring folder = path;
  folder.resize(folder.find_last_of(L'\\'));
  return platform::ToUtf8(folder);
}

// The clients' file the grid module shows: the program's first argument that names no module
// library and is no option.
std::string ClientsFile() {
  for (const std::string& argument :
       framework::SplitProgramArguments(platform::CommandLineArguments()).others) {
    if (!argument.starts_with("--")) return argument;
  }
  return {};
}

ComPtr<IVqGrid> ProgramGrid() {
  ComPtr<IUnknown> unit;
  CheckResult(framework::VqAPI()->GetInterface(framework::grid::binary::IID_IVqGrid, unit.Put()));
  return unit.As<IVqGrid>(framework::grid::binary::IID_IVqGrid);
}

// The grid module on a thread of its own: loaded there, it shows the clients' file in a grid
// form until the form closes, and is unloaded then. The form is closed at the end. Only this
// thread takes and drops references on the form's object, and only while the form waits for
// messages: reference counts are not shared between threads.
class GridModuleThread {
 public:
  explicit GridModuleThread(IVqGrid& grid) {
    thread_ = std::thread([this] {
      const Bstr module(LibraryFolder() + "\\VqSiatka.zpk");
      GUID loaded = framework::NoGUID;
      if (SUCCEEDED(framework::VqAPI()->LoadPackage(framework::NoGUID, module.get(), &loaded)) &&
          !framework::SameGUID(loaded, framework::NoGUID)) {
        framework::VqBool unloaded = 0;
        framework::VqAPI()->UnloadPackage(loaded, &unloaded);
      }
      ended_ = true;
    });
    int32_t count = 0;
    WaitFor([&] { return ended_ || (grid.GetWindowCount(&count) == S_OK && count > 0); });
    if (count > 0) CheckResult(grid.GetWindow(0, window_.Put()));
  }
  ~GridModuleThread() {
    HWND form = nullptr;
    if (window_) window_->GetHandle(&form);
    window_.Reset();
    if (form != nullptr) PostMessageW(form, WM_CLOSE, 0, 0);
    thread_.join();
  }
  IVqGridWindow* window() const { return window_.get(); }

 private:
  std::atomic<bool> ended_ = false;
  ComPtr<IVqGridWindow> window_;
  std::thread thread_;
};

class GridModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ClientsFile().empty()) << "no clients' file named on the command line";
    WriteClientsSample(ClientsFile(), kGridSampleRows);
    grid_ = ProgramGrid();
    ASSERT_TRUE(grid_);
    module_ = std::make_unique<GridModuleThread>(*grid_);
    window_ = module_->window();
    ASSERT_NE(window_, nullptr) << "the grid module showed no form";
    CheckResult(window_->GetHandle(&form_));
    grid_window_ = FindWindowExW(form_, nullptr, L"QexGridWindow", nullptr);
    list_ = FindWindowExW(grid_window_, nullptr, WC_LISTVIEWW, nullptr);
    header_ = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header_, nullptr);
  }
  void TearDown() override {
    module_.reset();
    grid_.Reset();
  }

  // Read back through the grid interface.
  framework::grid::binary::TVqGridViewState State() const {
    framework::grid::binary::TVqGridViewState state{};
    CheckResult(window_->GetViewState(&state));
    return state;
  }
  int RowRecord(int row) const {
    int32_t record = -1;
    CheckResult(window_->GetRowRecord(row, &record));
    return record;
  }
  std::string RecordText(int record, const char* column) const {
    Bstr text;
    CheckResult(window_->GetDisplayText(record, Bstr(column).get(), text.Put()));
    return text.ToUtf8();
  }
  long double RecordNumber(int record, const char* column) const {
    framework::VqVariant value{};
    CheckResult(window_->GetValue(record, Bstr(column).get(), &value));
    const framework::Variant read = framework::FromVqVariant(value);
    framework::ClearVqVariant(value);
    return read.ToNumber();
  }
  framework::grid::binary::TVqGridColumnState ColumnState(const char* column) const {
    framework::grid::binary::TVqGridColumnState state{};
    CheckResult(window_->GetColumnState(Bstr(column).get(), &state));
    SysFreeString(state.Caption);
    state.Caption = nullptr;
    return state;
  }
  // The captions of the columns in this order: 1 shown, 2 grouped.
  std::vector<std::string> ColumnCaptions(int32_t order) const {
    int32_t count = 0;
    CheckResult(window_->GetColumnCount(order, &count));
    std::vector<std::string> captions;
    for (int32_t i = 0; i < count; ++i) {
      Bstr name;
      CheckResult(window_->GetColumn(order, i, name.Put()));
      framework::grid::binary::TVqGridColumnState state{};
      CheckResult(window_->GetColumnState(name.get(), &state));
      captions.push_back(Bstr::Attach(state.Caption).ToUtf8());
    }
    return captions;
  }
  // The first list line of a row and how many lines show it.
  std::pair<int, int> RowLines(int row) const {
    int32_t first = -1;
    int32_t count = 0;
    CheckResult(window_->GetRowLines(row, &first, &count));
    return {first, count};
  }

  // Right-clicks the header of the list column and waits for the menu; its window and menu.
  HWND OpenHeaderMenu(int column, POINT* click = nullptr) {
    RECT item{};
    SendMessageW(header_, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&item));
    const POINT point{item.left + 10, (item.top + item.bottom) / 2};
    if (click != nullptr) {
      *click = point;
      ClientToScreen(header_, click);
    }
    PostMessageW(header_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
    PostMessageW(header_, WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    HWND menu = nullptr;
    WaitFor([&] { return (menu = FindOwnWindow(L"#32768", nullptr)) != nullptr; });
    return menu;
  }

  // Right-clicks a point of `window`'s client area as the mouse does and waits for the menu
  // that opens; its window, or null.
  HWND RightClickForMenu(HWND window, POINT point) {
    PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
    PostMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    HWND menu = nullptr;
    WaitFor([&] { return (menu = FindOwnWindow(L"#32768", nullptr)) != nullptr; });
    return menu;
  }

  // Right-clicks the footer's cell under the list column.
  HWND OpenFooterMenu(int column) {
    RECT item{};
    SendMessageW(header_, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&item));
    MapWindowPoints(header_, grid_window_, reinterpret_cast<POINT*>(&item), 2);
    RECT grid{};
    GetClientRect(grid_window_, &grid);
    return RightClickForMenu(grid_window_, POINT{item.left + 10, grid.bottom - 8});
  }

  // Right-clicks a line of the list.
  HWND OpenLineMenu(int line) {
    const RECT bounds = LineBounds(list_, line);
    return RightClickForMenu(list_, POINT{bounds.left + 40, (bounds.top + bounds.bottom) / 2});
  }

  std::string FooterText(const char* column) const {
    Bstr text;
    CheckResult(window_->GetFooterText(Bstr(column).get(), text.Put()));
    return text.ToUtf8();
  }

  // Chooses the item with this caption in the open menu (or its submenu `parent`) by the keys
  // a user presses, and waits for the menu to close.
  void ChooseMenuItem(HWND menu, const std::string& caption, const std::string& parent = "") {
    const HMENU shown = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
    auto press_down_to = [&](HMENU items, const std::string& text) {
      for (const ShownMenuItem& item : ReadMenu(items)) {
        if (item.separator) continue;
        PressGridKey(menu, VK_DOWN);
        if (item.caption == text) return item.submenu;
      }
      ADD_FAILURE() << "no menu item " << text;
      return HMENU{};
    };
    if (parent.empty()) {
      press_down_to(shown, caption);
    } else {
      const HMENU submenu = press_down_to(shown, parent);
      PressGridKey(menu, VK_RIGHT);  // opens the submenu on its first item
      int steps = -1;
      for (const ShownMenuItem& item : ReadMenu(submenu)) {
        if (item.separator) continue;
        ++steps;
        if (item.caption == caption) break;
      }
      for (int i = 0; i < steps; ++i) PressGridKey(FindOwnWindow(L"#32768", nullptr), VK_DOWN);
      menu = FindOwnWindow(L"#32768", nullptr);
    }
    PressGridKey(menu, VK_RETURN);
    ASSERT_TRUE(WaitFor([] { return FindOwnWindow(L"#32768", nullptr) == nullptr; }));
    Settle(form_);
  }

  // The records whose cells pass `keep`.
  int CountRecords(const std::function<bool(int record)>& keep) const {
    int count = 0;
    const int records = State().RecordCount;
    for (int record = 0; record < records; ++record) count += keep(record);
    return count;
  }

  // The captions of the header's items, left to right.
  std::vector<std::string> HeaderCaptions() const {
    std::vector<std::string> captions;
    const int count = static_cast<int>(SendMessageW(header_, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      wchar_t text[128] = {};
      HDITEMW item{};
      item.mask = HDI_TEXT;
      item.pszText = text;
      item.cchTextMax = 128;
      SendMessageW(header_, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
      captions.push_back(platform::ToUtf8(text));
    }
    return captions;
  }

  // The middle of a header item, in the header's client area.
  POINT HeaderItemMiddle(int item) const {
    RECT bounds{};
    SendMessageW(header_, HDM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&bounds));
    return POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  }

  // The group-by box's buttons in the grid window, laid out as the grid lays them out.
  std::vector<RECT> GroupByBoxButtons() const {
    RECT box{};
    GetClientRect(grid_window_, &box);
    RECT list{};
    GetWindowRect(list_, &list);
    MapWindowPoints(nullptr, grid_window_, reinterpret_cast<POINT*>(&list), 2);
    box.bottom = list.top;
    const HDC dc = GetDC(grid_window_);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)));
    std::vector<RECT> buttons =
        framework::grid::GroupByBoxButtons(dc, box, ColumnCaptions(kGroupedColumns));
    SelectObject(dc, old);
    ReleaseDC(grid_window_, dc);
    return buttons;
  }

  // A point of the grid window in the header's client area.
  POINT GridPointInHeader(POINT point) const {
    MapWindowPoints(grid_window_, header_, &point, 1);
    return point;
  }

  ComPtr<IVqGrid> grid_;
  std::unique_ptr<GridModuleThread> module_;
  IVqGridWindow* window_ = nullptr;
  HWND form_ = nullptr;
  HWND grid_window_ = nullptr;
  HWND list_ = nullptr;
  HWND header_ = nullptr;
};

TEST_F(GridModuleTest, HeaderMenuSortsGroupsAndShowsTheFooter) {
  // The program offered the menu's captions for translation when it started; a translation
  // replaces the Polish caption in the menu (dropped again at the end of the test).
  Bstr caption;
  CheckResult(grid_->LoadResString(Bstr("cxSGridSortColumnAsc").get(), caption.Put()));
  EXPECT_EQ(caption.ToUtf8(), "Rosnąco");
  CheckResult(grid_->SetTranslation(Bstr("cxSGridSortColumnAsc").get(), Bstr("Ascending").get()));
  struct DropTranslation {
    IVqGrid* grid;
    ~DropTranslation() { grid->SetTranslation(Bstr("cxSGridSortColumnAsc").get(), nullptr); }
  } drop{grid_.get()};
  CheckResult(grid_->LoadResString(Bstr("cxSGridSortColumnAsc").get(), caption.Put()));
  EXPECT_EQ(caption.ToUtf8(), "Ascending");

  EXPECT_EQ(State().RecordCount, kGridSampleRows);
  EXPECT_EQ(State().RowCount, kGridSampleRows);
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), kGridSampleRows);
  EXPECT_EQ(CellText(list_, 0, 0), "Kowalski 1");

  // The menu of the column "Miasto" on a fresh view, at the click.
  POINT click{};
  HWND menu = OpenHeaderMenu(1, &click);
  ASSERT_NE(menu, nullptr);
  RECT menu_bounds{};
  GetWindowRect(menu, &menu_bounds);
  EXPECT_NEAR(menu_bounds.left, click.x, 2);
  EXPECT_NEAR(menu_bounds.top, click.y, 2);
  SaveScreenshot(menu, "1_header_menu.png");
  const HMENU shown = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
  const ExpectedMenuItem kTopItems[] = {
      {"Ascending", false, true, true},
      {"Malejąco", false, true, true},
      {"Brak sortowania", false, false, false},
      {"-", false, false, false},
      {"Grupuj według tej kolumny", false, true, true},
      {"Pole \"Grupuj według\"", false, true, true},
      {"Rozwiń wszystkie grupy", false, true, false},
      {"Zwiń wszystkie grupy", false, true, false},
      {"Zawsze rozwijaj grupy", false, true, false},
      {"-", false, false, false},
      {"Podsumowanie", false, true, false},
      {"-", false, false, false},
      {"Siatka", true, true, false},
      {"Kolorowanie", false, true, false},
      {"-", false, false, false},
      {"Opisy", false, true, false},
      {"Zaznaczanie wielu pozycji", false, true, false},
      {"-", false, false, false},
      {"Ukryj tę kolumnę", false, true, false},
      {"Wybór kolumn", false, true, true},
      {"-", false, false, false},
      {"Wyrównanie", false, true, false},
      {"Dopasuj szerokość", false, true, true},
      {"-", false, false, false},
      {"Dopasuj szerokość (wszystkie kolumny)", false, true, false},
      {"Dopasuj wysokość", false, true, false},
      {"-", false, false, false},
      {"Pokaż kreator filtru", false, true, false},
      {"Wyszukaj", false, true, false},
      {"-", false, false, false},
      {"Kopiuj do schowka (wszystkie kolumny)\t[Ctrl+C]", false, true, false},
      {"Kopiuj do schowka (aktywna kolumna)\t[Ctrl+K]", false, true, false},
  };
  const ExpectedMenuItem kSummaryItems[] = {
      {"Podsumowanie w stopce", false, true, true},
      {"Podsumowanie w grupach", false, false, true},
      {"Ukryj podsumowanie po zwinięciu grupy", false, false, false},
      {"Wyliczaj podsumowanie tylko dla zaznaczonych elementów", false, true, false},
  };
  const ExpectedMenuItem kAlignmentItems[] = {
      {"Wyrównaj do lewej", true, true, true},
      {"Wyrównaj do prawej", false, true, true},
      {"Wyśrodkuj", false, true, true},
  };
  ExpectMenu(shown, kTopItems);
  const std::vector<ShownMenuItem> top = ReadMenu(shown);
  ExpectMenu(top[10].submenu, kSummaryItems);
  ExpectMenu(top[21].submenu, kAlignmentItems);

  // Ascending by city: the 60 rows of Gdańsk come first.
  ChooseMenuItem(menu, "Ascending");
  EXPECT_EQ(CellText(list_, 0, 1), "Gdańsk");
  EXPECT_EQ(CellText(list_, 59, 1), "Gdańsk");
  EXPECT_NE(CellText(list_, 60, 1), "Gdańsk");
  EXPECT_EQ(ColumnState("colMiasto").SortOrder, 1);
  EXPECT_EQ(ColumnState("colNazwisko").SortOrder, 0);

  // Grouped by city, with the footer and the group footers.
  ChooseMenuItem(OpenHeaderMenu(1), "Grupuj według tej kolumny");
  ChooseMenuItem(OpenHeaderMenu(1), "Podsumowanie w stopce", "Podsumowanie");
  ChooseMenuItem(OpenHeaderMenu(1), "Rozwiń wszystkie grupy");
  // Grouping hides the grouped column: the name is now the first column, the amount the third.
  EXPECT_EQ(CellText(list_, 0, 0), "Gdańsk");
  EXPECT_EQ(CellText(list_, 1, 2), RecordText(RowRecord(1), "colKwota"));
  const HWND grid = grid_window_;
  RECT grid_client{};
  GetClientRect(grid, &grid_client);
  RECT list_bounds{};
  GetWindowRect(list_, &list_bounds);
  MapWindowPoints(nullptr, grid, reinterpret_cast<POINT*>(&list_bounds), 2);
  EXPECT_LT(list_bounds.bottom, grid_client.bottom) << "the footer takes the bottom";
  SaveScreenshot(form_, "2_grouped_grid.png");
  // Collapsed: five group rows, grey where not focused, above the footer's strip.
  ChooseMenuItem(OpenHeaderMenu(0), "Zwiń wszystkie grupy");
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 5);
  const RgbaImage picture = CaptureWindow(grid);
  const auto pixel = [&](int x, int y) {
    const uint8_t* at = &picture.Pixels[(static_cast<size_t>(y) * picture.Width + x) * 4];
    return RGB(at[0], at[1], at[2]);
  };
  EXPECT_EQ(pixel(4, picture.Height - 3), RGB(236, 236, 236));
  const int unfocused = FocusedLine(list_) == 1 ? 2 : 1;
  RECT line{LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(list_, LVM_GETITEMRECT, unfocused, reinterpret_cast<LPARAM>(&line));
  POINT inside{line.right - 4, line.top + 2};
  MapWindowPoints(list_, grid, &inside, 1);
  EXPECT_EQ(pixel(inside.x, inside.y), RGB(228, 228, 228));
  EXPECT_EQ(ColumnCaptions(kGroupedColumns), std::vector<std::string>{"Miasto"});
  EXPECT_EQ(ColumnState("colMiasto").GroupIndex, 0);
  EXPECT_TRUE(State().FooterVisible);
  EXPECT_EQ(State().GroupCount, 5);
}

TEST_F(GridModuleTest, FooterMenuSetsASummaryAndGroupRowMenuOrdersGroups) {
  // The menus' captions come through the translations, as the header menu's do.
  CheckResult(grid_->SetTranslation(Bstr("cxSGridSumMenuItem").get(), Bstr("Sum").get()));
  struct DropTranslation {
    IVqGrid* grid;
    ~DropTranslation() { grid->SetTranslation(Bstr("cxSGridSumMenuItem").get(), nullptr); }
  } drop{grid_.get()};
  ChooseMenuItem(OpenHeaderMenu(0), "Podsumowanie w stopce", "Podsumowanie");
  ASSERT_TRUE(State().FooterVisible);
  EXPECT_EQ(FooterText("colNazwisko"), "300");

  // The amount's footer cell: its sum checked, every kind allowed; the maximum chosen shows.
  constexpr int kAmountColumn = 3;
  HWND menu = OpenFooterMenu(kAmountColumn);
  ASSERT_NE(menu, nullptr);
  SaveScreenshot(menu, "9_footer_menu.png");
  const ExpectedMenuItem kAmountItems[] = {
      {"Brak", false, true, false},    {"Sum", true, true, false},
      {"Minimum", false, true, false}, {"Maksimum", false, true, false},
      {"Ilość", false, true, false},   {"Średnia", false, true, false},
  };
  ExpectMenu(reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)), kAmountItems);
  ChooseMenuItem(menu, "Maksimum");
  int largest = 0;
  for (int record = 1; record < kGridSampleRows; ++record) {
    if (RecordNumber(record, "colKwota") > RecordNumber(largest, "colKwota")) largest = record;
  }
  EXPECT_EQ(FooterText("colKwota"), RecordText(largest, "colKwota"));
  EXPECT_EQ(ColumnState("colKwota").SortOrder, 0);

  // A name's footer cell allows no sum and no average.
  menu = OpenFooterMenu(0);
  ASSERT_NE(menu, nullptr);
  const ExpectedMenuItem kNameItems[] = {
      {"Brak", false, true, false},    {"Sum", false, false, false},
      {"Minimum", false, true, false}, {"Maksimum", false, true, false},
      {"Ilość", true, true, false},    {"Średnia", false, false, false},
  };
  ExpectMenu(reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)), kNameItems);
  ChooseMenuItem(menu, "Minimum");
  std::vector<std::string> names;
  for (int record = 0; record < kGridSampleRows; ++record) {
    names.push_back(RecordText(record, "colNazwisko"));
  }
  EXPECT_EQ(FooterText("colNazwisko"), InLocaleOrder(names).front());

  // Grouped by city: a group row's menu orders the groups by the sums of their amounts.
  ChooseMenuItem(OpenHeaderMenu(1), "Grupuj według tej kolumny");
  using Texts = std::vector<std::string>;
  const Texts by_value = InLocaleOrder({"Łódź", "Gdańsk", "Wrocław", "Kraków", "Poznań"});
  auto group_lines = [&] {
    Texts cities;
    for (int line = 0; line < SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0); ++line) {
      cities.push_back(CellText(list_, line, 0));
    }
    return cities;
  };
  ASSERT_EQ(group_lines(), by_value);
  menu = OpenLineMenu(2);
  ASSERT_NE(menu, nullptr);
  SaveScreenshot(menu, "10_group_row_menu.png");
  const ExpectedMenuItem kGroupItems[] = {
      {"Sortuj według zgrupowanych wartości", true, true, false},
      {"-", false, false, false},
      {"Sortuj według podsumowań grup:", false, false, false},
      {"Ilość dla Nazwisko", false, true, false},
      {"Sum dla Kwota", false, true, false},
  };
  ExpectMenu(reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)), kGroupItems);
  ChooseMenuItem(menu, "Sum dla Kwota");
  std::vector<std::pair<long double, std::string>> sums;
  for (const std::string& city : by_value) {
    long double sum = 0;
    for (int record = 0; record < kGridSampleRows; ++record) {
      if (RecordText(record, "colMiasto") == city) sum += RecordNumber(record, "colKwota");
    }
    sums.emplace_back(sum, city);
  }
  std::sort(sums.begin(), sums.end());
  Texts by_sum;
  for (const auto& [sum, city] : sums) by_sum.push_back(city);
  ASSERT_NE(by_sum, by_value) << "the sample's sums leave the cities in their order";
  EXPECT_EQ(group_lines(), by_sum);

  // The choice is checked; the values order them again.
  menu = OpenLineMenu(0);
  ASSERT_NE(menu, nullptr);
  const std::vector<ShownMenuItem> items =
      ReadMenu(reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)));
  ASSERT_EQ(items.size(), std::size(kGroupItems));
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items[4].checked);
  ChooseMenuItem(menu, "Sortuj według zgrupowanych wartości");
  EXPECT_EQ(group_lines(), by_value);
}

TEST_F(GridModuleTest, SearchDialogFindsARowAndKeepsItsSettings) {
  HWND menu = OpenHeaderMenu(0);
  ASSERT_NE(menu, nullptr);
  // The menu's search opens the dialog, which runs modally until it closes.
  const HMENU shown = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
  int presses = 0;
  for (const ShownMenuItem& item : ReadMenu(shown)) {
    if (item.separator) continue;
    ++presses;
    if (item.caption == "Wyszukaj") break;
  }
  for (int i = 0; i < presses; ++i) PressGridKey(menu, VK_DOWN);
  PressGridKey(menu, VK_RETURN);
  HWND dialog = nullptr;
  ASSERT_TRUE(
      WaitFor([&] { return (dialog = FindOwnWindow(nullptr, L"Wyszukiwanie")) != nullptr; }));
  Settle(dialog);

  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 388);
  EXPECT_EQ(client.bottom, 177);
  struct ExpectedControl {
    const wchar_t* text;
    RECT bounds;  // in the client area
    bool checked;
    bool enabled;
  };
  const ExpectedControl kControls[] = {
      {L"  Znajdź wiersz zawierający tekst", {0, 0, 388, 24}, false, true},
      {L" Nazwisko ", {0, 24, 388, 177}, false, true},
      {L"Szukany tekst:", {12, 43, 96, 57}, false, true},
      {L"Użyj % do reprezentacji serii znaków", {100, 63, 376, 77}, false, true},
      {L" Początek szukania ", {12, 80, 192, 130}, false, true},
      {L"Od początku", {22, 95, 186, 111}, true, true},
      {L"Od kolejnego wiersza", {22, 111, 186, 127}, false, true},
      {L" Kierunek szukania ", {198, 80, 376, 130}, false, true},
      {L"W górę", {208, 95, 370, 111}, false, true},
      {L"W dół", {208, 111, 370, 127}, true, true},
      {L"Dodaj znak % na początku tekstu", {12, 134, 236, 150}, false, true},
      {L"Dodaj znak % na końcu tekstu", {12, 152, 236, 168}, false, true},
      {L"Ignoruj wielkość liter", {240, 134, 376, 150}, false, true},
      {L"Szukaj", {240, 152, 306, 173}, false, false},
      {L"Anuluj", {310, 152, 376, 173}, false, true},
  };
  for (const ExpectedControl& expected : kControls) {
    SCOPED_TRACE(platform::ToUtf8(expected.text));
    const HWND control = FindWindowExW(dialog, nullptr, nullptr, expected.text);
    ASSERT_NE(control, nullptr);
    const RECT bounds = ExpectControlPlace(dialog, control, expected.bounds, expected.enabled);
    EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED, expected.checked);
    // A check box's or radio button's caption fits beside its box in the control's font.
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON) {
      const HDC dc = GetDC(control);
      const HGDIOBJ old_font =
          SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
      SIZE extent{};
      GetTextExtentPoint32W(dc, expected.text, lstrlenW(expected.text), &extent);
      SelectObject(dc, old_font);
      ReleaseDC(control, dc);
      EXPECT_LE(extent.cx + GetSystemMetrics(SM_CXMENUCHECK) + 4, bounds.right - bounds.left);
    }
  }
  SaveScreenshot(dialog, "3_search_dialog.png");

  // "%" alone cannot be searched; a name can, and its row gets the focus.
  const HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
  const HWND search = FindWindowExW(dialog, nullptr, nullptr, L"Szukaj");
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"%"));
  EXPECT_FALSE(IsWindowEnabled(search));
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"nowak 2%"));
  SendMessageW(FindWindowExW(dialog, nullptr, nullptr, L"Ignoruj wielkość liter"), BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowEnabled(search));
  PostMessageW(search, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return FocusedLine(list_) == 1; }));
  EXPECT_EQ(CellText(list_, FocusedLine(list_), 0), "Nowak 2");

  // From the next row, "%1" passes over "Nowak 10" and finds "Wiśniewski 11", whose first "1"
  // does not end it.
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"%1"));
  const HWND from_next = FindWindowExW(dialog, nullptr, nullptr, L"Od kolejnego wiersza");
  SendMessageW(from_next, BM_CLICK, 0, 0);
  PostMessageW(search, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return FocusedLine(list_) == 10; }));
  EXPECT_EQ(CellText(list_, FocusedLine(list_), 0), "Wiśniewski 11");
  SendMessageW(FindWindowExW(dialog, nullptr, nullptr, L"Od początku"), BM_CLICK, 0, 0);

  // A text that no row holds: the message box, and the dialog stays open.
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Nikt"));
  PostMessageW(search, BM_CLICK, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindOwnWindow(nullptr, L"Informacja")) != nullptr; }));
  EXPECT_NE(FindWindowExW(box, nullptr, nullptr, L"Szukany tekst nie został odnaleziony."),
            nullptr);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([] { return FindOwnWindow(nullptr, L"Informacja") == nullptr; }));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(FocusedLine(list_), 10);

  // Esc closes it; the view keeps the settings for the next opening.
  PressGridKey(edit, VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  Settle(form_);
  framework::grid::binary::TVqGridSearchParams params{};
  CheckResult(window_->GetSearchParams(&params));
  EXPECT_EQ(Bstr::Attach(params.Text).ToUtf8(), "Nikt");
  EXPECT_TRUE(params.IgnoreCase);
  EXPECT_FALSE(params.FromNextRow);
  EXPECT_FALSE(params.Upward);
  EXPECT_EQ(State().FocusedRow, 10);
}

TEST_F(GridModuleTest, DurationsStepWithTheArrowKeys) {
  // The duration cell of the second row (1234 seconds), one minute up twice.
  PressGridKey(list_, VK_DOWN);
  for (int i = 0; i < 4; ++i) PressGridKey(list_, VK_RIGHT);
  PressGridKey(list_, VK_F2);
  const HWND edit = WaitForDurationEdit(list_);
  ASSERT_NE(edit, nullptr);
  const HWND editor = GetParent(edit);
  ASSERT_EQ(WaitForText(edit, "000d 00h 20m 34s"), "000d 00h 20m 34s");
  Settle(edit);
  SendMessageW(edit, EM_SETSEL, 10, 10);  // in the minutes
  PressGridKey(edit, VK_UP);
  PressGridKey(edit, VK_UP);
  EXPECT_EQ(WaitForText(edit, "000d 00h 22m 34s"), "000d 00h 22m 34s");

  // The keys step the part under the caret, across the day, the hour and the minute.
  struct Step {
    int caret;
    WPARAM key;
    const char* text;
  };
  const Step kSteps[] = {
      {7, VK_UP, "000d 01h 22m 34s"},     {2, VK_UP, "001d 01h 22m 34s"},
      {7, VK_DOWN, "001d 00h 22m 34s"},   {7, VK_DOWN, "000d 23h 22m 34s"},
      {14, VK_PRIOR, "000d 23h 22m 44s"}, {14, VK_PRIOR, "000d 23h 22m 54s"},
      {14, VK_PRIOR, "000d 23h 23m 04s"}, {14, VK_NEXT, "000d 23h 22m 54s"},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.text);
    SendMessageW(edit, EM_SETSEL, step.caret, step.caret);
    PressGridKey(edit, step.key);
    EXPECT_EQ(WaitForText(edit, step.text), step.text);
  }

  // Enter writes it to the dataset, which the grid shows again.
  PressGridKey(edit, VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); }));
  Settle(form_);
  EXPECT_EQ(CellText(list_, 1, 4), "000d 23h 22m 54s");
  EXPECT_EQ(RecordNumber(1, "colCzas"), 23 * 3600 + 22 * 60 + 54);
}

TEST_F(GridModuleTest, AutoHeightRowsTakeTheLinesOfTheirTallestCell) {
  const std::string note = RecordText(2, "colOpis");
  constexpr int kNameColumn = 0;
  constexpr int kNoteColumn = 5;
  constexpr int kTallRow = 2;  // its description is long
  ChooseMenuItem(OpenHeaderMenu(kNameColumn), "Dopasuj wysokość");
  ASSERT_TRUE(State().CellAutoHeight);

  // The third row takes as many list lines as its description's wrapped lines; the next row
  // starts below them. The other rows keep one line.
  const auto [first, tall] = RowLines(kTallRow);
  ASSERT_GE(tall, 2);
  EXPECT_EQ(first, kTallRow);
  EXPECT_EQ(RowLines(kTallRow + 1), std::make_pair(first + tall, 1));
  const int line_height = LineBounds(list_, 0).bottom - LineBounds(list_, 0).top;
  EXPECT_EQ(LineBounds(list_, first + tall).top - LineBounds(list_, first).top, tall * line_height);
  // Every tenth row is as tall; all lines together in the list.
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0),
            kGridSampleRows + (kGridSampleRows / 10) * (tall - 1));
  // Each line reads its part of the cells: the description wrapped at word boundaries, the name
  // on the first line only.
  std::string joined;
  for (int part = 0; part < tall; ++part) {
    SCOPED_TRACE(part);
    const std::string note_line = CellText(list_, first + part, kNoteColumn);
    EXPECT_FALSE(note_line.empty());
    EXPECT_EQ(CellText(list_, first + part, kNameColumn), part == 0 ? "Wiśniewski 3" : "");
    joined += (part == 0 ? "" : " ") + note_line;
  }
  EXPECT_EQ(joined, note);
  EXPECT_EQ(CellText(list_, first + tall, kNameColumn), "Wójcik 4");

  // On the screen: the description's second line holds text, the name's cell beside it none,
  // and the next row's name is drawn below the tall row.
  const HWND grid_window = grid_window_;
  SaveScreenshot(form_, "4_auto_height.png");
  const RgbaImage picture = CaptureWindow(grid_window);
  auto dark_pixels = [&](int line, int column) {
    RECT cell{};
    SendMessageW(header_, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&cell));
    const RECT bounds = LineBounds(list_, line);
    POINT corners[2] = {{cell.left + 1, bounds.top + 1}, {cell.right - 2, bounds.bottom - 2}};
    MapWindowPoints(list_, grid_window, corners, 2);
    int dark = 0;
    for (int y = corners[0].y; y < corners[1].y; ++y) {
      for (int x = corners[0].x; x < corners[1].x; ++x) {
        const uint8_t* at = &picture.Pixels[(static_cast<size_t>(y) * picture.Width + x) * 4];
        if (at[0] + at[1] + at[2] < 3 * 96) ++dark;
      }
    }
    return dark;
  };
  EXPECT_GT(dark_pixels(first + 1, kNoteColumn), 0);
  EXPECT_EQ(dark_pixels(first + 1, kNameColumn), 0);
  EXPECT_GT(dark_pixels(first + tall, kNameColumn), 0);

  // The keys move by rows: down from the second row onto the tall one, down again past its
  // lines onto the fourth.
  PressGridKey(list_, VK_DOWN);
  PressGridKey(list_, VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return State().FocusedRow == kTallRow; }));
  EXPECT_EQ(FocusedLine(list_), first);
  PressGridKey(list_, VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return State().FocusedRow == kTallRow + 1; }));
  EXPECT_EQ(FocusedLine(list_), first + tall);
  // A click on the tall row's last line focuses the row; up from it is the row above.
  const RECT last_line = LineBounds(list_, first + tall - 1);
  const LPARAM click = MAKELPARAM(last_line.left + 20, (last_line.top + last_line.bottom) / 2);
  PostMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, click);
  PostMessageW(list_, WM_LBUTTONUP, 0, click);
  ASSERT_TRUE(WaitFor([&] { return State().FocusedRow == kTallRow; }));
  PressGridKey(list_, VK_UP);
  ASSERT_TRUE(WaitFor([&] { return State().FocusedRow == kTallRow - 1; }));
  EXPECT_EQ(FocusedLine(list_), first - 1);

  // The description under each row follows the tall row's last line.
  ChooseMenuItem(OpenHeaderMenu(kNameColumn), "Opisy");
  ASSERT_TRUE(State().PreviewVisible);
  const int with_preview = RowLines(kTallRow).first;
  EXPECT_EQ(RowLines(kTallRow + 1).first, with_preview + tall + 1);
  EXPECT_EQ(CellText(list_, with_preview + tall, kNameColumn), note);
  ChooseMenuItem(OpenHeaderMenu(kNameColumn), "Opisy");

  // Off again: one line a row.
  ChooseMenuItem(OpenHeaderMenu(kNameColumn), "Dopasuj wysokość");
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), kGridSampleRows);
  EXPECT_EQ(RowLines(kTallRow + 1), std::make_pair(kTallRow + 1, 1));
  EXPECT_EQ(CellText(list_, kTallRow, kNoteColumn), note);
}

TEST_F(GridModuleTest, ColumnsMoveAndGroupByDragging) {
  const HWND grid = grid_window_;
  auto shown_captions = [&] { return ColumnCaptions(kShownColumns); };
  auto grouped_captions = [&] { return ColumnCaptions(kGroupedColumns); };
  using Captions = std::vector<std::string>;

  // "Miasto" dragged along the header onto the right half of "Data" goes behind it.
  RECT date{};
  SendMessageW(header_, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&date));
  DragWithMouse(header_, HeaderItemMiddle(1), POINT{date.right - 5, HeaderItemMiddle(2).y});
  const Captions moved = {"Nazwisko", "Data", "Miasto", "Kwota", "Czas pracy", "Opis"};
  EXPECT_EQ(shown_captions(), moved);
  EXPECT_EQ(HeaderCaptions(), moved);
  EXPECT_EQ(CellText(list_, 0, 2), "Kraków");
  // A press that hardly moves drags nothing.
  DragWithMouse(header_, HeaderItemMiddle(0),
                POINT{HeaderItemMiddle(0).x + 1, HeaderItemMiddle(0).y});
  EXPECT_EQ(shown_captions(), moved);

  // Dropped on the group-by box, the city groups the grid (and hides while grouped).
  ChooseMenuItem(OpenHeaderMenu(0), "Pole \"Grupuj według\"");
  ASSERT_TRUE(State().GroupByBoxVisible);
  DragWithMouse(header_, HeaderItemMiddle(2), GridPointInHeader(POINT{40, 12}));
  ASSERT_EQ(grouped_captions(), Captions{"Miasto"});
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 5);
  EXPECT_EQ(HeaderCaptions(), (Captions{"Nazwisko", "Data", "Kwota", "Czas pracy", "Opis"}));

  // The date dropped right of the city's button groups second, left of it first.
  std::vector<RECT> buttons = GroupByBoxButtons();
  ASSERT_EQ(buttons.size(), 1u);
  DragWithMouse(header_, HeaderItemMiddle(1), GridPointInHeader(POINT{buttons[0].right + 20, 12}));
  ASSERT_EQ(grouped_captions(), (Captions{"Miasto", "Data"}));
  SaveScreenshot(form_, "5_grouped_by_dragging.png");
  buttons = GroupByBoxButtons();
  ASSERT_EQ(buttons.size(), 2u);
  const POINT date_button{(buttons[1].left + buttons[1].right) / 2,
                          (buttons[1].top + buttons[1].bottom) / 2};
  DragWithMouse(grid, date_button, POINT{buttons[0].left + 2, date_button.y});
  ASSERT_EQ(grouped_captions(), (Captions{"Data", "Miasto"}));

  // A button dragged back onto the header ungroups its column, which shows again.
  buttons = GroupByBoxButtons();
  const POINT city_button{(buttons[1].left + buttons[1].right) / 2,
                          (buttons[1].top + buttons[1].bottom) / 2};
  POINT on_header = HeaderItemMiddle(0);
  MapWindowPoints(header_, grid, &on_header, 1);
  DragWithMouse(grid, city_button, on_header);
  ASSERT_EQ(grouped_captions(), Captions{"Data"});
  EXPECT_EQ(HeaderCaptions(), (Captions{"Nazwisko", "Miasto", "Kwota", "Czas pracy", "Opis"}));
}

TEST_F(GridModuleTest, FilterBuilderFiltersTheRowsAndCancelKeepsTheFilter) {
  ChooseMenuItem(OpenHeaderMenu(1), "Pokaż kreator filtru");
  HWND dialog = nullptr;
  ASSERT_TRUE(
      WaitFor([&] { return (dialog = FindOwnWindow(nullptr, L"Kreator filtru")) != nullptr; }));
  Settle(dialog);
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 480);
  EXPECT_EQ(client.bottom, 284);
  struct ExpectedControl {
    const wchar_t* text;
    RECT bounds;  // in the client area
    bool enabled;
  };
  const ExpectedControl kControls[] = {
      {L"Pokaż wiersze, które spełniają:", {12, 10, 468, 24}, true},
      {L"wszystkie warunki (i)", {12, 28, 230, 44}, true},
      {L"dowolny z warunków (lub)", {240, 28, 468, 44}, true},
      {L" Nowy warunek ", {12, 176, 468, 248}, true},
      {L"Dodaj", {392, 220, 458, 242}, true},
      {L"Usuń warunek", {12, 254, 112, 276}, false},
      {L"OK", {316, 254, 388, 276}, true},
      {L"Anuluj", {396, 254, 468, 276}, true},
  };
  for (const ExpectedControl& expected : kControls) {
    SCOPED_TRACE(platform::ToUtf8(expected.text));
    const HWND control = FindWindowExW(dialog, nullptr, nullptr, expected.text);
    ASSERT_NE(control, nullptr);
    ExpectControlPlace(dialog, control, expected.bounds, expected.enabled);
  }
  const HWND columns = FindWindowExW(dialog, nullptr, L"ComboBox", nullptr);
  const HWND operators = FindWindowExW(dialog, columns, L"ComboBox", nullptr);
  const HWND conditions = FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr);
  const HWND value = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
  ASSERT_NE(operators, nullptr);
  ASSERT_NE(conditions, nullptr);
  auto combo_items = [](HWND combo) {
    std::vector<std::string> items;
    for (int i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
      wchar_t text[128] = {};
      SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      items.push_back(platform::ToUtf8(text));
    }
    return items;
  };
  EXPECT_EQ(combo_items(columns), (std::vector<std::string>{"Nazwisko", "Miasto", "Data", "Kwota",
                                                            "Czas pracy", "Opis"}));
  EXPECT_EQ(combo_items(operators),
            (std::vector<std::string>{"jest równe", "jest różne od", "jest mniejsze od",
                                      "jest mniejsze lub równe", "jest większe od",
                                      "jest większe lub równe", "jest podobne do", "jest puste",
                                      "nie jest puste"}));
  HWND header = reinterpret_cast<HWND>(SendMessageW(conditions, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 3);
  SaveScreenshot(dialog, "6_filter_builder.png");

  auto choose = [dialog](HWND combo, int index) {
    SendMessageW(combo, CB_SETCURSEL, index, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
  };
  auto add = [&](int count) {
    PostMessageW(FindWindowExW(dialog, nullptr, nullptr, L"Dodaj"), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(conditions, LVM_GETITEMCOUNT, 0, 0) == count; }));
  };
  // The city is Kraków: a plain edit's text.
  choose(columns, 1);
  choose(operators, 0);
  SendMessageW(value, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Kraków"));
  add(1);
  // And the time spent is over an hour: the duration editor, new at 0, stepped in the hours.
  choose(columns, 4);
  choose(operators, 4);
  const HWND duration = WaitForDurationEdit(dialog);
  ASSERT_NE(duration, nullptr);
  EXPECT_FALSE(IsWindowVisible(value));
  EXPECT_EQ(WaitForText(duration, "000d 00h 00m 00s"), "000d 00h 00m 00s");
  SendMessageW(duration, EM_SETSEL, 7, 7);
  PressGridKey(duration, VK_UP);
  EXPECT_EQ(WaitForText(duration, "000d 01h 00m 00s"), "000d 01h 00m 00s");
  add(2);
  const std::vector<std::vector<std::string>> kShown = {
      {"Miasto", "jest równe", "Kraków"}, {"Czas pracy", "jest większe od", "000d 01h 00m 00s"}};
  for (int line = 0; line < 2; ++line) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(CellText(conditions, line, column), kShown[line][column]);
    }
  }
  EXPECT_TRUE(IsWindowEnabled(FindWindowExW(dialog, nullptr, nullptr, L"Usuń warunek")));
  SaveScreenshot(dialog, "7_filter_builder_conditions.png");
  PostMessageW(FindWindowExW(dialog, nullptr, nullptr, L"OK"), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  Settle(form_);

  const int passing = CountRecords([this](int record) {
    return RecordText(record, "colMiasto") == "Kraków" && RecordNumber(record, "colCzas") > 3600;
  });
  ASSERT_GT(passing, 0);
  ASSERT_LT(passing, kGridSampleRows / 5);
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), passing);
  for (int line = 0; line < passing; ++line) EXPECT_EQ(CellText(list_, line, 1), "Kraków");

  // Opened again: the conditions are there; one removed and then cancelled stays.
  ChooseMenuItem(OpenHeaderMenu(0), "Pokaż kreator filtru");
  ASSERT_TRUE(
      WaitFor([&] { return (dialog = FindOwnWindow(nullptr, L"Kreator filtru")) != nullptr; }));
  Settle(dialog);
  const HWND reopened = FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr);
  EXPECT_EQ(SendMessageW(reopened, LVM_GETITEMCOUNT, 0, 0), 2);
  PostMessageW(FindWindowExW(dialog, nullptr, nullptr, L"Usuń warunek"), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(reopened, LVM_GETITEMCOUNT, 0, 0) == 1; }));
  PostMessageW(FindWindowExW(dialog, nullptr, nullptr, L"Anuluj"), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  Settle(form_);
  EXPECT_EQ(State().FilterConditionCount, 2);
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), passing);
}

class GridFilterRowTest : public GridModuleTest {
 protected:
  // The grid module shows the filter row with `--filter-row`; here the grid interface shows it.
  void SetUp() override {
    GridModuleTest::SetUp();
    if (!HasFatalFailure()) CheckResult(window_->SetFilterRowVisible(1));
  }

  // Opens the filter row's duration editor of the focused column with the keys: up from the
  // first row onto the filter row's line, then F2; answers the editor's edit window.
  HWND OpenDurationFilterEditor() {
    EXPECT_EQ(State().FocusedRow, 0);
    PressGridKey(list_, VK_UP);
    EXPECT_TRUE(WaitFor([&] { return FocusedLine(list_) == 0; }));
    PressGridKey(list_, VK_F2);
    const HWND edit = WaitForDurationEdit(list_);
    EXPECT_NE(edit, nullptr);
    return edit;
  }
};

TEST_F(GridFilterRowTest, FilterRowFiltersByATypedDurationAndAClickedName) {
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), kGridSampleRows + 1);
  EXPECT_EQ(CellText(list_, 0, 0), "");
  EXPECT_EQ(CellText(list_, 1, 0), "Kowalski 1");

  // The time spent of the second row, 1234 seconds: typed digits, the last one stepped.
  for (int i = 0; i < 4; ++i) PressGridKey(list_, VK_RIGHT);
  HWND edit = OpenDurationFilterEditor();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(WaitForText(edit, "000d 00h 00m 00s"), "000d 00h 00m 00s");
  Settle(edit);
  SendMessageW(edit, EM_SETSEL, 0, 0);
  for (const wchar_t digit : std::wstring(L"000002033")) PostMessageW(edit, WM_CHAR, digit, 0);
  EXPECT_EQ(WaitForText(edit, "000d 00h 20m 33s"), "000d 00h 20m 33s");
  SendMessageW(edit, EM_SETSEL, 14, 14);
  PressGridKey(edit, VK_UP);
  EXPECT_EQ(WaitForText(edit, "000d 00h 20m 34s"), "000d 00h 20m 34s");
  Settle(edit);
  SaveScreenshot(form_, "8_filter_row.png");
  PressGridKey(edit, VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0) == 2; }));
  EXPECT_EQ(CellText(list_, 0, 4), "000d 00h 20m 34s");
  EXPECT_EQ(CellText(list_, 1, 0), "Nowak 2");

  // Emptied, the editor removes the condition.
  edit = OpenDurationFilterEditor();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(WaitForText(edit, "000d 00h 20m 34s"), "000d 00h 20m 34s");
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  PressGridKey(edit, VK_RETURN);
  ASSERT_TRUE(
      WaitFor([&] { return SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0) == kGridSampleRows + 1; }));

  // A name, in the editor a click on its filter cell opens: like the text typed, whatever its
  // case.
  RECT cell{LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
  const LPARAM at = MAKELPARAM(cell.left + 20, (cell.top + cell.bottom) / 2);
  PostMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list_, WM_LBUTTONUP, 0, at);
  HWND name_editor = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] { return (name_editor = FindWindowExW(list_, nullptr, L"Edit", nullptr)) != nullptr; }));
  edit = name_editor;
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"kowalski 1%"));
  PressGridKey(edit, VK_RETURN);
  const int passing = CountRecords(
      [this](int record) { return RecordText(record, "colNazwisko").rfind("Kowalski 1", 0) == 0; });
  ASSERT_GT(passing, 1);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0) == passing + 1; }));
  EXPECT_EQ(CellText(list_, 0, 0), "kowalski 1%");
  for (int line = 1; line <= passing; ++line) {
    EXPECT_EQ(CellText(list_, line, 0).rfind("Kowalski 1", 0), 0u) << CellText(list_, line, 0);
  }
}

// Runs `command` (ostrel.exe with arguments) while `watch` looks at the program's windows;
// answers its exit code (0xFFFFFFFF when it did not end within 30 seconds) and what it wrote
// to the standard error.
std::pair<DWORD, std::string> RunOstrel(const std::wstring& arguments,
                                        const std::function<void(DWORD process)>& watch) {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(program) + L"\" " + arguments;
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  CreatePipe(&read_end, &write_end, &inherit, 0);
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = write_end;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  CloseHandle(write_end);
  if (!started) {
    CloseHandle(read_end);
    ADD_FAILURE() << "ostrel.exe did not start: " << GetLastError();
    return {0xFFFFFFFF, ""};
  }
  watch(process.dwProcessId);
  DWORD exit_code = 0xFFFFFFFF;
  if (WaitForSingleObject(process.hProcess, kGridPollMs * kGridPolls) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &exit_code);
  } else {
    TerminateProcess(process.hProcess, 1);
  }
  std::string errors;
  char buffer[512];
  DWORD got = 0;
  while (ReadFile(read_end, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
    errors.append(buffer, got);
  }
  CloseHandle(read_end);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {exit_code, errors};
}

// The program as a person starts it: `ostrel VqSiatka.zpk <file>` shows the file's clients in
// the grid form until it is closed, and then ends with 0.
TEST(GridModuleProgram, ShowsTheNamedFileUntilTheFormIsClosed) {
  const std::string file = ClientsFile();
  ASSERT_FALSE(file.empty());
  WriteClientsSample(file, kGridSampleRows);
  const std::wstring module =
      L"\"" + platform::ToWide(LibraryFolder(), CP_UTF8) + L"\\VqSiatka.zpk\"";
  int shown_rows = -1;
  const auto [shown_code, shown_errors] =
      RunOstrel(module + L" \"" + platform::ToWide(file, CP_UTF8) + L"\"", [&](DWORD process) {
        HWND form = nullptr;
        ASSERT_TRUE(WaitFor([&] {
          form = FindWindowExW(nullptr, nullptr, L"QexGridForm", L"Siatka");
          DWORD owner = 0;
          if (form != nullptr) GetWindowThreadProcessId(form, &owner);
          return owner == process && IsWindowVisible(form);
        }));
        const HWND grid = FindWindowExW(form, nullptr, L"QexGridWindow", nullptr);
        const HWND list = FindWindowExW(grid, nullptr, WC_LISTVIEWW, nullptr);
        shown_rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        PostMessageW(form, WM_CLOSE, 0, 0);
      });
  EXPECT_EQ(shown_rows, kGridSampleRows);
  EXPECT_EQ(shown_code, 0u);
  EXPECT_EQ(shown_errors, "");
}

// What the grid interface refuses, asked without a form on the screen.
TEST(GridInterface, RefusesWhatItCannotShow) {
  ComPtr<IVqGridWindow> window;
  CheckResult(ProgramGrid()->NewWindow(window.Put()));
  const Bstr name("colCzas");
  const Bstr field("CZAS");
  const Bstr caption("Czas pracy");
  const framework::grid::binary::TVqGridColumnDef column{
      name.get(), field.get(), caption.get(), 4, 100, 0, 0, 0, 3, 0};
  CheckResult(window->AddColumn(&column));
  auto failure = [](HRESULT result) {
    try {
      CheckResult(result);
    } catch (const framework::VqError& error) {
      return std::string(error.what());
    }
    return std::string("(no failure)");
  };
  struct Case {
    const char* name;
    framework::grid::binary::TVqGridColumnDef column;
    const char* error;
  };
  const Bstr other("colInny");
  const Case cases[] = {
      {"a second column of one name", column, "A grid column needs a name of its own: \"colCzas\""},
      {"a kind of values that is none",
       {other.get(), field.get(), caption.get(), 5, 100, 0, 0, 0, 3, 0},
       "Not a kind of values: 5"},
      {"more day digits than 32 bits of seconds hold",
       {other.get(), field.get(), caption.get(), 4, 100, 0, 0, 0, 5, 0},
       "Day digits of a duration: 0 to 4, not 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure(window->AddColumn(&c.column)), c.error);
  }
  framework::grid::binary::TVqGridColumnState state{};
  EXPECT_EQ(failure(window->GetColumnState(Bstr("colNic").get(), &state)), "No grid column colNic");
  Bstr text;
  EXPECT_EQ(failure(window->GetDisplayText(0, name.get(), text.Put())), "No grid record 0");
  EXPECT_EQ(failure(window->SetContentStyles(Bstr("stlNic").get(), Bstr("stlNic").get())),
            "No grid style stlNic");
  // Not shown: no window and no lines.
  HWND form = reinterpret_cast<HWND>(1);
  CheckResult(window->GetHandle(&form));
  EXPECT_EQ(form, nullptr);
  int32_t first = 0;
  int32_t count = 1;
  CheckResult(window->GetRowLines(0, &first, &count));
  EXPECT_EQ(first, -1);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace qex::e2e
