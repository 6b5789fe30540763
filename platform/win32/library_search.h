#pragma once

#include <windows.h>

#include <string>

namespace platform {

// Where the process takes its libraries from. A library loaded by name is looked for in the
// program's folder first, where anyone can leave one beside a downloaded setup; the program
// therefore loads system libraries by their full path and restricts the search before anything
// else runs.

// Restricts the search for libraries loaded by name to the system folder
// (SetDefaultDllDirectories, which older systems lack: there the current folder at least leaves
// the search). The program's first call.
void RestrictLibrarySearch();

// Loads the system library <system folder>\<name>; the libraries it needs are looked for in the
// system folder first, never in the program's folder.
HMODULE LoadSystemLibrary(const char* name);

// <the program's folder>\<name>: where the program's own libraries lie (qex.lib).
std::string ProgramFolderFile(const char* name);

// Loads a library that is no system library (a setup's plug-in, a server it registers, the
// assembly cache of a framework folder) from its full path; the libraries it needs are looked
// for beside it, then in the system folder, never in the program's folder.
HMODULE LoadLibraryFromPath(const std::string& path);

}  // namespace platform
