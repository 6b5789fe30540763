#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// "Write Registry" (values of every type) and "Create File Type" (a file type's keys under
// HKEY_CLASSES_ROOT, written value by value).
void AddRegistryActions(NativeActionTable& table);

}  // namespace qex
