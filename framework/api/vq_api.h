#pragma once

// The API object: the interface broker of the console program and its module libraries.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/api/com_support.h"
#include "framework/api/counted_object.h"
#include "framework/api/package_table.h"
#include "framework/api/sorted_tree_client.h"
#include "framework/api/string_list.h"
#include "framework/api/vq_api_intf.h"

namespace platform {
class Clock;
class Locale;
class MessageBoxes;
class ModuleLoader;
class Ui;
}  // namespace platform

namespace framework {

// One registered IID, owned by the registry tree.
struct rInterface {
  std::string Name;
  ComPtr<IUnknown> Instance;
  GUID PackageID = NoGUID;
  bool Singleton = false;
  bool FreeWhenUnused = false;
  TVqInterfaceFactory Factory = nullptr;
  GUID IID = NoGUID;
  bool HasFactory = false;
  uint32_t InstanceCount = 0;
  uint32_t RefCount = 0;
  uint32_t FailureCount = 0;
  uint8_t Category = 0;
};

// What the API object is given: the seams it shows and stamps through, and the two start-up
// switches.
struct VqApiSettings {
  platform::MessageBoxes* message_boxes = nullptr;
  platform::Clock* clock = nullptr;
  bool IsDevHost = false;
  bool ShowWarnings = false;
  // The module libraries' loader and the message pump run before an unload; without a loader
  // no library loads.
  platform::ModuleLoader* module_loader = nullptr;
  platform::Ui* ui = nullptr;
  // What RegisterAll registers: the program's module catalogue, which lies above the API
  // object and fills it through its own operations. Without one RegisterAll registers nothing.
  void (*register_catalogue)(IVqAPI& api) = nullptr;
  // The user's locale: the log's time stamps in its short date and long time formats, and the
  // case of library file names. Without one (only tests give none) log lines have no stamp.
  platform::Locale* locale = nullptr;
};

class TVqAPI : public VqCountedObject<IVqAPI, IID_IVqAPI>, private PackageListener {
 public:
  explicit TVqAPI(const VqApiSettings& settings);
  TVqAPI(const TVqAPI&) = delete;
  TVqAPI& operator=(const TVqAPI&) = delete;
  virtual ~TVqAPI();

  uint16_t VQ_STDCALL GetVersion() override { return 2; }
  VqBool VQ_STDCALL GetAutoLoadPackages() override { return AutoLoadPackages ? 1 : 0; }
  void VQ_STDCALL SetAutoLoadPackages(VqBool value) override { AutoLoadPackages = value != 0; }
  VqBool VQ_STDCALL SameGUID(GUID a, GUID b) override;
  void VQ_STDCALL ChangePackageLock(GUID package_id, int8_t delta) override;
  HRESULT VQ_STDCALL LoadPackage(GUID package_id, BSTR file_name, GUID* loaded_id) override;
  VqBool VQ_STDCALL IsPackageLoaded(GUID package_id) override;
  HRESULT VQ_STDCALL RegisterPackage(GUID package_id, BSTR file_name) override;
  HRESULT VQ_STDCALL UnloadPackage(GUID package_id, VqBool* result) override;
  HRESULT VQ_STDCALL RegisterAll() override;
  HRESULT VQ_STDCALL GetInterface(GUID iid, IUnknown** obj) override;
  HRESULT VQ_STDCALL GetInterfaceName(GUID iid, BSTR* name) override;
  HRESULT VQ_STDCALL GetCategoryInterface(uint8_t category, int32_t index, IUnknown** obj) override;
  int32_t VQ_STDCALL GetCategoryCount(uint8_t category) override;
  HRESULT VQ_STDCALL RegisterInterface(GUID iid, GUID package_id, BSTR name, uint8_t category,
                                       uint8_t reserved) override;
  int32_t VQ_STDCALL ReleaseInstance(GUID iid) override;
  VqBool VQ_STDCALL RegisterFactory(TVqInterfaceFactory factory, GUID iid, VqBool singleton,
                                    VqBool free_when_unused) override;
  VqBool VQ_STDCALL UnregisterFactory(GUID iid) override;
  void VQ_STDCALL UnregisterFactories(const GUID* iids, int32_t count) override;
  void VQ_STDCALL InstanceAddRef(GUID iid) override;
  void VQ_STDCALL InstanceRelease(GUID iid) override;
  void VQ_STDCALL GetCreatingIID(GUID* iid) override;
  HRESULT VQ_STDCALL EnumPackages(TVqEnumPackagesEvent event) override;
  HRESULT VQ_STDCALL EnumInterfaces(TVqEnumInterfacesEvent event) override;
  HRESULT VQ_STDCALL GetLog(IVqStringList** lines) override;
  void VQ_STDCALL Log(BSTR text, VqBool verbose) override;
  void VQ_STDCALL SetVerboseLog(VqBool value) override { VerboseLog = value != 0; }
  void VQ_STDCALL FreeLog() override { LogLines.Reset(); }

  // The record of a registered IID, or null.
  rInterface* FindRecord(const GUID& iid);
  const rPackage* FindPackageEntry(const GUID& package_id) const;
  // The log, newest line first (empty after FreeLog).
  std::vector<std::string> LogLinesCopy() const;

 private:
  ComPtr<IUnknown> GetInterfaceImpl(const GUID& iid);
  rInterface& AddRecord(const GUID& iid, const std::string& name, const GUID& package_id);
  void RecordFailure(const GUID& iid, rInterface* record);
  void PopCreatingIID();
  void AddLogLine(const std::string& text, bool verbose);
  void ShowBox(const std::string& text, const std::string& caption, uint32_t style);
  std::vector<GUID>* CategoryList(uint8_t category);
  // Drops the factories of a package whose library is gone.
  void PackageUnloaded(const GUID& package_id) override;

  platform::MessageBoxes* message_boxes_;
  platform::Clock* clock_;
  platform::Locale* locale_;
  void (*register_catalogue_)(IVqAPI& api);

  bool IsDevHost = false;
  bool ShowWarnings = false;
  bool AutoLoadPackages = false;
  bool Loading = false;
  GUID CreatingIID = NoGUID;
  std::vector<GUID> CreatingIIDStack;
  // The package table with the loading package, its stack, the reserved GUIDs and the pending
  // unload.
  PackageTable Packages;
  SortedTreeClient Registry;
  std::array<std::vector<GUID>, 6> CategoryLists;
  ComPtr<TVqStringList> LogLines;
  bool VerboseLog = false;
};

// The registry key of an IID: D3, D2, the high and low words of D1, then the bytes of D4.
TVqSortedTreeKey InterfaceKey(const GUID& iid);

// Makes the API object and stores it in VqAPI with the message boxes; at the end clears VqAPI
// and drops its reference, which destroys the object unless a module still holds one.
class ScopedVqAPI {
 public:
  explicit ScopedVqAPI(const VqApiSettings& settings);
  ScopedVqAPI(const ScopedVqAPI&) = delete;
  ScopedVqAPI& operator=(const ScopedVqAPI&) = delete;
  ~ScopedVqAPI();

  TVqAPI& api() { return *api_; }

 private:
  TVqAPI* api_;
};

}  // namespace framework
