/*
 * Answers where the taskbar and its icons are, and brings an auto-hidden taskbar out. The
 * taskbar's window is looked up anew on each call and nothing is cached, so results follow a bar
 * that moves or a shell that restarts. Edge, work area and pointer target derive from that
 * window's rectangle. An icon's rectangle comes from the notification area's toolbar, whose
 * records are read out of the shell's process, with an estimate as the fallback.
 */
#include "platform/win32/tray/sx_taskbar.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <string>

#include "platform/win32/handle.h"
#include "platform/win32/tray/sx_tools.h"

namespace platform {
namespace {

constexpr DWORD kAutoHideWaitMs = 2000;

HWND FindTrayNotifyWindow() {
  HWND tray = FindTrayWindow();
  return tray == nullptr ? nullptr : FindWindowExW(tray, nullptr, L"TrayNotifyWnd", nullptr);
}

RECT TaskbarRect() {
  RECT rect{};
  if (HWND tray = FindTrayWindow()) GetWindowRect(tray, &rect);
  return rect;
}

// Reads `size` bytes at `address` in the shell's process.
bool ReadShellMemory(HANDLE process, const void* address, void* target, SIZE_T size) {
  SIZE_T read = 0;
  return ReadProcessMemory(process, address, target, size, &read) && read == size;
}

// The toolbar button of the notification area that carries (window, id); its item rectangle in
// screen coordinates, empty when the button is hidden.
bool FindToolbarButton(HWND toolbar, HWND window, UINT id, RECT& rect) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(toolbar, &process_id);
  // Toolbar messages do not carry their structures across processes, so the pointer passed must be
  // valid in the shell. Hence the buffer is allocated there and read back from here.
  Handle process(
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id));
  if (!process.valid()) return false;
  // A buffer in the shell's memory for the button records and rectangles it hands back.
  constexpr SIZE_T kBufferSize = sizeof(TBBUTTON) > 20 ? sizeof(TBBUTTON) : 20;
  void* buffer = VirtualAllocEx(process.get(), nullptr, kBufferSize, MEM_COMMIT, PAGE_READWRITE);
  if (buffer == nullptr) return false;
  bool found = false;
  const auto count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int index = 0; index < count && !found; ++index) {
    TBBUTTON button{};
    if (!SendMessageW(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(buffer)) ||
        !ReadShellMemory(process.get(), buffer, &button, sizeof(button))) {
      continue;
    }
    // The shell keeps the icon's window and id at the start of the button's data.
    struct IconData {
      HWND window;
      UINT id;
    } data{};
    if (button.dwData == 0 ||
        !ReadShellMemory(process.get(), reinterpret_cast<const void*>(button.dwData), &data,
                         sizeof(data)) ||
        data.window != window || data.id != id) {
      continue;
    }
    found = true;
    // A hidden button counts as found but leaves `rect` as the caller set it. The break still
    // reaches the release of the buffer below.
    if (button.fsState & TBSTATE_HIDDEN) break;
    RECT item{};
    if (SendMessageW(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(buffer)) &&
        ReadShellMemory(process.get(), buffer, &item, sizeof(item))) {
      // The rectangle is mapped as two points, its top left and bottom right corners.
      MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&item), 2);
      rect = item;
    }
  }
  VirtualFreeEx(process.get(), buffer, 0, MEM_RELEASE);
  return found;
}

}  // namespace

HWND FindTrayWindow() { return FindWindowW(L"Shell_TrayWnd", nullptr); }

UINT GetTaskbarState() {
  APPBARDATA data{};
  data.cbSize = sizeof(data);
  data.hWnd = FindTrayWindow();
  return static_cast<UINT>(SHAppBarMessage(ABM_GETSTATE, &data));
}

TaskbarEdge GetTaskbarEdge() {
  HWND tray = FindTrayWindow();
  if (tray == nullptr) return TaskbarEdge::kBottom;
  const RECT bar = TaskbarRect();
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  // A hidden bar at the top has a negative top and still counts as kTop. A bar that spans the
  // screen in both directions falls to kBottom or kRight.
  const bool horizontal = bar.right - bar.left >= bar.bottom - bar.top;
  if (horizontal)
    return bar.top <= 0 && bar.bottom < screen_height ? TaskbarEdge::kTop : TaskbarEdge::kBottom;
  return bar.left <= 0 && bar.right < screen_width ? TaskbarEdge::kLeft : TaskbarEdge::kRight;
}

