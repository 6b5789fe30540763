#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// Takes the single-instance marker `marker` for this run; null while another run of the package
// holds it, or when it cannot be taken at all (the reason goes to the debug log): no two runs of
// a package ever run together. The marker of a run that just ended may still be being deleted
// (something such as a virus scanner still had it open): the system refuses it then as it
// refuses a file it may not open, so a refused marker is tried again for a short while before
// the run gives up, instead of taking the ended run for a running one.
std::unique_ptr<platform::InstanceLock> TakeInstanceLock(platform::FileSystem& fs,
                                                         platform::Clock& clock, DebugLog& log,
                                                         const std::string& marker);

}  // namespace qex
