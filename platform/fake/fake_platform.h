/*
 * Gathers the fakes into one object that a test owns and hands to the code under test. The test
 * sets up the fakes through the public members, passes the result of Seams to the code, then reads
 * back what the fakes recorded. Seams gives out pointers to these same members, so a change made
 * on either side is seen by the other, even after the call. Some fakes are built from the shared
 * file system, which makes the order of the members matter.
 */
#pragma once

#include "platform/fake/fake_access_control.h"
#include "platform/fake/fake_accounts.h"
#include "platform/fake/fake_archive_library.h"
#include "platform/fake/fake_assembly_cache.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_com_servers.h"
#include "platform/fake/fake_data_protection.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_games_explorer.h"
#include "platform/fake/fake_hidden_windows.h"
#include "platform/fake/fake_http_client.h"
#include "platform/fake/fake_iis_admin.h"
#include "platform/fake/fake_installer.h"
#include "platform/fake/fake_installer_database.h"
#include "platform/fake/fake_library_exports.h"
#include "platform/fake/fake_locale.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/fake/fake_module_loader.h"
#include "platform/fake/fake_odbc.h"
#include "platform/fake/fake_plugin_libraries.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_program_launcher.h"
#include "platform/fake/fake_program_resources.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_services.h"
#include "platform/fake/fake_shell_folders.h"
#include "platform/fake/fake_shell_links.h"
#include "platform/fake/fake_shell_namespace.h"
#include "platform/fake/fake_shell_pins.h"
#include "platform/fake/fake_startup_system.h"
#include "platform/fake/fake_system_info.h"
#include "platform/fake/fake_system_restore.h"
#include "platform/fake/fake_task_scheduler.h"
#include "platform/fake/fake_taskbar.h"
#include "platform/fake/fake_tray_icon.h"
#include "platform/fake/fake_ui.h"
#include "platform/fake/fake_url_monikers.h"
#include "platform/fake/fake_virtual_machine_probe.h"
#include "platform/platform.h"

namespace platform {

// Every seam's in-memory implementation, for tests. Each test builds its own.
class FakePlatform {
 public:
  // Out of line: the fakes' members are built and destroyed in one object file, not in every test.
  FakePlatform();
  ~FakePlatform();

  // Must stay declared ahead of `shell_links` and `url_monikers`, which receive it in their
  // initializers: members are constructed in declaration order and destroyed in reverse.
  FakeFileSystem file_system;
  FakeLocale locale;
  FakeClock clock;
  FakeVirtualMachineProbe virtual_machine_probe;
  FakeRegistry registry;
  FakeAssemblyCache assembly_cache;
  FakeShellFolders shell_folders;
  FakeSystemInfo system_info;
  FakeProcesses processes;
  FakeServices services;
  FakeUi ui;
  FakeTaskbar taskbar;
  FakeInstaller installer;
  FakeStartupSystem startup_system;
  FakeArchiveLibrary archive_library;
  FakeMessageBoxes message_boxes;
  FakeModuleLoader module_loader;
  // Holds a mutex, which makes FakePlatform impossible to copy; with the declared destructor there
  // is no implicit move either. The addresses given out by Seams therefore stay valid for the
  // object's whole life.
  FakePluginLibraries plugin_libraries;
  FakeProgramLauncher program_launcher;
  FakeSystemRestore system_restore;
  FakeComServers com_servers;

  // A 32-bit process on 64-bit Windows: the system says so and the registry has two views.
  void SetWow64(bool wow64) {
    // Both fakes have to change together. Setting `system_info.wow64` directly would leave the
    // registry's views as they were, so the system and the registry would disagree.
    system_info.wow64 = wow64;
    registry.SetWow64Views(wow64);
  }
  FakeTrayIcon tray_icon;
  FakeShellLinks shell_links{file_system};
  FakeOdbc odbc;
  FakeUrlMonikers url_monikers{file_system};
  FakeHttpClient http_client;
  FakeHiddenWindows hidden_windows;
  FakeInstallerDatabases installer_databases;
  FakeDataProtection data_protection;
  FakeProgramResources program_resources;
  FakeIisAdmin iis_admin;
  FakeLibraryExports library_exports;
  FakeAccounts accounts;
  FakeAccessControl access_control;
  FakeShellPins shell_pins;
  FakeTaskScheduler task_scheduler;
  FakeGamesExplorer games_explorer;
  FakeShellNamespace shell_namespace;

  // The returned Platform holds plain pointers and owns nothing, so this object must outlive every
  // user of it. Calling it again gives the same pointers, not fresh fakes.
  Platform Seams() {
    // Designated initializers must follow the order in which Platform declares its fields, or the
    // code won't compile. A pointer field left out here compiles but comes out null unless
    // Platform gives it a default, so a new fake needs both a member above and an entry in this
    // list.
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
