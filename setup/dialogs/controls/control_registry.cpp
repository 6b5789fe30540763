/*
 * Maps the class names found in dialog files to the shared control class objects that serve them.
 * The table is built once, on first use: its constructor hands itself to each family's declare
 * function, and these call back into Declare. Lookups then scan the finished entries, so no setup
 * call is needed before the first one.
 */
#include "setup/dialogs/controls/control_registry.h"

#include <vector>

#include "setup/dialogs/controls/aero/aero_controls.h"
#include "setup/dialogs/controls/buttons/button_controls.h"
#include "setup/dialogs/controls/containers/container_controls.h"
#include "setup/dialogs/controls/edits/edit_controls.h"
#include "setup/dialogs/controls/files/file_controls.h"
#include "setup/dialogs/controls/flash/flash_controls.h"
#include "setup/dialogs/controls/html/html_controls.h"
#include "setup/dialogs/controls/labels/label_controls.h"
#include "setup/dialogs/controls/lists/list_controls.h"
#include "setup/dialogs/controls/pictures/picture_controls.h"
#include "setup/dialogs/controls/progress/progress_controls.h"
#include "setup/dialogs/controls/shell/shell_controls.h"
#include "setup/dialogs/controls/trees/tree_controls.h"
#include "setup/text/text.h"

namespace qex {
namespace {

class RegistryTable : public ControlClassTable {
 public:
  // The override of Declare is already in force while this body runs, and entries is already
  // constructed. The order of these calls is the order ControlClasses gives.
  RegistryTable() {
    DeclareLabelControls(*this);
    DeclareButtonControls(*this);
    DeclareEditControls(*this);
    DeclareListControls(*this);
    DeclareFileControls(*this);
    DeclareShellControls(*this);
    DeclareTreeControls(*this);
    DeclareProgressControls(*this);
    DeclarePictureControls(*this);
    DeclareContainerControls(*this);
    DeclareHtmlControls(*this);
    DeclareFlashControls(*this);
    DeclareAeroControls(*this);
  }
  void Declare(const char* name, const ControlClass& control_class) override {
    // Name and class are kept by pointer, so both must live as long as the table.
    entries.push_back({name, &control_class});
  }

  std::vector<ControlClassEntry> entries;
};

const RegistryTable& Registry() {
  static const RegistryTable table;
  return table;
}

}  // namespace

const ControlClass* FindControlClass(std::string_view class_name) {
  for (const ControlClassEntry& entry : Registry().entries) {
    // The first match wins, so a second entry of the same name would never be found here.
    if (SameTextAscii(entry.name, class_name)) return entry.control_class;
  }
  return nullptr;
}

const ControlClass& ControlClassOf(std::string_view class_name) {
  // The base class's empty defaults serve every unknown name, so callers need no null check.
  static const ControlClass kNoControlClass{};
  const ControlClass* found = FindControlClass(class_name);
  return found != nullptr ? *found : kNoControlClass;
}

std::span<const ControlClassEntry> ControlClasses() { return Registry().entries; }

}  // namespace qex
