#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The registry entries through which Windows Media Center lists an application in its start
// menu, under HKEY_LOCAL_MACHINE in the package's registry view.
inline constexpr char kMediaCenterApplications[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Media Center\\Extensibility\\Applications\\";
inline constexpr char kMediaCenterStartMenu[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Media Center\\Extensibility\\Categories\\"
    "Start Menu\\";
// The start-menu entry's "TimeStamp", the same for every entry.
inline constexpr uint32_t kMediaCenterTimeStamp = 141509460;

struct MediaCenterEntry {
  std::string AppId;
  std::string Title;
  std::string Run;
  // Each written only when not empty.
  std::string Context;
  std::string ImageUrl;
};

// Writes the application key and the start-menu entry. A key that cannot be opened or a value
// that cannot be written ends the work; the failure goes to the debug log.
void CreateMediaCenterEntry(RunContext& ctx, const MediaCenterEntry& entry);
// Removes the start-menu entry, then the application key, each when it exists and has no
// subkeys; failures go to the debug log.
void DeleteMediaCenterEntry(RunContext& ctx, const std::string& app_id);

}  // namespace qex
