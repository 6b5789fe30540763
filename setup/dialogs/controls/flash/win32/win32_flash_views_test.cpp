#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/win32/testing/win32_dialog_fixture.h"

namespace qex {
namespace {

constexpr char kFlashClassKey[] = "CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}";
// A stored movie whose frame is 550 x 400 pixels.
constexpr char kFlashViewMovie[] =
    "FWS\x0A\x40\x00\x00\x00\x78\x00\x05\x5F\x00\x00\x0F\xA0\x00\x0C\x00\x01\x00";
constexpr char kFlashFramePage[] = R"(object Page: TPoolTemplate
  Caption = 'Movie'
  ClientWidth = 400
  ClientHeight = 300
  object Movie: TFlashFrame
    Left = 10
    Top = 10
    Width = 300
    Height = 200
    Tag = 1
    AutoScale = False
    Loop = True
  end
end)";

// The stand-in Flash control (built beside this test) registered in the prefix under
// the Flash control's class while the object lives, its record in a fresh temporary file.
class RegisteredTestFlash {
 public:
  RegisteredTestFlash() {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string library = program;
    library = library.substr(0, library.find_last_of('\\') + 1) + "test_flash_control.dll";
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CLASSES_ROOT, (std::string(kFlashClassKey) + "\\InprocServer32").c_str(),
                    0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                   static_cast<DWORD>(library.size() + 1));
    RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>("Apartment"),
                   10);
    RegCloseKey(key);
    char folder[MAX_PATH] = {};
    char file[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "fla", 0, file);
    record_ = file;
    SetEnvironmentVariableA("QEX_TEST_FLASH_RECORD", record_.c_str());
  }
  RegisteredTestFlash(const RegisteredTestFlash&) = delete;
  RegisteredTestFlash& operator=(const RegisteredTestFlash&) = delete;
  ~RegisteredTestFlash() {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, kFlashClassKey);
    SetEnvironmentVariableA("QEX_TEST_FLASH_RECORD", nullptr);
    DeleteFileA(record_.c_str());
  }

  // What the control of the window on screen recorded so far (the window is made again when
  // it is shown, with a control of its own): the lines from the last "site" on.
  std::vector<std::string> Record() const {
    std::ifstream in(record_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (line == "site") lines.clear();
      lines.push_back(line);
    }
    return lines;
  }

 private:
  std::string record_;
};

class Win32FlashViewTest : public Win32DialogFixture {
 protected:
  void SetUp() override {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, kFlashClassKey);
    fake.file_system.folders.insert("C:\\support");
    fake.file_system.files["C:\\support\\movie.swf"] =
        std::string(kFlashViewMovie, sizeof(kFlashViewMovie) - 1);
  }
  // The control's window inside the frame's window; nullptr when there is none.
  HWND MovieWindow() {
    return FindWindowExA(Window("Movie"), nullptr, "QexTestFlashMovie", nullptr);
  }
};

TEST_F(Win32FlashViewTest, FrameHostsTheControlRegisteredForFlash) {
  RegisteredTestFlash flash;
  ShowDialog(kFlashFramePage);
  const std::vector<std::string> loaded = {"site",
                                           "active 300x200",
                                           "movie C:\\support\\movie.swf",
                                           "placed 0,0 548x398",
                                           "loop 1",
                                           "click",
                                           "play"};
  EXPECT_EQ(flash.Record(), loaded);
  const HWND movie = MovieWindow();
  ASSERT_NE(movie, nullptr);
  RECT bounds{};
  GetClientRect(movie, &bounds);
  EXPECT_EQ(bounds.right, 548);
  EXPECT_EQ(bounds.bottom, 398);

  // Unprepared, the movie stops and its control is closed.
  runtime.UnprepareDialog("0");
  std::vector<std::string> stopped = loaded;
  stopped.insert(stopped.end(), {"stop", "closed"});
  EXPECT_EQ(flash.Record(), stopped);
  EXPECT_EQ(MovieWindow(), nullptr);
}

TEST_F(Win32FlashViewTest, FrameWithoutARegisteredControlSaysItCannotPlay) {
  ShowDialog(kFlashFramePage);
  EXPECT_EQ(MovieWindow(), nullptr);
  EXPECT_EQ(WindowText(Window("Movie")), "Unable to play Flash movie");
  EXPECT_EQ(TextProperty(Control("Movie"), "Caption"), "Unable to play Flash movie");
}

}  // namespace
}  // namespace qex
