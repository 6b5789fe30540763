#pragma once

#include <windows.h>
// The automation declarations need windows.h first.
#include <oleauto.h>

#include <span>
#include <vector>

namespace qex::test_com {

// GetIDsOfNames of an object whose members are called by name: the id of the first name is its
// place among `members` plus one (compared without regard to case), the others unknown.
inline HRESULT MemberIds(std::span<const wchar_t* const> members, LPOLESTR* names, UINT count,
                         DISPID* ids) {
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  for (size_t member = 0; member < members.size(); ++member) {
    if (_wcsicmp(names[0], members[member]) == 0) {
      ids[0] = static_cast<DISPID>(member) + 1;
      return S_OK;
    }
  }
  return DISP_E_UNKNOWNNAME;
}

// Invoke's arguments in the order of the call (IDispatch hands them last to first), each past its
// by-reference wrapping.
inline std::vector<VARIANT*> CallArguments(const DISPPARAMS& parameters) {
  std::vector<VARIANT*> arguments;
  for (UINT i = parameters.cArgs; i > 0; --i) {
    VARIANT* argument = &parameters.rgvarg[i - 1];
    while (argument->vt == (VT_BYREF | VT_VARIANT)) argument = argument->pvarVal;
    arguments.push_back(argument);
  }
  return arguments;
}

}  // namespace qex::test_com
