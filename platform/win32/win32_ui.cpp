/*
 * Serves the main thread's user-interface needs: the folder picker, the message loop, timers and
 * requests to other windows. ProcessMessages empties the queue and HandleOneMessage waits for a
 * message or a wake-up; both pass what they take to Dispatch, which offers it to the dialog keys
 * first and puts a quit request back. Timers live on a hidden service window whose WM_TIMER
 * messages arrive through the queue, so ticks run only while messages are being dispatched.
 */
#include "platform/win32/win32_ui.h"

#include <shlobj.h>
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/win32/buffer_text.h"
#include "platform/win32/com_pointer.h"
#include "platform/win32/owner_window.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
// The wide path buffers of the picker: 266,240 bytes.
constexpr size_t kPickerWideChars = 133120;

struct ItemIdListFree {
  void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using OwnedItemIdList = std::unique_ptr<ITEMIDLIST, ItemIdListFree>;

// The item list of a folder, parsed by the desktop folder; empty on failure.
OwnedItemIdList ParseFolder(HWND owner, const std::string& folder) {
  ComPointer<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(desktop.put()))) return nullptr;
  std::wstring name = ToWide(folder);
  ITEMIDLIST* list = nullptr;
  if (FAILED(desktop->ParseDisplayName(owner, nullptr, name.data(), nullptr, &list, nullptr))) {
    return nullptr;
  }
  return OwnedItemIdList(list);
}

// The short form of the picked folder's wide path, for a path the code page cannot hold.
std::optional<std::string> WideShortPath(const ITEMIDLIST* picked) {
  using GetPathFromIdListW = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPWSTR);
  auto get_path = SystemFunction<GetPathFromIdListW>("shell32.dll", "SHGetPathFromIDListW");
  if (get_path == nullptr) return std::nullopt;
  std::vector<wchar_t> path(kPickerWideChars);
  std::vector<wchar_t> short_path(kPickerWideChars);
  if (!get_path(picked, path.data())) return std::nullopt;
  DWORD length =
      GetShortPathNameW(path.data(), short_path.data(), static_cast<DWORD>(short_path.size()));
  // On success the length leaves out the terminating zero; a buffer too small gives the needed
  // size instead, which is at least short_path.size().
  if (length == 0 || length >= short_path.size()) return std::nullopt;
  return ToAnsi(BufferText(short_path.data(), length, short_path.size()));
}

// COM for the new-style picker on this thread, for as long as the picker runs.
class OleScope {
 public:
  // S_FALSE, for a thread already initialised, also counts as success and needs its own
  // OleUninitialize; a failed call must not be balanced.
  OleScope() : initialized_(SUCCEEDED(OleInitialize(nullptr))) {}
  OleScope(const OleScope&) = delete;
  OleScope& operator=(const OleScope&) = delete;
  ~OleScope() {
    if (initialized_) OleUninitialize();
  }

 private:
  bool initialized_;
};

}  // namespace

std::optional<std::string> Win32Ui::BrowseForFolder(const std::string& title,
                                                    const std::string& root, WindowHandle owner) {
  // Declared first so that it is destroyed last, after both item lists are freed.
  OleScope ole;
  HWND owner_window = reinterpret_cast<HWND>(owner);
  // A root that is empty or cannot be parsed leaves the list null, and the picker then starts at
  // the desktop.
  OwnedItemIdList root_list = root.empty() ? nullptr : ParseFolder(owner_window, root);
  char display_name[MAX_PATH + 1] = {};
  BROWSEINFOA info{};
  info.hwndOwner = owner_window;
  info.pidlRoot = root_list.get();
  info.pszDisplayName = display_name;
  info.lpszTitle = title.c_str();
  info.ulFlags = kBrowseFlags;
  OwnedItemIdList picked(SHBrowseForFolderA(&info));
  if (!picked) return std::nullopt;
  char path[MAX_PATH + 1] = {};
  SHGetPathFromIDListA(picked.get(), path);
  std::string folder(path);
  // A file name cannot contain '?', so one here marks a character the ANSI conversion could not
  // hold. If no short path is found either, the text with '?' is returned.
  if (folder.find('?') != std::string::npos) {
    if (auto short_path = WideShortPath(picked.get())) folder = *short_path;
  }
  return folder;
}

bool Win32Ui::IsKeyDown(int virtual_key) {
  // The state follows the messages this thread has taken from its queue, not the key's position at
  // this instant.
  BYTE state[256] = {};
  if (virtual_key < 0 || virtual_key > 255 || !GetKeyboardState(state)) return false;
  return (state[virtual_key] & 0x80) != 0;
}

bool Win32Ui::LockWindowUpdate(WindowHandle window) {
  return ::LockWindowUpdate(reinterpret_cast<HWND>(window)) != FALSE;
}

