#include "setup/engine/pending_statements.h"

namespace qex {
namespace {

struct Pending {
  const char* name;
  StatementFamily family;
  StatementCheck check;
};

using F = StatementFamily;
using R = ValidationRule;

const Pending kPending[] = {
    {"Localization Variable", F::kVariables, ResultRequired(1)},
    {"Mathematics", F::kVariables, Check(R::kMathematics)},
    {"Parse String", F::kVariables, Check(R::kParseString)},
    {"Replace String", F::kVariables, Check(R::kChangesVariable)},
    {"Convert Case", F::kVariables, Check(R::kChangesVariable)},
    {"Get Temporary File", F::kVariables, ResultRequired(1)},
    {"Get Environment", F::kVariables, ResultRequired(2)},
    {"Convert Path", F::kFiles, Check(R::kChangesVariable)},
    {"Extract Path", F::kFiles, Check(R::kChangesVariable)},
    {"Does File/Folder Exist", F::kFiles, ResultRequired(1)},
    {"Check Disk Space", F::kFiles, ResultRequired(1)},
    {"Get Folder Location", F::kFiles, ResultRequired(1)},
    {"Read from Text File", F::kFiles, Check(R::kReadFromTextFile)},
    {"Write to Text File", F::kFiles, {}},
    {"Get INI File Settings", F::kFiles, ResultRequired(1)},
    {"Edit XML File", F::kXml, {}},
    {"Get XML File Settings", F::kXml, ResultRequired(1)},
    {"Define Component", F::kComponents, {}},
    {"Delete Component", F::kComponents, {}},
    {"Get Component Space", F::kComponents, ResultRequired(2)},
    {"Get Component State", F::kComponents, ResultRequired(2)},
    {"Set Component State", F::kComponents, {}},
    {"Set Component Space", F::kComponents, {}},
    {"Set Component Choice", F::kComponents, {}},
    {"Set Component Visibility", F::kComponents, {}},
    {"Save Feature Selections", F::kComponents, {}},
    {"Load Feature Selections", F::kComponents, {}},
    {"MessageBox", F::kDialogs, ResultOptional(5)},
    {"MessageBalloon", F::kDialogs, {}},
    {"System Tray", F::kDialogs, {}},
    {"Web Media Block", F::kDialogs, Check(R::kWebMediaBlock)},
    {"Install Files", F::kInstall, Check(R::kInstallFiles)},
    {"Install Assembly", F::kInstall, {}},
    {"Install ODBC Driver", F::kInstall, {}},
    {"Install Service", F::kInstall, {}},
    {"Write Registry", F::kInstall, {}},
    {"Delete Registry", F::kInstall, {}},
    {"Create File Type", F::kInstall, {}},
    {"Advertised File Type", F::kInstall, {}},
    {"Create Shortcut", F::kInstall, {}},
    {"Advertised Shortcut", F::kInstall, {}},
    {"Create Folder", F::kInstall, {}},
    {"Copy/Move Local Files", F::kInstall, {}},
    {"Delete Files", F::kInstall, Check(R::kDeleteFiles)},
    {"Edit INI File", F::kInstall, {}},
    {"Control Service", F::kInstall, {}},
    {"Set Environment", F::kInstall, {}},
    {"Create ODBC DSN", F::kInstall, {}},
    {"Apply Changes", F::kInstall, ResultOptional(2)},
    {"Apply Patch", F::kInstall, ResultOptional(1)},
    {"Transform Instance", F::kInstall, {}},
    {"Is MSI Setup Installed", F::kInstall, ResultRequired(2)},
    {"Set 64 Bit Mode", F::kInstall, {}},
    {"Generate Native Images", F::kDotNet, {}},
    {"Run .NET Installer Class", F::kDotNet, {}},
    {"Register Assembly", F::kDotNet, {}},
    {"Remove Assemblies", F::kDotNet, {}},
    {"Run Program", F::kPrograms, ResultOptional(4)},
    {"Run Program As", F::kPrograms, ResultOptional(8)},
    {"Run Light Mode Setup", F::kPrograms, ResultOptional(2)},
    {"Extract 7Zip Archive", F::kPrograms, ResultOptional(3)},
    {"Find All Files", F::kPrograms, ResultRequired(4)},
    {"Delete Files Recursive", F::kPrograms, {}},
    {"Check Process", F::kSystem, ResultRequired(2)},
    {"Terminate Process", F::kSystem, ResultOptional(2)},
    {"Terminate Program", F::kSystem, {}},
    {"Check Service", F::kSystem, ResultRequired(3)},
    {"System Restore", F::kSystem, Check(R::kSystemRestore)},
    {"Register Library", F::kSystem, ResultOptional(3)},
    {"Reboot Computer", F::kSystem, {}},
    {"Reboot and Resume", F::kSystem, {}},
    {"Reboot and Login", F::kSystem, {}},
    {"Get System Settings", F::kSystem, ResultRequired(1)},
    {"Get OS or SP Level", F::kSystem, ResultRequired(1)},
    {"Get File Version", F::kSystem, ResultRequired(2)},
    {"Check File Version", F::kSystem, ResultRequired(1)},
    {"Create Group", F::kAccounts, {}},
    {"Delete Group", F::kAccounts, {}},
    {"Create User", F::kAccounts, {}},
    {"Delete User", F::kAccounts, {}},
    {"Create Share", F::kAccounts, {}},
    {"Delete Share", F::kAccounts, {}},
    {"Set Access Control", F::kAccounts, {}},
    {"Get IIS Site List", F::kIis, ResultRequired(1)},
    {"Get IIS Site Index", F::kIis, ResultRequired(2)},
    {"Get IIS Property", F::kIis, ResultRequired(1)},
    {"Set IIS Property", F::kIis, {}},
    {"Create IIS Site", F::kIis, {}},
    {"Create Virtual Folder", F::kIis, {}},
    {"Delete IIS Site", F::kIis, {}},
    {"Delete Virtual Folder", F::kIis, {}},
    {"Control IIS Site", F::kIis, {}},
    {"IIS Anonymous User", F::kIis, ResultRequired(1)},
    {"Schedule Task", F::kTasks, {}},
    {"Delete Scheduled Task", F::kTasks, {}},
    {"Create Media Center", F::kTasks, {}},
    {"Delete Media Center", F::kTasks, {}},
    {"Create Games Explorer", F::kTasks, {}},
    {"Delete Games Explorer", F::kTasks, {}},
};

}  // namespace

void AddPendingStatements(StatementCatalogue& catalogue) {
  for (const Pending& pending : kPending) {
    catalogue.DeclarePending(pending.name, pending.family, pending.check);
  }
}

}  // namespace qex
