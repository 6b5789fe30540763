/*
 * Carries out one Set Access Control statement. The handler reads the object's name and kind,
 * builds a SecuredObject from them and applies the first true action of parameter 9 (put entries),
 * 10 (empty the list) and 11 (drop the list). Putting entries turns each chosen account into a SID
 * and adds the chosen rights for it. Every change to the object is followed by its own WriteBack,
 * so one statement can write the list several times.
 */
#include <optional>
#include <string>

#include "setup/integration/access_control/secured_object.h"
#include "setup/integration/access_control/trustees.h"
#include "setup/statements/accounts/account_statement_handlers.h"
#include "setup/statements/install/install_steps.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::SecuredObjectKind;

// The object kind parameters, in the order they are tested: the last true one is the kind.
struct KindParameter {
  // Parameter number, counted from 1 for the object name.
  int index;
  SecuredObjectKind kind;
};
constexpr KindParameter kKindParameters[] = {
    {12, SecuredObjectKind::kFile},        {13, SecuredObjectKind::kShare},
    {14, SecuredObjectKind::kRegistryKey}, {15, SecuredObjectKind::kService},
    {16, SecuredObjectKind::kPrinter},
};

// The account parameters, in the order their entries are put.
struct TrusteeParameter {
  int index;
  Trustee trustee;
};
constexpr TrusteeParameter kTrusteeParameters[] = {
    {2, Trustee::kEveryone},
    {3, Trustee::kCurrentUser},
    {4, Trustee::kAuthenticatedUsers},
    {5, Trustee::kNamedAccount},
};

class AccessControlParams {
 public:
  explicit AccessControlParams(const ScriptRun& run) : params_(run) {}
  // Truth parameters are expanded as paths first.
  bool Flag(int index) const { return TextToBool(params_.Path(index)); }
  std::string ObjectName() const { return params_.LocalizedPath(1, 1); }
  std::string AccountName() const { return params_.LocalizedPath(6, 2); }

 private:
  InstallParams params_;
};

// With both rights chosen, full is put after read and takes its place for that SID, at the cost of
// two writes.
void PutEntries(platform::Accounts& accounts, DebugLog& log, const AccessControlParams& params,
                SecuredObject& object) {
  const bool read = params.Flag(7);
  const bool full = params.Flag(8);
  const std::string account = params.AccountName();
  for (const TrusteeParameter& parameter : kTrusteeParameters) {
    if (!params.Flag(parameter.index)) continue;
    const std::string sid = TrusteeSid(accounts, log, parameter.trustee, account);
    // An account without a SID is passed over; those after it still get their entries.
    if (sid.empty()) continue;
    if (read) {
      object.PutEntry(sid, false);
      object.WriteBack();
    }
    if (full) {
      object.PutEntry(sid, true);
      object.WriteBack();
    }
  }
}

// Leaves the object with an empty list, which grants nobody access.
void EmptyList(SecuredObject& object) {
  object.Ensure();
  object.WriteBack();
  object.Remove();
  object.WriteBack();
  // Without this second Ensure the object would be left with no list, open to everybody, instead
  // of an empty one.
  object.Ensure();
  object.WriteBack();
  object.Reset();
  object.WriteBack();
}

// Leaves the object without a list, which restricts nobody.
void DropList(SecuredObject& object) {
  object.Ensure();
  object.WriteBack();
  object.Remove();
  object.WriteBack();
}

}  // namespace

void StatementSetAccessControl(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const AccessControlParams params(run);
  const std::string name = params.ObjectName();
  std::optional<SecuredObjectKind> kind;
  for (const KindParameter& parameter : kKindParameters) {
    // No break here: with 12 and 16 both true, kFile is replaced by kPrinter.
    if (params.Flag(parameter.index)) kind = parameter.kind;
  }
  if (!kind) {
    ctx.Log.Write("Set Access Control: no object kind is chosen for " + name +
                  "; nothing is changed");
    return;
  }
  SecuredObject object(ctx, *kind, name);
  if (params.Flag(9)) {
    PutEntries(*ctx.seams.accounts, ctx.Log, params, object);
  } else if (params.Flag(10)) {
    EmptyList(object);
  } else if (params.Flag(11)) {
    DropList(object);
  }
}

}  // namespace qex
