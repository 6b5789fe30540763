/*
 * Manages users, local groups and SIDs through system functions that are mostly fetched by name
 * from libraries_. Text goes in through ToWide and comes back through ToAnsi, while SIDs travel as
 * text and are converted by libraries_.sids(). Methods returning a number give 0 for success and a
 * system error code otherwise; the finding methods give an empty result instead. The system
 * structures only borrow pointers, so the wide texts behind them are locals that outlive the call.
 */
#include "platform/win32/win32_accounts.h"

#include <lm.h>
#include <windows.h>

#include <vector>

#include "platform/win32/handle.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

using NetUserAddFunction = NET_API_STATUS(WINAPI*)(LPCWSTR, DWORD, LPBYTE, LPDWORD);
using NetUserGetInfoFunction = NET_API_STATUS(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, LPBYTE*);
using NetApiBufferFreeFunction = NET_API_STATUS(WINAPI*)(LPVOID);
using NetNamedCallFunction = NET_API_STATUS(WINAPI*)(LPCWSTR, LPCWSTR);
using NetLocalGroupAddFunction = NET_API_STATUS(WINAPI*)(LPCWSTR, DWORD, LPBYTE, LPDWORD);
using NetLocalGroupAddMembersFunction = NET_API_STATUS(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, LPBYTE,
                                                                DWORD);
using LookupAccountNameWFunction = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, PSID, LPDWORD, LPWSTR, LPDWORD,
                                                 PSID_NAME_USE);
using LookupAccountSidWFunction = BOOL(WINAPI*)(LPCWSTR, PSID, LPWSTR, LPDWORD, LPWSTR, LPDWORD,
                                                PSID_NAME_USE);

// A wide text that may hold a password: overwritten before its memory is given back.
class WipedWide {
 public:
  explicit WipedWide(const std::string& text) : text_(ToWide(text)) {}
  // A copy would be a second buffer holding the same password.
  WipedWide(const WipedWide&) = delete;
  WipedWide& operator=(const WipedWide&) = delete;
  // SecureZeroMemory is used because a plain fill of memory about to be freed may be optimized
  // away. The size is in bytes: 8 characters take 16.
  ~WipedWide() { SecureZeroMemory(text_.data(), text_.size() * sizeof(wchar_t)); }
  LPWSTR data() { return text_.data(); }

 private:
  std::wstring text_;
};

// The server argument: nullptr for this computer.
LPCWSTR ServerArgument(const std::wstring& server) {
  // The returned pointer belongs to the argument, which is why callers keep the wide server name
  // in a local until the system call returns.
  return server.empty() ? nullptr : server.c_str();
}

// Text fields of a system record can be null; they become empty here before ToAnsi is reached.
std::string TextOf(LPCWSTR text) { return text == nullptr ? std::string() : ToAnsi(text); }

}  // namespace

uint32_t Win32Accounts::AddUser(const std::string& server, const UserAccount& user,
                                const std::string& password) {
  auto add = libraries_.Net<NetUserAddFunction>("NetUserAdd");
  const std::wstring wide_server = ToWide(server);
  std::wstring name = ToWide(user.name);
  std::wstring comment = ToWide(user.comment);
  std::wstring full_name = ToWide(user.full_name);
  WipedWide wide_password(password);
  // Zeroed first, so the fields not set below are passed as null or 0. The text fields take
  // writable pointers, hence the non-const wide strings.
  USER_INFO_2 record{};
  record.usri2_name = name.data();
  record.usri2_password = wide_password.data();
  record.usri2_priv = user.privilege;
  record.usri2_comment = comment.data();
  record.usri2_flags = user.flags;
  record.usri2_full_name = full_name.data();
  record.usri2_acct_expires = user.account_expires;
  // Level 2 tells the system that the buffer is a USER_INFO_2, so the number and the type must
  // change together. The final null means that the index of a rejected field is not asked for.
  return add(ServerArgument(wide_server), 2, reinterpret_cast<LPBYTE>(&record), nullptr);
}

// Every failure of the query gives an empty result, not just an unknown name, so the caller cannot
// tell the reasons apart.
std::optional<UserAccount> Win32Accounts::FindUser(const std::string& server,
                                                   const std::string& name) {
  auto get_info = libraries_.Net<NetUserGetInfoFunction>("NetUserGetInfo");
  // Fetched before the query, so a failure to bind it cannot leave a system buffer behind.
  auto free_buffer = libraries_.Net<NetApiBufferFreeFunction>("NetApiBufferFree");
  const std::wstring wide_server = ToWide(server);
  LPBYTE buffer = nullptr;
  if (get_info(ServerArgument(wide_server), ToWide(name).c_str(), 2, &buffer) != NERR_Success) {
    return std::nullopt;
  }
  const auto* record = reinterpret_cast<const USER_INFO_2*>(buffer);
  UserAccount user;
  // The record's texts lie in the system's buffer, so they are copied out before free_buffer
  // releases it.
  user.name = TextOf(record->usri2_name);
  user.full_name = TextOf(record->usri2_full_name);
  user.comment = TextOf(record->usri2_comment);
  user.privilege = record->usri2_priv;
  user.flags = record->usri2_flags;
  user.account_expires = record->usri2_acct_expires;
  free_buffer(buffer);
  return user;
}

