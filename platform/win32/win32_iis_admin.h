#pragma once

#include <memory>

#include "platform/iis_admin.h"

namespace platform {

// The IIS administration objects of ADSI, bound late by name: the namespace object
// "IISNamespace" and the objects it hands out, called through IDispatch; children are walked
// through IADsContainer's enumerator. COM is initialized on the calling (main) thread at the
// first use and undone when this goes.
class Win32IisAdmin : public IisAdmin {
 public:
  Win32IisAdmin() = default;
  Win32IisAdmin(const Win32IisAdmin&) = delete;
  Win32IisAdmin& operator=(const Win32IisAdmin&) = delete;
  ~Win32IisAdmin() override;

  std::unique_ptr<AdsiObject> CreateNamespace() override;

 private:
  bool com_initialized_ = false;
};

}  // namespace platform
