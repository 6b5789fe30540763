/*
 * Turns the choice of a trustee into SID text. The fixed trustees need no lookup, and an empty
 * result tells the caller that there is no account to use.
 */
#include "setup/integration/access_control/trustees.h"

#include "setup/integration/accounts/local_accounts.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// The prefix alone is not enough: "S-1-" has four characters and is looked up as an account name,
// while "s-1-5-18" counts as a SID.
bool IsSidText(const std::string& text) {
  return text.size() > 4 && SameTextAscii(std::string_view(text).substr(0, 4), "S-1-");
}

}  // namespace

std::string TrusteeSid(platform::Accounts& accounts, DebugLog& log, Trustee trustee,
                       const std::string& account) {
  switch (trustee) {
    case Trustee::kEveryone:
      return kEveryoneSid;
    case Trustee::kAuthenticatedUsers:
      return kAuthenticatedUsersSid;
    case Trustee::kCurrentUser: {
      std::string sid = accounts.ProcessUserSid();
      if (sid.empty()) log.Write("Set Access Control: the process's user cannot be read");
      return sid;
    }
    case Trustee::kNamedAccount:
      break;
  }
  // SID text is returned without a lookup, so an unknown SID is not noticed here.
  if (IsSidText(account)) return AsciiUpperCase(account);
  std::string sid;
  if (const uint32_t status = GetAccountSid(accounts, "", account, sid); status != 0) {
    log.Write("Set Access Control: the account " + account + " was not found (status " +
              std::to_string(status) + ")");
    return {};
  }
  return sid;
}

}  // namespace qex
