#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/api/com_support.h"
#include "framework/api/reserved_ids.h"
#include "framework/api/vq_guids.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/module_loader.h"
#include "platform/ui.h"

namespace framework {

// One entry of the package table.
struct rPackage {
  std::string FileName;  // at most 150 characters
  platform::ModuleLoader::Handle Handle = 0;
  GUID PackageID = NoGUID;
  bool OnDemand = false;  // loaded by the automatic load of an interface look-up
  int32_t LockCount = 0;  // references on objects of the package, plus explicit locks
  uint32_t LoadTime = 0;  // milliseconds of the last load
  uint32_t LoadCount = 0;
  uint32_t FactoryCount = 0;
  uint32_t TotalLoadTime = 0;
  uint32_t FailureCount = 0;
};

// A library that cannot be loaded or initialized.
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the package table tells the interface registry of the API object.
class PackageListener {
 public:
  virtual ~PackageListener() = default;
  // The package's library is about to be freed (unloaded, or its load failed after it started
  // registering): factories still filed under the package, and the objects they cached, would
  // point into freed code.
  virtual void PackageUnloaded(const GUID& package_id) = 0;
};

// The API object's package table and loader of module libraries (`<name>.zpk`): a library is
// loaded by file name and initialized through its export "Initialize", in which it registers its
// factories; it is unloaded through its export "Finalize" once nothing it made is referenced.
class PackageTable {
 public:
  static constexpr size_t kMaxFileNameChars = 150;

  // Writes one line into the API object's log.
  using LogSink = std::function<void(const std::string& line)>;

  // Without a loader every load fails; without a user interface no messages are processed.
  // The locale upper-cases file names for telling libraries apart; without one (only tests give
  // none) ASCII letters are upper-cased.
  struct Services {
    platform::ModuleLoader* loader = nullptr;
    platform::Ui* ui = nullptr;
    platform::Clock* clock = nullptr;
    LogSink log;
    platform::Locale* locale = nullptr;
  };

  // Under the development environment a library loads as a standard package: "Initialize" is
  // called when the library has it, and its absence is no error.
  PackageTable(Services services, bool is_dev_host)
      : services_(services), is_dev_host_(is_dev_host) {}

  void SetListener(PackageListener* listener) { listener_ = listener; }

  // Adds an entry for a new GUID; a stored file name is never replaced.
  void RegisterPackage(const GUID& package_id, std::string_view file_name);
  // Loads the library unless it is there already (a library of the same file name without
  // folder, whatever the case of its letters, with a module or factories); the GUID it was loaded
  // under, NoGUID when nothing was loaded. Without a GUID (NoGUID) the library gets a reserved one,
  // which a load that fails keeps taken: its entry records the failure under it. `on_demand`: the
  // automatic load of an interface look-up. Reports no error.
  GUID LoadPackage(const GUID& package_id, std::string_view file_name, bool on_demand);
  // Has a module or factories.
  bool IsPackageLoaded(const GUID& package_id) const;
  // False while the lock count is not 0, or when nothing is loaded. Calls the library's
  // "Finalize" and frees it; a library without "Finalize", or whose "Finalize" raises, stays
  // loaded and the error (PackageError for the missing export) passes to the caller.
  bool UnloadPackage(const GUID& package_id);
  // Delta +1 or -1; an on-demand package whose count is back to 0 is unloaded by the next
  // UnloadUnusedPackages.
  void ChangePackageLock(const GUID& package_id, int delta);
  // Factories registered (+1) or unregistered (-1) for IIDs of the package.
  void ChangeFactoryCount(const GUID& package_id, int delta);
  // Unloads every on-demand package with lock count 0. A library that does not unload is
  // logged and stays; the others go all the same.
  void UnloadUnusedPackages();
  // At the API object's end: every loaded package, last first, that has lock count 0; as
  // UnloadUnusedPackages, a library that does not unload is logged and stays.
  void UnloadAll();

  bool UnloadPending() const { return unload_pending_; }
  // The package whose library is being loaded; NoGUID outside a load.
  const GUID& LoadingPackageID() const { return loading_package_id_; }
  const std::vector<rPackage>& Packages() const { return packages_; }
  const rPackage* Find(const GUID& package_id) const;

  using EnumPackagesEvent = std::function<void(
      const GUID& package_id, const std::string& file_name, bool factories_without_module,
      bool available, bool on_demand, uint32_t load_time, uint32_t load_count,
      uint32_t total_load_time, uint32_t failure_count, int32_t lock_count)>;
  void EnumPackages(const EnumPackagesEvent& event) const;

 private:
  int IndexOf(const GUID& package_id) const;
  // The file name without its folder, upper-cased, for comparing libraries.
  std::u16string LibraryKey(std::string_view file_name) const;
  void Log(const std::string& line);
  uint32_t Ticks();
  platform::ModuleLoader::Handle LoadPackageFile(const std::string& file_name);
  platform::ModuleLoader::Handle LoadStandardPackage(const std::string& file_name);
  platform::ModuleLoader::Handle LoadLibraryOrRaise(const std::string& file_name);
  // Drops what the listener keeps of the package (its factories and their cached objects),
  // then frees the library.
  void DropAndFreeLibrary(const GUID& package_id, platform::ModuleLoader::Handle module);
  void FinishUnload(const GUID& package_id, platform::ModuleLoader::Handle module);
  // UnloadPackage for the table's own unloads: an error goes into the log.
  bool UnloadPackageLogged(const GUID& package_id);
  GUID AllocateReservedID() { return reserved_.Allocate(); }
  bool ReleaseReservedID(const GUID& id) { return reserved_.Release(id); }
  void PushLoadingPackage(const GUID& package_id);
  void PopLoadingPackage();

  Services services_;
  bool is_dev_host_;
  PackageListener* listener_ = nullptr;
  std::vector<rPackage> packages_;
  ReservedIds reserved_;
  GUID loading_package_id_ = NoGUID;
  std::vector<GUID> loading_package_stack_;
  bool unload_pending_ = false;
};

}  // namespace framework
