#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The command lines of the framework tools that the .NET statements run. Every assembly path
// stands in double quotes (quotes the script put around it are not doubled), so a path with
// blanks reaches the tool whole.

// The assembly path in one pair of double quotes.
std::string QuotedAssembly(const std::string& assembly);

// ngen.exe: "install" or "uninstall", a blank and the quoted assembly.
std::string NativeImagesParameters(const std::string& assembly, bool install);
// installutil.exe: a blank and the quoted assembly, or "/u", a blank and the quoted assembly.
std::string InstallerClassParameters(const std::string& assembly, bool install);
// regasm.exe: "/tlb" or "/tlb /unregister", " /codebase" when asked, a blank, the quoted
// assembly and " /silent".
std::string RegisterAssemblyParameters(const std::string& assembly, bool register_it,
                                       bool code_base);

// The assembly file of an assembly display name ("Name, Version=..., Culture=...,
// PublicKeyToken=...") in the global assembly cache below the Windows folder: the first of the
// GAC_MSIL, GAC_32, GAC_64 and GAC folders that holds it. A text with a folder part is a file
// and is given back as it is, as is a display name that no cache folder holds.
std::string ResolveAssemblyDisplayName(const platform::Platform& seams,
                                       const std::string& assembly);

}  // namespace qex
