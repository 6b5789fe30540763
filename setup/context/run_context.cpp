/*
 * Builds the run's state and gives its log three platform seams.
 */
#include "setup/context/run_context.h"

namespace qex {

RunContext::RunContext(platform::Platform seams)
    : seams(seams), Log(seams.file_system, seams.locale, seams.system_info) {}
RunContext::~RunContext() = default;

}  // namespace qex
