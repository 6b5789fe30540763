/*
 * Checks that the registry and the class schemas of dialog files name the same classes, in both
 * directions. One test walks the schemas and looks for entries, the next walks the entries and
 * looks for schemas, so a class added on one side alone fails. The others cover derived classes
 * and unknown names.
 */
#include "setup/dialogs/controls/control_registry.h"

#include <gtest/gtest.h>

#include "setup/dialogs/forms/class_schemas.h"
#include "setup/text/text.h"

namespace qex {
namespace {

TEST(ControlRegistryTest, EveryClassOfDialogFilesReachesExactlyOneControlClass) {
  for (const ClassSchema* schema : RegisteredClasses()) {
    SCOPED_TRACE(schema->name);
    // Counting rather than looking up also catches a duplicate, which a lookup would hide behind
    // the first match.
    int entries = 0;
    for (const ControlClassEntry& entry : ControlClasses()) {
      if (SameTextAscii(entry.name, schema->name)) ++entries;
    }
    EXPECT_EQ(entries, 1);
    // The lower-cased name must reach the same object, which holds only if the lookup ignores
    // case.
    EXPECT_EQ(FindControlClass(AsciiLowerCase(schema->name)), FindControlClass(schema->name));
  }
}

TEST(ControlRegistryTest, EveryEntryIsAClassThatDialogFilesMayName) {
  for (const ControlClassEntry& entry : ControlClasses()) {
    SCOPED_TRACE(entry.name);
    EXPECT_NE(FindClassSchema(entry.name), nullptr);
    EXPECT_NE(entry.control_class, nullptr);
  }
}

TEST(ControlRegistryTest, DerivedClassesHaveClassesOfTheirOwn) {
  // A derived class binds differently from its base (its own click handler).
  for (const auto& [derived, base] :
       {std::pair{"TBitBtn", "TButton"}, std::pair{"TAeroButton", "TButton"},
        std::pair{"TAeroBackButton", "TAeroPngButton"}, std::pair{"TFlashFrame", "TPanel"}}) {
    SCOPED_TRACE(derived);
    EXPECT_NE(FindControlClass(derived), FindControlClass(base));
  }
}

TEST(ControlRegistryTest, OtherNamesGetAClassThatShowsNothing) {
  EXPECT_EQ(FindControlClass("TPoolTemplate"), nullptr);
  EXPECT_EQ(FindControlClass("TRFDesigner"), nullptr);
  EXPECT_EQ(ControlClassOf("TRFDesigner").View(), ControlView::kNone);
  // Equal addresses show that all unknown names share one fallback object.
  EXPECT_EQ(&ControlClassOf("TRFDesigner"), &ControlClassOf("TNoSuchClass"));
}

}  // namespace
}  // namespace qex
