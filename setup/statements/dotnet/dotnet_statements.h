#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The statements that run the .NET Framework's tools: Generate Native Images (ngen.exe), Run
// .NET Installer Class (installutil.exe), Register Assembly (regasm.exe) and Remove Assemblies
// (the global assembly cache utility). Each runs its tool at once, hidden, and waits for it.
void AddDotNetStatements(StatementCatalogue& catalogue);

}  // namespace qex
