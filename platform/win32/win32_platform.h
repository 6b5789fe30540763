/*
 * Gathers the Windows implementations of the platform interfaces in one object and hands them out
 * as a Platform of pointers. Code that takes a Platform works through those interfaces and need
 * not name a Win32 class. A new interface needs three entries here: its include, a member, and a
 * line in Seams; without the last, the code can still compile, but the pointer keeps its default
 * value.
 */
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_access_control.h"
#include "platform/win32/win32_accounts.h"
#include "platform/win32/win32_archive_library.h"
#include "platform/win32/win32_assembly_cache.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_com_servers.h"
#include "platform/win32/win32_data_protection.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_games_explorer.h"
#include "platform/win32/win32_hidden_windows.h"
#include "platform/win32/win32_http_client.h"
#include "platform/win32/win32_iis_admin.h"
#include "platform/win32/win32_installer.h"
#include "platform/win32/win32_installer_database.h"
#include "platform/win32/win32_library_exports.h"
#include "platform/win32/win32_locale.h"
#include "platform/win32/win32_message_boxes.h"
#include "platform/win32/win32_module_loader.h"
#include "platform/win32/win32_odbc.h"
#include "platform/win32/win32_plugin_libraries.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_program_launcher.h"
#include "platform/win32/win32_program_resources.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_services.h"
#include "platform/win32/win32_shell_folders.h"
#include "platform/win32/win32_shell_links.h"
#include "platform/win32/win32_shell_namespace.h"
#include "platform/win32/win32_shell_pins.h"
#include "platform/win32/win32_startup_system.h"
#include "platform/win32/win32_system_info.h"
#include "platform/win32/win32_system_restore.h"
#include "platform/win32/win32_task_scheduler.h"
#include "platform/win32/win32_taskbar.h"
#include "platform/win32/win32_tray_icon.h"
#include "platform/win32/win32_ui.h"
#include "platform/win32/win32_url_monikers.h"
#include "platform/win32/win32_virtual_machine_probe.h"

namespace platform {

// The product's seams: the real Windows implementations.
class Win32Platform {
 public:
  // The members are held by value, so this object owns them all: they are built in the order
  // declared and destroyed in reverse when it goes. None is passed a reference to another here.
  Win32FileSystem file_system;
  Win32Locale locale;
  Win32Clock clock;
  Win32VirtualMachineProbe virtual_machine_probe;
  Win32Registry registry;
  Win32AssemblyCache assembly_cache;
  Win32ShellFolders shell_folders;
  Win32SystemInfo system_info;
  Win32Processes processes;
  Win32Services services;
  Win32Ui ui;
  Win32Taskbar taskbar;
  Win32Installer installer;
  Win32StartupSystem startup_system;
  Win32ArchiveLibrary archive_library;
  // Showing a box blocks the calling thread until the user answers.
  Win32MessageBoxes message_boxes;
  // Modules loaded through this member are not freed with it; each needs its own Free call.
  Win32ModuleLoader module_loader;
  // A plug-in call runs on a thread of its own, but the caller waits for it without a time limit.
  Win32PluginLibraries plugin_libraries;
  Win32ProgramLauncher program_launcher;
  Win32SystemRestore system_restore;
  Win32ComServers com_servers;
  Win32TrayIcon tray_icon;
  Win32ShellLinks shell_links;
  // Building this member does not load odbccp32.dll; that happens when a data source is first
  // configured.
  Win32Odbc odbc;
  Win32UrlMonikers url_monikers;
  Win32HttpClient http_client;
  Win32HiddenWindows hidden_windows;
  Win32InstallerDatabases installer_databases;
  Win32DataProtection data_protection;
  Win32ProgramResources program_resources;
  Win32IisAdmin iis_admin;
  // Unlike module_loader, this one loads a library for a single call and frees it afterwards.
  Win32LibraryExports library_exports;
  Win32Accounts accounts;
  Win32AccessControl access_control;
  Win32ShellPins shell_pins;
  Win32TaskScheduler task_scheduler;
  Win32GamesExplorer games_explorer;
  Win32ShellNamespace shell_namespace;

  // The pointers lead into this object, so it must outlive every Platform obtained from it and
  // stay where it is. A copy of Win32Platform has members of its own, and a Platform taken earlier
  // still points to the first object. Calling this again builds a new struct with the same
  // addresses.
  Platform Seams() {
    // Designated initializers must follow the order in which Platform declares its fields, or the
    // code does not compile.
    return Platform{
        .file_system = &file_system,
        .locale = &locale,
        .clock = &clock,
        .virtual_machine_probe = &virtual_machine_probe,
        .registry = &registry,
        .assembly_cache = &assembly_cache,
        .shell_folders = &shell_folders,
        .system_info = &system_info,
        .processes = &processes,
        .services = &services,
        .ui = &ui,
        .taskbar = &taskbar,
        .installer = &installer,
        .startup_system = &startup_system,
        .archive_library = &archive_library,
        .message_boxes = &message_boxes,
        .module_loader = &module_loader,
        .plugin_libraries = &plugin_libraries,
        .program_launcher = &program_launcher,
        .system_restore = &system_restore,
        .com_servers = &com_servers,
        .tray_icon = &tray_icon,
        .shell_links = &shell_links,
        .odbc = &odbc,
        .url_monikers = &url_monikers,
        .http_client = &http_client,
        .hidden_windows = &hidden_windows,
        .installer_databases = &installer_databases,
        .data_protection = &data_protection,
        .program_resources = &program_resources,
        .iis_admin = &iis_admin,
        .library_exports = &library_exports,
        .accounts = &accounts,
        .access_control = &access_control,
        .shell_pins = &shell_pins,
        .task_scheduler = &task_scheduler,
        .games_explorer = &games_explorer,
        .shell_namespace = &shell_namespace,
    };
  }
};

}  // namespace platform
