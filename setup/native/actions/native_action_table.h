#pragma once

#include "setup/native/native_actions.h"

namespace qex {

// Fills the table with every action the native engine performs and every inverse kind it undoes.
void AddNativeActions(NativeActionTable& table);

}  // namespace qex
