#include "setup/statements/dotnet/dotnet_statements.h"

namespace qex {

void AddDotNetStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kDotNet;
  catalogue.DeclarePending("Generate Native Images", kFamily);
  catalogue.DeclarePending("Run .NET Installer Class", kFamily);
  catalogue.DeclarePending("Register Assembly", kFamily);
  catalogue.DeclarePending("Remove Assemblies", kFamily);
}

}  // namespace qex