RECT GetWorkAreaRect() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const UINT state = GetTaskbarState();
  // In this state the system's work area already leaves the taskbar out; otherwise the bar's
  // present rectangle is cut off below.
  if ((state & ABS_ALWAYSONTOP) && !(state & ABS_AUTOHIDE)) return area;
  if (FindTrayWindow() == nullptr) return area;
  const RECT bar = TaskbarRect();
  switch (GetTaskbarEdge()) {
    case TaskbarEdge::kLeft:
      area.left = bar.right;
      break;
    case TaskbarEdge::kTop:
      area.top = bar.bottom;
      break;
    case TaskbarEdge::kRight:
      area.right = bar.left;
      break;
    case TaskbarEdge::kBottom:
      area.bottom = bar.top;
      break;
  }
  return area;
}

// Works by moving the real mouse pointer to the taskbar's edge, where hovering brings the bar out.
// The pointer is not put back, and the caller is not told when the wait runs out.
void ShowAutoHideTaskbar() {
  if (!(GetTaskbarState() & ABS_AUTOHIDE)) return;
  HWND tray = FindTrayWindow();
  if (tray == nullptr) return;
  const auto shown = [tray] {
    RECT bar{};
    GetWindowRect(tray, &bar);
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT inside{};
    // A hidden taskbar leaves at most a line or two on the screen.
    return IntersectRect(&inside, &bar, &screen) && inside.right - inside.left > 2 &&
           inside.bottom - inside.top > 2;
  };
  if (shown()) return;
  const RECT bar = TaskbarRect();
  // Starts from the bar's middle and moves one coordinate onto the screen: a bar from (0, 766) to
  // (1024, 796) on a 768 high screen gives (512, 767).
  POINT edge{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
  switch (GetTaskbarEdge()) {
    case TaskbarEdge::kLeft:
      edge.x = 0;
      break;
    case TaskbarEdge::kTop:
      edge.y = 0;
      break;
    case TaskbarEdge::kRight:
      edge.x = GetSystemMetrics(SM_CXSCREEN) - 1;
      break;
    case TaskbarEdge::kBottom:
      edge.y = GetSystemMetrics(SM_CYSCREEN) - 1;
      break;
  }
  SetCursorPos(edge.x, edge.y);
  // The unsigned difference stays right when the tick count wraps around to zero.
  const DWORD start = GetTickCount();
  while (!shown() && GetTickCount() - start < kAutoHideWaitMs) Sleep(0);
}

// True means the icon's button was found, yet `rect` is empty if that button is hidden. False can
// come with a filled `rect`, the estimate, so callers need to look at both.
bool GetTrayIconRect(HWND window, UINT id, RECT& rect, bool no_fallback) {
  rect = RECT{};
  bool found = false;
  if (IsWinNT()) {
    HWND notify = FindTrayNotifyWindow();
    HWND toolbar =
        notify == nullptr ? nullptr : FindWindowExW(notify, nullptr, L"ToolbarWindow32", nullptr);
    if (toolbar != nullptr) found = FindToolbarButton(toolbar, window, id, rect);
  }
  if (found || no_fallback || !IsWinXP(true)) return found;
  HWND notify = FindTrayNotifyWindow();
  if (notify == nullptr) return false;
  RECT area{};
  GetWindowRect(notify, &area);
  const TaskbarEdge edge = GetTaskbarEdge();
  // The estimate is a 16 x 16 square at the area's start, centred across the bar: an area from
  // (900, 740) to (1024, 768) gives (901, 746) to (917, 762).
  if (edge == TaskbarEdge::kTop || edge == TaskbarEdge::kBottom) {
    rect.left = area.left + 1;
    rect.top = area.top + (area.bottom - area.top - 16) / 2;
  } else {
    rect.left = area.left + (area.right - area.left - 16) / 2;
    rect.top = area.top + 2;
  }
  rect.right = rect.left + 16;
  rect.bottom = rect.top + 16;
  return false;
}

bool IsPointInTray(POINT point) {
  // Climbs from the window under the point, since that may be a toolbar or another child inside
  // the notification area; running out of parents means the point is elsewhere.
  for (HWND window = WindowFromPoint(point); window != nullptr; window = GetParent(window)) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, L"TrayNotifyWnd") == 0) return true;
  }
  return false;
}

}  // namespace platform
