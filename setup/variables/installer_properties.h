#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// Whether a queued property holds a secret (a password): see InstallerState.
enum class PropertySecrecy { kPlain, kSecret };

// Queues a property for the package's next installer run (the run's `Installer` group): the name
// and the value with every CR LF as "$NEWLINE$". A name queued twice stays twice; the later one is
// written last. A secret property's name is marked secret for the rest of the run.
void QueueInstallerProperty(InstallerState& installer, std::string_view name,
                            std::string_view value,
                            PropertySecrecy secrecy = PropertySecrecy::kPlain);

// The queued properties marked secret, as the transaction's command line sets them: name and
// value with its CR LF back, each name once with its last queued value.
std::vector<std::pair<std::string, std::string>> QueuedSecretProperties(
    const InstallerState& state);

}  // namespace qex
