/*
 * Adds and deletes network shares through the access control seam. Neither function returns a
 * result, so the debug log is the only trace of a failure.
 */
#include "setup/integration/access_control/shares.h"

#include "setup/integration/accounts/local_accounts.h"

namespace qex {

void CreateShare(platform::AccessControl& access_control, DebugLog& log,
                 const std::string& computer, const platform::ShareDefinition& share) {
  const uint32_t status = access_control.AddShare(computer, share);
  if (status != 0) {
    log.Write("Create Share: the folder " + share.path + " was not shared as " + share.name +
              " on " + ComputerText(computer) + " (status " + std::to_string(status) + ")");
  }
}

void DeleteShare(platform::AccessControl& access_control, DebugLog& log,
                 const std::string& computer, const std::string& name) {
  uint32_t status = access_control.FindShare(computer, name);
  // Names the operation that status belongs to: a failed lookup logs "was not found" and skips the
  // deletion, a failed deletion logs "was not deleted".
  const char* step = "found";
  if (status == 0) {
    status = access_control.DeleteShare(computer, name);
    step = "deleted";
  }
  if (status != 0) {
    log.Write("Delete Share: the share " + name + " on " + ComputerText(computer) + " was not " +
              step + " (status " + std::to_string(status) + ")");
  }
}

}  // namespace qex