uint32_t Win32Accounts::DeleteUser(const std::string& server, const std::string& name) {
  // NetUserDel and NetLocalGroupDel take the same two arguments, so both deletions share one
  // function type.
  auto remove = libraries_.Net<NetNamedCallFunction>("NetUserDel");
  const std::wstring wide_server = ToWide(server);
  return remove(ServerArgument(wide_server), ToWide(name).c_str());
}

uint32_t Win32Accounts::AddGroup(const std::string& server, const std::string& name,
                                 const std::string& comment) {
  auto add = libraries_.Net<NetLocalGroupAddFunction>("NetLocalGroupAdd");
  const std::wstring wide_server = ToWide(server);
  std::wstring wide_name = ToWide(name);
  std::wstring wide_comment = ToWide(comment);
  LOCALGROUP_INFO_1 record{wide_name.data(), wide_comment.data()};
  return add(ServerArgument(wide_server), 1, reinterpret_cast<LPBYTE>(&record), nullptr);
}

uint32_t Win32Accounts::DeleteGroup(const std::string& server, const std::string& name) {
  auto remove = libraries_.Net<NetNamedCallFunction>("NetLocalGroupDel");
  const std::wstring wide_server = ToWide(server);
  return remove(ServerArgument(wide_server), ToWide(name).c_str());
}

// The member is named by SID, so no account name has to be resolved. A text that is not a SID
// returns ERROR_INVALID_SID before the group is touched.
uint32_t Win32Accounts::AddGroupMember(const std::string& server, const std::string& group,
                                       const std::string& member_sid) {
  auto add_members = libraries_.Net<NetLocalGroupAddMembersFunction>("NetLocalGroupAddMembers");
  LocalSid sid = libraries_.sids().ToSid(member_sid, true);
  if (!sid) return ERROR_INVALID_SID;
  const std::wstring wide_server = ToWide(server);
  LOCALGROUP_MEMBERS_INFO_0 member{sid.get()};
  // Level 0 goes with the SID-only record, and the final 1 is the number of records in the buffer.
  return add_members(ServerArgument(wide_server), ToWide(group).c_str(), 0,
                     reinterpret_cast<LPBYTE>(&member), 1);
}

// Asks twice: the first call has no buffers and only reports the sizes, the second fills them. The
// output sid is assigned at the very end, so it keeps its old value on failure.
uint32_t Win32Accounts::AccountSid(const std::string& server, const std::string& account,
                                   std::string& sid) {
  auto lookup = libraries_.Advapi<LookupAccountNameWFunction>("LookupAccountNameW");
  const std::wstring wide_server = ToWide(server);
  const std::wstring wide_account = ToWide(account);
  DWORD sid_size = 0;
  DWORD domain_size = 0;
  SID_NAME_USE use{};
  lookup(ServerArgument(wide_server), wide_account.c_str(), nullptr, &sid_size, nullptr,
         &domain_size, &use);
  // The first call fails even for a known account, because it has no room; only a size still at 0
  // means that the account was not found.
  if (sid_size == 0) return GetLastError();
  std::vector<BYTE> sid_bytes(sid_size);
  // The domain is not returned to the caller, but the lookup needs room for it to succeed.
  std::wstring domain(domain_size, L'\0');
  if (!lookup(ServerArgument(wide_server), wide_account.c_str(), sid_bytes.data(), &sid_size,
              domain.data(), &domain_size, &use)) {
    return GetLastError();
  }
  std::optional<std::string> text = libraries_.sids().ToText(sid_bytes.data());
  if (!text) return GetLastError();
  sid = *text;
  return 0;
}

std::optional<std::string> Win32Accounts::AccountName(const std::string& sid_text) {
  LocalSid sid = libraries_.sids().ToSid(sid_text, false);
  if (!sid) return std::nullopt;
  auto lookup = libraries_.Advapi<LookupAccountSidWFunction>("LookupAccountSidW");
  DWORD name_size = 0;
  DWORD domain_size = 0;
  SID_NAME_USE use{};
  lookup(nullptr, sid.get(), nullptr, &name_size, nullptr, &domain_size, &use);
  if (name_size == 0) return std::nullopt;
  // The sizing call counts the terminating null and the filling call does not. For "Users"
  // name_size is 6 here and 5 afterwards, so the resize below removes the extra character.
  std::wstring name(name_size, L'\0');
  std::wstring domain(domain_size, L'\0');
  if (!lookup(nullptr, sid.get(), name.data(), &name_size, domain.data(), &domain_size, &use)) {
    return std::nullopt;
  }
  name.resize(name_size);
  // Only the account part is returned; the domain is dropped.
  return ToAnsi(name);
}

// Gives an empty text when the token cannot be opened or read, or when its SID cannot be
// converted.
std::string Win32Accounts::ProcessUserSid() {
  HANDLE token_handle = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token_handle)) return {};
  Handle token(token_handle);
  DWORD size = 0;
  // Expected to fail: with no buffer it only stores the needed size, which covers the structure
  // and the SID behind it.
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
  // User.Sid points into buffer, so the conversion must finish while buffer is alive.
  return libraries_.sids()
      .ToText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid)
      .value_or("");
}

}  // namespace platform
