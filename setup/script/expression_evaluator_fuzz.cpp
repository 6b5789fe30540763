// Fuzz target: the expression evaluator. Any text gives "TRUE", "FALSE" or "ERROR".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/script/expression_evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string result = qex::EvaluateExpression(input);
  if (result != "TRUE" && result != "FALSE" && result != "ERROR") __builtin_trap();
  qex::ValidateExpression(input);
  return 0;
}
