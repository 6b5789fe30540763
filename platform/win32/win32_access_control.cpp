/*
 * Manages network shares and reads and writes the access lists of files, shares, registry keys,
 * services and printers. Results are Windows status codes, with 0 for success. Reading turns a
 * list into entries and writing builds a list from them: allowed and denied entries travel as mask
 * and SID text, other types as raw bytes, so they can be written back unchanged. An absent list
 * and an empty one are kept apart throughout, because Windows treats them in opposite ways.
 */
#include "platform/win32/win32_access_control.h"

#include <aclapi.h>
#include <lm.h>
#include <windows.h>

#include <cstddef>
#include <vector>

#include "platform/win32/wide_text.h"

namespace platform {
namespace {

using NetShareAddFunction = NET_API_STATUS(WINAPI*)(LPWSTR, DWORD, LPBYTE, LPDWORD);
using NetShareGetInfoFunction = NET_API_STATUS(WINAPI*)(LPWSTR, LPWSTR, DWORD, LPBYTE*);
using NetShareDelFunction = NET_API_STATUS(WINAPI*)(LPWSTR, LPWSTR, DWORD);
using ShareBufferFreeFunction = NET_API_STATUS(WINAPI*)(LPVOID);
using GetNamedSecurityInfoWFunction = DWORD(WINAPI*)(LPCWSTR, SE_OBJECT_TYPE, SECURITY_INFORMATION,
                                                     PSID*, PSID*, PACL*, PACL*,
                                                     PSECURITY_DESCRIPTOR*);
using SetNamedSecurityInfoWFunction = DWORD(WINAPI*)(LPWSTR, SE_OBJECT_TYPE, SECURITY_INFORMATION,
                                                     PSID, PSID, PACL, PACL);

constexpr DWORD kUnlimitedUsers = 0xFFFFFFFF;

// kFile, like a value outside the enumeration, ends at the file type after the switch.
SE_OBJECT_TYPE ObjectType(SecuredObjectKind kind) {
  switch (kind) {
    case SecuredObjectKind::kShare:
      return SE_LMSHARE;
    case SecuredObjectKind::kRegistryKey:
      return SE_REGISTRY_KEY;
    case SecuredObjectKind::kService:
      return SE_SERVICE;
    case SecuredObjectKind::kPrinter:
      return SE_PRINTER;
    case SecuredObjectKind::kFile:
      break;
  }
  return SE_FILE_OBJECT;
}

// A null name means the local computer. The result points into the caller's string, which must
// therefore outlive the call.
LPWSTR ComputerArgument(std::wstring& computer) {
  return computer.empty() ? nullptr : computer.data();
}

// The allowed and denied entries: header, mask, then the SID.
constexpr size_t kSidOffset = offsetof(ACCESS_ALLOWED_ACE, SidStart);

// These two types share one layout, so ReadAccessList can view both as ACCESS_ALLOWED_ACE. Both
// directions must use the same test, or the SIDs and the raw bytes would be mixed up.
bool HeldByParts(uint8_t type) { return type == kAccessAllowedEntry || type == kAccessDeniedEntry; }

}  // namespace

uint32_t Win32AccessControl::AddShare(const std::string& computer, const ShareDefinition& share) {
  auto add = libraries_.Net<NetShareAddFunction>("NetShareAdd");
  std::wstring wide_computer = ToWide(computer);
  std::wstring name = ToWide(share.name);
  std::wstring remark = ToWide(share.remark);
  std::wstring path = ToWide(share.path);
  // The record only borrows the local strings above, so they must live until the call returns;
  // fields not set here stay zero.
  SHARE_INFO_2 record{};
  record.shi2_netname = name.data();
  record.shi2_type = STYPE_DISKTREE;
  record.shi2_remark = remark.data();
  record.shi2_permissions = ACCESS_ALL;
  record.shi2_max_uses = kUnlimitedUsers;
  record.shi2_path = path.data();
  return add(ComputerArgument(wide_computer), 2, reinterpret_cast<LPBYTE>(&record), nullptr);
}

uint32_t Win32AccessControl::FindShare(const std::string& computer, const std::string& name) {
  auto get_info = libraries_.Net<NetShareGetInfoFunction>("NetShareGetInfo");
  auto free_buffer = libraries_.Net<ShareBufferFreeFunction>("NetApiBufferFree");
  std::wstring wide_computer = ToWide(computer);
  std::wstring wide_name = ToWide(name);
  LPBYTE buffer = nullptr;
  // Level 0 is the smallest answer; only the status matters, and success means that the share
  // exists. The buffer is allocated by the network library and must go back through its own free
  // function.
  const NET_API_STATUS status =
      get_info(ComputerArgument(wide_computer), wide_name.data(), 0, &buffer);
  if (buffer != nullptr) free_buffer(buffer);
  return status;
}

uint32_t Win32AccessControl::DeleteShare(const std::string& computer, const std::string& name) {
  auto remove = libraries_.Net<NetShareDelFunction>("NetShareDel");
  std::wstring wide_computer = ToWide(computer);
  std::wstring wide_name = ToWide(name);
  return remove(ComputerArgument(wide_computer), wide_name.data(), 0);
}

uint32_t Win32AccessControl::ReadAccessList(SecuredObjectKind kind, const std::string& name,
                                            std::optional<AccessList>& list) {
  auto get_security = libraries_.Advapi<GetNamedSecurityInfoWFunction>("GetNamedSecurityInfoW");
  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD status =
      get_security(ToWide(name).c_str(), ObjectType(kind), DACL_SECURITY_INFORMATION, nullptr,
                   nullptr, &acl, nullptr, &descriptor);
  // On failure the caller's list is left untouched.
  if (status != ERROR_SUCCESS) return status;
  list.reset();
  // A null list means that no restriction exists and everyone has access, so it stays nullopt. A
  // list without entries grants nobody access and becomes an empty AccessList.
  if (acl != nullptr) {
    list.emplace();
    for (DWORD i = 0; i < acl->AceCount; ++i) {
      void* ace = nullptr;
      if (!GetAce(acl, i, &ace)) continue;
      const auto* header = static_cast<const ACE_HEADER*>(ace);
      AccessEntry entry;
      entry.type = header->AceType;
      entry.flags = header->AceFlags;
      if (HeldByParts(entry.type)) {
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        entry.mask = allowed->Mask;
        entry.sid = libraries_.sids().ToText(const_cast<DWORD*>(&allowed->SidStart)).value_or("");
      } else {
        // The entry is copied whole, header included, as AddAce expects it when the list is
        // written.
        entry.other.assign(static_cast<const char*>(ace), header->AceSize);
      }
      list->entries.push_back(std::move(entry));
    }
  }
  // `acl` points into the descriptor, so this must wait until the entries have been copied.
  LocalFree(descriptor);
  return 0;
}

uint32_t Win32AccessControl::WriteAccessList(SecuredObjectKind kind, const std::string& name,
                                             const std::optional<AccessList>& list) {
  auto set_security = libraries_.Advapi<SetNamedSecurityInfoWFunction>("SetNamedSecurityInfoW");
  std::wstring wide_name = ToWide(name);
  // Passing a null list together with DACL_SECURITY_INFORMATION removes the restriction, the
  // counterpart of nullopt in ReadAccessList.
  if (!list) {
    return set_security(wide_name.data(), ObjectType(kind), DACL_SECURITY_INFORMATION, nullptr,
                        nullptr, nullptr, nullptr);
  }
  std::vector<LocalSid> sids;
  DWORD size = sizeof(ACL);
  DWORD revision = ACL_REVISION;
  // The first pass adds up the size and converts the SIDs, so a bad SID ends the call before
  // anything is changed. An entry for S-1-1-0 adds 8 + 12 = 28 - 8 = 20 bytes to the 8 of the ACL
  // header.
  for (const AccessEntry& entry : list->entries) {
    if (!HeldByParts(entry.type)) {
      size += static_cast<DWORD>(entry.other.size());
      // Object entries are only accepted in a list of this revision, so one raw entry raises it
      // for the whole list.
      revision = ACL_REVISION_DS;
      continue;
    }
    sids.push_back(libraries_.sids().ToSid(entry.sid, true));
    if (!sids.back()) return ERROR_INVALID_SID;
    size += static_cast<DWORD>(kSidOffset + GetLengthSid(sids.back().get()));
  }
  // Rounds up to a multiple of 4, as an ACL's size must be: 58 becomes 60, or 15 DWORDs. The DWORD
  // buffer also gives the alignment it needs.
  size = (size + sizeof(DWORD) - 1) & ~static_cast<DWORD>(sizeof(DWORD) - 1);
  std::vector<DWORD> buffer(size / sizeof(DWORD));
  auto* acl = reinterpret_cast<PACL>(buffer.data());
  if (!InitializeAcl(acl, size, revision)) return GetLastError();
  // Advances only for allowed and denied entries, in step with the first pass, which stored a SID
  // for just those.
  auto sid = sids.begin();
  for (const AccessEntry& entry : list->entries) {
    BOOL added = FALSE;
    if (entry.type == kAccessAllowedEntry) {
      added = AddAccessAllowedAceEx(acl, revision, entry.flags, entry.mask, (sid++)->get());
    } else if (entry.type == kAccessDeniedEntry) {
      added = AddAccessDeniedAceEx(acl, revision, entry.flags, entry.mask, (sid++)->get());
    } else {
      std::vector<char> bytes(entry.other.begin(), entry.other.end());
      // MAXDWORD appends at the end, so the entries keep their order, which decides how Windows
      // evaluates them.
      added = AddAce(acl, revision, MAXDWORD, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    if (!added) return GetLastError();
  }
  return set_security(wide_name.data(), ObjectType(kind), DACL_SECURITY_INFORMATION, nullptr,
                      nullptr, acl, nullptr);
}

}  // namespace platform
