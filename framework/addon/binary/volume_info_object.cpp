// GetVolumeInfo on the binary interface.

#include "framework/addon/binary/addon_intf.h"
#include "framework/addon/binary/addon_objects.h"
#include "framework/addon/volume_info.h"
#include "framework/api/aggreg_object.h"
#include "framework/api/framework_context.h"

namespace framework::addon::binary {
namespace {

class TVolumeInfoObject final : public VqImplements<TVqAggregObject, IVqVolumeInfo> {
 public:
  TVolumeInfoObject() : VqImplements(nullptr) {}

  // Clears the struct before anything can fail, so after an error both names are null and can be
  // passed to SysFreeString. A drive without a volume is a success with the failure values filled
  // in.
  HRESULT VQ_STDCALL GetVolumeInfo(OLECHAR drive, TVqVolumeInfo* info) override {
    if (info == nullptr) return E_POINTER;
    *info = TVqVolumeInfo{nullptr, 0, 0, 0, nullptr};
    return SafeCall([&] {
      platform::WideFiles* files = Framework().services.files;
      if (files == nullptr) throw VqError("The program gives the add-on no files");
      // A character outside ASCII names no drive either.
      const char letter = drive < 0x80 ? static_cast<char>(drive) : '\0';
      // The addon:: prefix is needed because this method's own name hides the free function.
      const TVolumeInfo volume = addon::GetVolumeInfo(*files, letter);
      // Both names are allocated before either is detached. If the second allocation throws, the
      // first is freed by its Bstr and the struct stays cleared.
      Bstr volume_name(volume.VolumeName);
      Bstr file_system_name(volume.FileSystemName);
      *info = TVqVolumeInfo{volume_name.Detach(), volume.SerialNumber, volume.MaxComponentLength,
                            volume.FileSystemFlags, file_system_name.Detach()};
    });
  }

 protected:
  const char* ClassName() const override { return "TVolumeInfo"; }
  // Only the volume interface is answered here; the base class deals with the rest.
  void* OwnInterface(const IID& iid) override {
    if (SameGUID(iid, IID_IVqVolumeInfo)) return static_cast<IVqVolumeInfo*>(this);
    return TVqAggregObject::OwnInterface(iid);
  }
};

}  // namespace

HRESULT VQ_STDCALL CreateVolumeInfo(IUnknown** obj) {
  return CreateVqObject<TVolumeInfoObject>(obj);
}

}  // namespace framework::addon::binary
