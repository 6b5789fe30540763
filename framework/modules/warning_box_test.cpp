// With the marker file in the folder above the program's folder, a failed look-up shows its
// warning box; the test reads and answers the box.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "framework/api/com_support.h"
#include "framework/api/startup_switches.h"
#include "framework/api/vq_api.h"
#include "framework/catalogue/catalogue.h"
#include "framework/catalogue/register_all.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_message_boxes.h"
#include "platform/win32/win32_module_loader.h"
#include "platform/win32/win32_ui.h"

namespace framework {
namespace {

std::wstring ProgramPath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// Waits for the box with the caption, keeps its text and presses its button.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(const std::wstring& caption)
      : thread_([this, caption] {
          for (int tries = 0; tries < 300 && !stop_; ++tries) {
            HWND box = FindWindowW(L"#32770", caption.c_str());
            if (box != nullptr) {
              wchar_t text[1024] = {};
              GetDlgItemTextW(box, 0xFFFF, text, 1024);
              text_ = platform::ToUtf8(text);
              PostMessageW(box, WM_COMMAND, IDOK, 0);
              return;
            }
            Sleep(100);
          }
        }) {}
  ~BoxAnswerer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // The box's text once the box was answered; empty when none came.
  std::string Text() {
    if (thread_.joinable()) thread_.join();
    return text_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::string text_;
  std::thread thread_;
};

TEST(WarningBox, AFailedLookUpIsShownWhenTheMarkerFileExists) {
  const std::wstring program = ProgramPath();
  std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
  const std::wstring marker =
      folder.substr(0, folder.find_last_of(L'\\') + 1) + L"test.interface.nil";
  HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);

  platform::Win32FileSystem file_system;
  const StartupSwitches switches = DetermineStartupSwitches(platform::ToUtf8(program), file_system);
  DeleteFileW(marker.c_str());
  ASSERT_TRUE(switches.ShowWarnings);

  platform::Win32MessageBoxes boxes;
  platform::Win32Clock clock;
  platform::Win32ModuleLoader loader;
  platform::Win32Ui ui;
  ScopedVqAPI scope(VqApiSettings{&boxes, &clock, switches.IsDevHost, switches.ShowWarnings,
                                  &loader, &ui, &catalogue::RegisterCatalogue});
  CheckResult(scope.api().RegisterAll());
  scope.api().SetAutoLoadPackages(1);
  // A row of the package that no step registers: nothing can be loaded for it.
  GUID iid = NoGUID;
  for (const auto& row : catalogue::InterfaceRegistrations()) {
    if (row.name == "INT_VQ_PANEL_POWIADOMIEN") iid = row.iid;
  }

  BoxAnswerer answerer(platform::ToWide("Ostrzeżenie w VqAPI", CP_UTF8));
  ComPtr<IUnknown> obj;
  CheckResult(scope.api().GetInterface(iid, obj.Put()));
  EXPECT_FALSE(obj);
  EXPECT_EQ(answerer.Text(), "Nie udało się pobrać interfejsu o ID: " + GuidToText(iid) +
                                 "\r\n(INT_VQ_PANEL_POWIADOMIEN)");
}

}  // namespace
}  // namespace framework
