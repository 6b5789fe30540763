#include "setup/native/actions/native_action_table.h"

#include "setup/native/native_inverses.h"

namespace qex {

void AddNativeActions(NativeActionTable& table) { AddEngineInverses(table); }

}  // namespace qex
