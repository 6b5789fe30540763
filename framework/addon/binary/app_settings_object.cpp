// TAppSettings on the binary interface.

#include "framework/addon/binary/addon_intf.h"
#include "framework/addon/binary/addon_objects.h"
#include "framework/addon/binary/addon_services.h"
#include "framework/api/aggreg_object.h"

namespace framework::addon::binary {
namespace {

// Keeps no state of its own: each operation builds a TAppSettings from the services the program
// offers at that moment, so missing services make the call fail rather than the creation of the
// object.
class TAppSettingsObject final : public VqImplements<TVqAggregObject, IVqAppSettings> {
 public:
  TAppSettingsObject() : VqImplements(nullptr) {}

  HRESULT VQ_STDCALL GetAppFolder(BSTR* folder) override {
    return Path(folder, &TAppSettings::GetAppFolder);
  }
  HRESULT VQ_STDCALL GetDataFolder(BSTR* folder) override {
    return Path(folder, &TAppSettings::GetDataFolder);
  }
  HRESULT VQ_STDCALL GetTemplatesFolder(BSTR* folder) override {
    return Path(folder, &TAppSettings::GetTemplatesFolder);
  }
  HRESULT VQ_STDCALL GetDataFileName(BSTR* file_name) override {
    return Path(file_name, &TAppSettings::GetDataFileName);
  }
  HRESULT VQ_STDCALL ForceFolder(BSTR path) override {
    return SafeCall([&] { ProgramAppSettings().ForceFolder(Bstr::BstrToUtf8(path)); });
  }

 protected:
  const char* ClassName() const override { return "TAppSettings"; }
  // The cast matters because the result is a void pointer: it must point at the IVqAppSettings
  // part, which need not start where the object does. Other IIDs go to the base class.
  void* OwnInterface(const IID& iid) override {
    if (SameGUID(iid, IID_IVqAppSettings)) return static_cast<IVqAppSettings*>(this);
    return TVqAggregObject::OwnInterface(iid);
  }

 private:
  // Shared body of the four getters, which differ only in the member function passed in. The out
  // pointer is nulled first, so a failed call leaves null there and not a stale value.
  static HRESULT Path(BSTR* path, std::string (TAppSettings::*method)()) {
    if (path == nullptr) return E_POINTER;
    *path = nullptr;
    return SafeCall([&] {
      // Made inside SafeCall because ProgramAppSettings throws when the shell folders or files are
      // missing.
      TAppSettings settings = ProgramAppSettings();
      *path = AllocBstr((settings.*method)());
    });
  }
};

}  // namespace

HRESULT VQ_STDCALL CreateAppSettings(IUnknown** obj) {
  return CreateVqObject<TAppSettingsObject>(obj);
}

}  // namespace framework::addon::binary
