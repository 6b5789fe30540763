#pragma once

#include <atomic>
#include <cstddef>
#include <span>

namespace platform {
class Locale;
class MessageBoxes;
class ShellFolders;
class WideFiles;
}  // namespace platform

namespace framework {

struct IVqAPI;

// What the machine gives the objects the framework's factories make: the user's formats (the
// datasets' text forms), the shell's folders and the wide-character files and volumes (the
// add-on's units), and the add-on's work buffer.
struct FrameworkServices {
  platform::Locale* locale = nullptr;
  platform::ShellFolders* shell_folders = nullptr;
  platform::WideFiles* files = nullptr;
  std::span<std::byte> work_buffer;
};

// What the framework's code reaches without being handed it: the API object (the counted
// reference VqAPI, nil before it is made and after it is released), the message boxes the
// framework shows and the machine's services. ScopedVqAPI sets the first two for the life of
// the program, ScopedFrameworkServices the services. ModuleFailures counts the failures that
// the module libraries reported through the program's export (vq_host_export.h), from whichever
// thread their work runs on.
struct FrameworkContext {
  IVqAPI* VqAPI = nullptr;
  platform::MessageBoxes* message_boxes = nullptr;
  FrameworkServices services;
  std::atomic<int> ModuleFailures = 0;
};

FrameworkContext& Framework();

inline IVqAPI* VqAPI() { return Framework().VqAPI; }

// Gives the framework the machine's services for its life and takes them back after.
class ScopedFrameworkServices {
 public:
  explicit ScopedFrameworkServices(const FrameworkServices& services) {
    Framework().services = services;
  }
  ScopedFrameworkServices(const ScopedFrameworkServices&) = delete;
  ScopedFrameworkServices& operator=(const ScopedFrameworkServices&) = delete;
  ~ScopedFrameworkServices() { Framework().services = {}; }
};

}  // namespace framework
