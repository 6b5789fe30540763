#include "setup/context/run_context.h"

namespace qex {

RunContext::RunContext(platform::Platform seams) : seams(seams) {}
RunContext::~RunContext() = default;

}  // namespace qex
