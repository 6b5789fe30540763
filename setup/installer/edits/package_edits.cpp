/*
 * Defines functions that take the run context or a name and end in an ENotSupportedException,
 * thrown by one shared helper with the function's name in its text.
 */
#include "setup/installer/edits/package_edits.h"

#include "setup/text/exceptions.h"

namespace qex {
namespace {

// NotBuilt("SetMsiWordCount") throws "SetMsiWordCount is not in this build". The [[noreturn]] mark
// tells the compiler that control does not come back, so a caller with a result type, such as the
// bool IsMsiPropertyName, needs no return statement.
[[noreturn]] void NotBuilt(const char* name) {
  throw ENotSupportedException(std::string(name) + " is not in this build");
}

}  // namespace

void WriteMsiProperties(RunContext&, const std::string&) { NotBuilt("WriteMsiProperties"); }
void RegenerateComponentIds(RunContext&, const std::string&) { NotBuilt("RegenerateComponentIds"); }
void UpdateMsiShortcuts(RunContext&, const std::string&, const std::vector<std::string>&) {
  NotBuilt("UpdateMsiShortcuts");
}
void UpdateMsiProgIds(RunContext&, const std::string&, const std::vector<std::string>&) {
  NotBuilt("UpdateMsiProgIds");
}
void SetMsiWordCount(RunContext&, const std::string&) { NotBuilt("SetMsiWordCount"); }
void SetComponentBitness(RunContext&, const std::string&, const std::string&) {
  NotBuilt("SetComponentBitness");
}
void CleanTempPackages(RunContext&, const std::string&) { NotBuilt("CleanTempPackages"); }
void UpdateProductSourceList(RunContext&, const std::string&, const std::string&,
                             const std::string&, const std::string&) {
  NotBuilt("UpdateProductSourceList");
}
bool IsMsiPropertyName(std::string_view) { NotBuilt("IsMsiPropertyName"); }

}  // namespace qex