void Win32Ui::UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }

void Win32Ui::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    Dispatch(message);
    // Dispatch has posted the quit request again, so going on would fetch it for ever.
    if (message.message == WM_QUIT) return;
  }
}

Win32Ui::Win32Ui() : wake_event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

Win32Ui::~Win32Ui() {
  if (service_window_ != nullptr) DestroyWindow(service_window_);
}

void Win32Ui::HandleOneMessage() {
  MSG message;
  // The queue is looked at first because the wait returns only for input newer than the last look.
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    HANDLE wake = wake_event_.get();
    const DWORD count = wake_event_.valid() ? 1 : 0;
    const DWORD woken = MsgWaitForMultipleObjects(count, &wake, FALSE, INFINITE, QS_ALLINPUT);
    // With no event to wait for, count is 0 and WAIT_OBJECT_0 means that a message arrived; hence
    // the check of count.
    if (count == 1 && woken == WAIT_OBJECT_0) return;
    // The wait can also end for a message sent directly, which leaves nothing to take.
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return;
  }
  Dispatch(message);
}

void Win32Ui::SetDialogKeys(std::function<bool(WindowHandle window)> takes_dialog_keys) {
  takes_dialog_keys_ = std::move(takes_dialog_keys);
}

void Win32Ui::Dispatch(MSG& message) {
  if (message.message == WM_QUIT) {
    // The loop of the program's entry takes the quit request.
    quit_requested_ = true;
    PostQuitMessage(static_cast<int>(message.wParam));
    return;
  }
  HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  // IsDialogMessageW dispatches what it handles, so going on to DispatchMessageW would deliver the
  // message twice.
  if (root != nullptr && takes_dialog_keys_ &&
      takes_dialog_keys_(reinterpret_cast<WindowHandle>(root)) &&
      IsDialogMessageW(root, &message)) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void Win32Ui::WakeMainThread() { SetEvent(wake_event_.get()); }

void Win32Ui::StartTimer(int id, uint32_t interval_ms, std::function<void()> tick) {
  const auto key = static_cast<UINT_PTR>(id);
  // An id already running keeps its old interval and tick; StopTimer has to come first to change
  // them.
  if (timers_.contains(key)) return;
  HWND window = ServiceWindow();
  if (window == nullptr || SetTimer(window, key, interval_ms, nullptr) == 0) {
    throw std::runtime_error("The service window's timer could not be started");
  }
  timers_[key] = std::move(tick);
}

void Win32Ui::StopTimer(int id) {
  const auto key = static_cast<UINT_PTR>(id);
  // With the entry gone, a WM_TIMER still in the queue finds no tick and is ignored.
  if (timers_.erase(key) == 0) return;
  KillTimer(service_window_, key);
}

HWND Win32Ui::ServiceWindow() {
  if (service_window_ != nullptr) return service_window_;
  service_window_ = CreateOwnerWindow(L"TImageListPool", &Win32Ui::ServiceWindowProc, this, true);
  return service_window_;
}

LRESULT CALLBACK Win32Ui::ServiceWindowProc(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  if (message == WM_TIMER) {
    auto* self = reinterpret_cast<Win32Ui*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
      auto found = self->timers_.find(wparam);
      if (found != self->timers_.end()) {
        // The tick may stop or restart its own timer: run a copy.
        std::function<void()> tick = found->second;
        tick();
      }
    }
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

std::vector<TopLevelWindow> Win32Ui::TopLevelWindows() {
  std::vector<TopLevelWindow> windows;
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    // Zeroed, so a window without text gives an empty string; longer text is cut at 255 bytes.
    char class_name[256] = {};
    char title[256] = {};
    GetClassNameA(window, class_name, sizeof class_name);
    GetWindowTextA(window, title, sizeof title);
    windows.push_back({reinterpret_cast<WindowHandle>(window), class_name, title});
  }
  return windows;
}

void Win32Ui::PostCloseRequest(WindowHandle window) {
  HWND handle = reinterpret_cast<HWND>(window);
  // Ends a menu or mouse capture in the target first, before WM_CLOSE arrives. Posting keeps the
  // order and does not wait for the target.
  PostMessageA(handle, WM_CANCELMODE, 0, 0);
  PostMessageA(handle, WM_CLOSE, 0, 0);
}

bool Win32Ui::BroadcastSettingChange(const std::string& setting, uint32_t timeout_ms) {
  // The setting's name is a pointer: only a synchronous send carries it to other processes.
  DWORD_PTR result = 0;
  // The time-out applies to each window in turn, so a broadcast can take several times timeout_ms.
  return SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                             reinterpret_cast<LPARAM>(setting.c_str()), SMTO_ABORTIFHUNG,
                             timeout_ms, &result) != 0;
}

}  // namespace platform
