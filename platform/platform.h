/*
 * Bundles one pointer per system interface, so code that holds this struct reaches the operating
 * system through virtual calls and the implementation behind them can be swapped. Each pointer
 * starts null and nothing here fills or checks it, so it must be set before the first call through
 * it. Copying the struct copies addresses only: the copies share the same implementations, which
 * must outlive them all.
 */
#pragma once

#include "platform/access_control.h"
#include "platform/accounts.h"
#include "platform/archive_library.h"
#include "platform/assembly_cache.h"
#include "platform/clock.h"
#include "platform/com_servers.h"
#include "platform/data_protection.h"
#include "platform/file_system.h"
#include "platform/games_explorer.h"
#include "platform/hidden_windows.h"
#include "platform/http_client.h"
#include "platform/iis_admin.h"
#include "platform/installer.h"
#include "platform/installer_database.h"
#include "platform/library_exports.h"
#include "platform/locale.h"
#include "platform/message_boxes.h"
#include "platform/module_loader.h"
#include "platform/odbc.h"
#include "platform/plugin_libraries.h"
#include "platform/processes.h"
#include "platform/program_launcher.h"
#include "platform/program_resources.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "platform/shell_folders.h"
#include "platform/shell_links.h"
#include "platform/shell_namespace.h"
#include "platform/shell_pins.h"
#include "platform/startup_system.h"
#include "platform/system_info.h"
#include "platform/system_restore.h"
#include "platform/task_scheduler.h"
#include "platform/taskbar.h"
#include "platform/tray_icon.h"
#include "platform/ui.h"
#include "platform/url_monikers.h"
#include "platform/virtual_machine_probe.h"

namespace platform {

// The seams handed to the core through its run context. The pointers are not owned: a
// Win32Platform (the product) or a FakePlatform (tests) owns the implementations.
struct Platform {
  FileSystem* file_system = nullptr;
  Locale* locale = nullptr;
  Clock* clock = nullptr;
  VirtualMachineProbe* virtual_machine_probe = nullptr;
  // Failures come back as error codes, so a key obtained here may be used only after a 0 result.
  Registry* registry = nullptr;
  AssemblyCache* assembly_cache = nullptr;
  ShellFolders* shell_folders = nullptr;
  SystemInfo* system_info = nullptr;
  Processes* processes = nullptr;
  // A 0 from Start does not prove the service runs: Query may still report 2 (start pending)
  // before 4 (running).
  Services* services = nullptr;
  Ui* ui = nullptr;
  Taskbar* taskbar = nullptr;
  Installer* installer = nullptr;
  StartupSystem* startup_system = nullptr;
  ArchiveLibrary* archive_library = nullptr;
  MessageBoxes* message_boxes = nullptr;
  // A handle from Load stays with the caller until Free; test it for 0 before calling a procedure.
  ModuleLoader* module_loader = nullptr;
  PluginLibraries* plugin_libraries = nullptr;
  // Results share one int32_t with exit codes, so a program that itself exits with 259 looks like
  // one still running.
  ProgramLauncher* program_launcher = nullptr;
  SystemRestore* system_restore = nullptr;
  ComServers* com_servers = nullptr;
  TrayIcon* tray_icon = nullptr;
  ShellLinks* shell_links = nullptr;
  Odbc* odbc = nullptr;
  UrlMonikers* url_monikers = nullptr;
  HttpClient* http_client = nullptr;
  HiddenWindows* hidden_windows = nullptr;
  InstallerDatabases* installer_databases = nullptr;
  DataProtection* data_protection = nullptr;
  ProgramResources* program_resources = nullptr;
  IisAdmin* iis_admin = nullptr;
  LibraryExports* library_exports = nullptr;
  Accounts* accounts = nullptr;
  AccessControl* access_control = nullptr;
  // Release an ItemVerbs object on the thread that obtained it, since COM initialization is per
  // thread.
  ShellPins* shell_pins = nullptr;
  TaskScheduler* task_scheduler = nullptr;
  GamesExplorer* games_explorer = nullptr;
  ShellNamespace* shell_namespace = nullptr;
};

}  // namespace platform
