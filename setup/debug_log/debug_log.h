#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/system_info.h"

namespace qex {

// The debug log: the file named by /l= (or LOGGED), one line per call, each ended by CR LF,
// without time stamp or prefix. Lines are UTF-16LE without byte-order mark on the NT family and
// ANSI text on Windows 9x. The run's first write creates the log's folder and starts the file
// anew; a later write creates the file when it is missing. The file is opened for each write, so
// Windows Installer may append to it in between.
// Writes never fail loudly: a line that cannot be written is lost and the next write tries again.
//
// Threads: any; every call takes the log's lock.
class DebugLog {
 public:
  // The seams are not owned and must outlive the log; they are used only while a log is named.
  DebugLog(platform::FileSystem* file_system, platform::Locale* locale,
           platform::SystemInfo* system_info);
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // Names the log's file; empty switches the log off.
  void SetPath(std::string path);
  // The log's file; empty for none.
  std::string Path() const;

  // Appends one line; does nothing without a log.
  void Write(std::string_view line);
  // Appends several lines in one write, as the installer-run header does.
  void WriteBlock(const std::vector<std::string>& lines);

 private:
  std::string LineBytes(bool windows_nt, std::string_view line) const;
  void Append(std::string_view bytes);

  platform::FileSystem* file_system_;
  platform::Locale* locale_;
  platform::SystemInfo* system_info_;
  mutable std::mutex lock_;
  std::string path_;
  bool first_write_ = true;
};

}  // namespace qex
