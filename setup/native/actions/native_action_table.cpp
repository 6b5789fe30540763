/*
 * Fills one shared table by passing it to each group's registration function in turn. The local
 * files group assigns its entry by name, so a later group that used the same name would replace
 * it.
 */
#include "setup/native/actions/native_action_table.h"

#include "setup/native/actions/assembly_actions.h"
#include "setup/native/actions/environment_actions.h"
#include "setup/native/actions/folder_actions.h"
#include "setup/native/actions/ini_actions.h"
#include "setup/native/actions/install_files_actions.h"
#include "setup/native/actions/local_files_actions.h"
#include "setup/native/actions/registry_actions.h"
#include "setup/native/native_inverses.h"

namespace qex {

void AddNativeActions(NativeActionTable& table) {
  AddEngineInverses(table);
  AddFolderActions(table);
  AddInstallFilesActions(table);
  AddAssemblyActions(table);
  AddLocalFilesActions(table);
  AddRegistryActions(table);
  AddEnvironmentActions(table);
  AddIniActions(table);
}

}  // namespace qex
