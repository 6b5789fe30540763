/*
 * Provides the shared test base for pinning: a fake Windows 7 with shell resources, known user
 * folders and a run context that logs to a fake file. The constructor sets up the system before a
 * test body runs; a test then adds shortcuts or further language modules, changes the fake through
 * its members and reads the log back. The path and caption constants let tests name the same
 * places and texts as the fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/context/run_context.h"

namespace qex::pinning_testing {

inline constexpr char kLogFile[] = "C:\\logs\\setup.log";
inline constexpr char kSystem[] = "C:\\WINDOWS\\system32";
inline constexpr char kLinks[] = "C:\\Users\\u\\Start Menu\\Demo";
// Ends with a backslash, as the two pinned folders below do, so a file name can be appended
// directly. The system, links and application shortcut folders need a separator first.
inline constexpr char kQuickLaunch[] =
    "C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\";
inline constexpr char kPinnedTaskbar[] =
    "C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\User "
    "Pinned\\TaskBar\\";
inline constexpr char kPinnedStartMenu[] =
    "C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\User "
    "Pinned\\StartMenu\\";
inline constexpr char kAppShortcuts[] =
    "C:\\Users\\u\\AppData\\Local\\Microsoft\\Windows\\Immersive Application Shortcuts";

// The captions an English shell shows on a shortcut, "&" included, as its resources hold them.
inline constexpr char kPinTaskbar[] = "Pin to Tas&kbar";
inline constexpr char kUnpinTaskbar[] = "Unpin from Tas&kbar";
inline constexpr char kPinStart[] = "Pin to Start Men&u";
inline constexpr char kUnpinStart[] = "Unpin from Start Men&u";

// Windows 7 with English and German shell resources, a user whose shell folders are known, a
// debug log (ANSI lines) and shortcut files whose shell items show every pin verb.
class PinningTest : public ::testing::Test {
 protected:
  PinningTest() {
    fake.system_info.windows_nt = false;
    ctx.Log.SetPath(kLogFile);
    fake.system_info.version = {6, 1};
    fake.system_info.system_folder = kSystem;
    fake.file_system.folders.insert(kSystem);
    AddResources(std::string(kSystem) + "\\en-US\\shell32.dll.mui", kPinTaskbar, kUnpinTaskbar,
                 kPinStart, kUnpinStart);
    AddResources(std::string(kSystem) + "\\de-DE\\shell32.dll.mui", "An Tas&kleiste anheften",
                 "Von Tas&kleiste l\xF6sen", "An Startmen&\xFC anheften",
                 "Vom Startmen&\xFC l\xF6sen");
    // The main module carries Start menu texts but empty taskbar ones, as a system before 6.0 has
    // no taskbar verbs.
    AddResources(std::string(kSystem) + "\\shell32.dll", "", "", kPinStart, kUnpinStart);
    fake.registry.PutString(platform::RootKey::kCurrentUser,
                            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                            "AppData", "C:\\Users\\u\\AppData\\Roaming");
    fake.shell_folders.folders[28] = "C:\\Users\\u\\AppData\\Local";
    fake.file_system.folders.insert(kLinks);
  }

  // Registers a module with its four verb texts under the string ids the lookup asks for. A second
  // call for the same module replaces its texts; an empty text stands for a verb the module does
  // not offer.
  void AddResources(const std::string& module, const std::string& pin_taskbar,
                    const std::string& unpin_taskbar, const std::string& pin_start,
                    const std::string& unpin_start) {
    // The module's folder must exist too: for "en-US\shell32.dll.mui" this adds the path up to
    // "en-US".
    fake.file_system.folders.insert(module.substr(0, module.find_last_of('\\')));
    fake.file_system.WriteFile(module, "resources");
    shell.strings[{module, 5386}] = pin_taskbar;
    shell.strings[{module, 5387}] = unpin_taskbar;
    shell.strings[{module, 5381}] = pin_start;
    shell.strings[{module, 5382}] = unpin_start;
  }

  // A shortcut file of the Start-menu folder; its path.
  std::string AddShortcut(const std::string& name,
                          std::vector<std::string> verbs = {"&Open", kPinTaskbar, kUnpinTaskbar,
                                                            kPinStart, kUnpinStart}) {
    const std::string path = std::string(kLinks) + "\\" + name;
    fake.file_system.WriteFile(path, "link " + name);
    // The captions belong to this one path, so a test can pass a shorter list to make a shortcut
    // whose menu lacks a verb.
    shell.verbs[path] = std::move(verbs);
    return path;
  }

  std::string Log() { return fake.file_system.files[kLogFile]; }

  // Must stay the first member: the reference and the run context below are initialised from it,
  // in order of declaration.
  platform::FakePlatform fake;
  platform::FakeShellPins& shell = fake.shell_pins;
  RunContext ctx{fake.Seams()};
};

}  // namespace qex::pinning_testing
