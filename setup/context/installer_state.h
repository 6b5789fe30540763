#pragma once

#include <set>
#include <string>
#include <vector>

namespace qex {

// What the install statements hand to the Windows Installer path: the properties queued for the
// package and the edits of its shortcut and ProgId rows. Main thread.
struct InstallerState {
  // Properties waiting to be written into the package before its next installer run, in queue
  // order (duplicates stay): names and values, values with every CR LF as "$NEWLINE$". Writing
  // them into the package empties both lists.
  std::vector<std::string> PendingPropertyNames;
  std::vector<std::string> PendingPropertyValues;
  // Names of the properties that hold a secret (a password), marked by the statement that queued
  // them or read back protected from the saved record; a name stays marked for the run. Their
  // values reach the package only on the transaction's command line (hidden from the
  // installer's log), are masked in the debug log and kept in the saved record only protected
  // for this machine.
  std::set<std::string> SecretPropertyNames;
  // Triples property "P<header>_1", new shortcut name "<short>~1|<long>", new description.
  std::vector<std::string> ShortcutEdits;
  // Triples compiled ProgId, new ProgId, new description.
  std::vector<std::string> ProgIdEdits;
  // Transform Instance gave the run a new product instance: new product and package codes.
  bool NewInstance = false;
  // The new instance's components got new component codes in this run.
  bool ComponentsRenumbered = false;
  // The package that carries the new instance's codes (copied into the engine cache); empty
  // until the codes are written into a package.
  std::string NewInstancePackage;
};

}  // namespace qex
