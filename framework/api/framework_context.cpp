/*
 * Holds one context, made on the first call to Framework.
 */
#include "framework/api/framework_context.h"

namespace framework {

FrameworkContext& Framework() {
  static FrameworkContext context;
  return context;
}

}  // namespace framework
