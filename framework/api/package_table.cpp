/*
 * Keeps a table of module libraries and takes them through load, use and unload. A load finds or
 * adds the entry, marks its GUID as the one being loaded and runs the library's "Initialize",
 * during which factories can be counted on that entry. An unload needs a lock count of 0, runs
 * "Finalize", lets the listener drop what it holds and then frees the library. Code run by a
 * library or by the message pump can change the table, so entries are looked up again afterwards.
 */
#include "framework/api/package_table.h"

#include <utility>

#include "framework/api/log_format.h"
#include "unicode/utf8.h"

namespace framework {

namespace {

constexpr char kInitialize[] = "Initialize";
constexpr char kFinalize[] = "Finalize";

std::string LoaderLine(std::string_view event, std::string_view file_name, const GUID& package_id,
                       bool guid_left_aligned = false) {
  return ApiLogLine(event, 30, "Name:", 5, file_name, GuidToText(package_id), guid_left_aligned);
}

}  // namespace

std::u16string PackageTable::LibraryKey(std::string_view file_name) const {
  // The colon is a separator too, so a drive prefix without a slash is dropped:
  // "C:\mods\VqModA.zpk" and "C:VqModA.zpk" both give "VQMODA.ZPK".
  const size_t slash = file_name.find_last_of("\\/:");
  const std::u16string name = unicode::Utf8ToUtf16(
      slash == std::string_view::npos ? file_name : file_name.substr(slash + 1));
  if (services_.locale != nullptr) return services_.locale->UpperCaseUtf16(name);
  std::u16string key = name;
  for (char16_t& unit : key) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - 32);
  }
  return key;
}

int PackageTable::IndexOf(const GUID& package_id) const {
  for (size_t i = 0; i < packages_.size(); ++i) {
    if (SameGUID(packages_[i].PackageID, package_id)) return static_cast<int>(i);
  }
  return -1;
}

const rPackage* PackageTable::Find(const GUID& package_id) const {
  const int index = IndexOf(package_id);
  return index < 0 ? nullptr : &packages_[index];
}

void PackageTable::RegisterPackage(const GUID& package_id, std::string_view file_name) {
  int index = IndexOf(package_id);
  if (index < 0) {
    rPackage package;
    package.PackageID = package_id;
    packages_.push_back(std::move(package));
    index = static_cast<int>(packages_.size()) - 1;
  }
  // An entry registered with an empty name can still get one from a later call; a name already
  // there stays.
  if (packages_[index].FileName.empty()) {
    packages_[index].FileName = FirstChars(file_name, kMaxFileNameChars);
  }
}

GUID PackageTable::LoadPackage(const GUID& package_id, std::string_view file_name, bool on_demand) {
  const std::u16string key = LibraryKey(file_name);
  for (const rPackage& package : packages_) {
    // An entry that was merely registered, or whose load failed, has neither a module nor
    // factories and does not block the load.
    if ((package.Handle != 0 || package.FactoryCount > 0) && LibraryKey(package.FileName) == key) {
      return NoGUID;
    }
  }
  int index = IndexOf(package_id);
  if (index >= 0 && packages_[index].FactoryCount > 0) return NoGUID;
  if (index < 0) {
    RegisterPackage(package_id, file_name);
    index = IndexOf(package_id);
  }
  // The index, not a reference, from here on: the library may register further packages
  // while it initializes, and the table grows.
  GUID loaded_id = SameGUID(package_id, NoGUID) ? AllocateReservedID() : package_id;

  // The GUID must be current before the library is entered, because its "Initialize" reads
  // LoadingPackageID to file its factories.
  PushLoadingPackage(loaded_id);
  // For a load without a GUID the entry was added under NoGUID; it takes the reserved GUID here,
  // so that counts made during "Initialize" find it.
  packages_[index].PackageID = loaded_id;
  const std::string name(file_name);
  const uint32_t start = Ticks();
  try {
    packages_[index].Handle = is_dev_host_ ? LoadStandardPackage(name) : LoadPackageFile(name);
    // Unsigned subtraction gives the right duration even when the tick counter wraps between the
    // two readings.
    packages_[index].LoadTime = Ticks() - start;
  } catch (...) {
    rPackage& package = packages_[index];
    package.Handle = 0;
    package.FactoryCount = 0;
    // An error ends here: the failure is counted and logged, and the caller learns of it from the
    // NoGUID result.
    ++package.FailureCount;
    Log(LoaderLine("Load library failed.", file_name, package_id));
    // A reserved GUID stays taken by the entry that records this failure: the next load
    // without a GUID makes an entry of its own and takes the next reserved GUID.
    loaded_id = NoGUID;
  }
  rPackage& package = packages_[index];
  // A zero handle means the catch block ran, so the load statistics grow for successful loads and
  // skip failed ones.
  if (package.Handle != 0) {
    package.OnDemand = on_demand;
    package.FileName = FirstChars(file_name, kMaxFileNameChars);
    ++package.LoadCount;
    package.TotalLoadTime += package.LoadTime;
    Log(LoaderLine("Load library succesfull.", file_name, package_id));
  }
  // Reached after success and failure alike, which keeps pushes and pops paired.
  PopLoadingPackage();
  return loaded_id;
}

void PackageTable::Log(const std::string& line) {
  if (services_.log) services_.log(line);
}

uint32_t PackageTable::Ticks() {
  return services_.clock != nullptr ? services_.clock->TickCount() : 0;
}

platform::ModuleLoader::Handle PackageTable::LoadLibraryOrRaise(const std::string& file_name) {
  if (services_.loader == nullptr) {
    throw PackageError("Błąd ładowania biblioteki: " + file_name + " Komunikat: ");
  }
  const auto result = services_.loader->Load(file_name);
  if (result.handle == 0) {
    throw PackageError("Błąd ładowania biblioteki: " + file_name + " Komunikat: " + result.error);
  }
  return result.handle;
}

platform::ModuleLoader::Handle PackageTable::LoadPackageFile(const std::string& file_name) {
  const auto module = LoadLibraryOrRaise(file_name);
  try {
    if (!services_.loader->HasProcedure(module, kInitialize)) {
      throw PackageError("Niewłaściwy format pliku ZPK: " + file_name);
    }
    services_.loader->CallProcedure(module, kInitialize);
  } catch (...) {
    // The loading GUID is still current here, since LoadPackage pops it after its catch block. The
    // listener can therefore drop what a half-finished "Initialize" registered before the library
    // is freed.
    DropAndFreeLibrary(loading_package_id_, module);
    throw;
  }
  return module;
}

platform::ModuleLoader::Handle PackageTable::LoadStandardPackage(const std::string& file_name) {
  const auto module = LoadLibraryOrRaise(file_name);
  try {
    // The result is not looked at, so a missing "Initialize" passes; an error raised inside it
    // still frees the library.
    services_.loader->CallProcedure(module, kInitialize);
  } catch (...) {
    DropAndFreeLibrary(loading_package_id_, module);
    throw;
  }
  return module;
}

void PackageTable::DropAndFreeLibrary(const GUID& package_id,
                                      platform::ModuleLoader::Handle module) {
  // The factories still filed under the package, and the objects they cached, go while the
  // library's code is there: releasing an object runs its code.
  if (listener_ != nullptr) listener_->PackageUnloaded(package_id);
  services_.loader->Free(module);
}

bool PackageTable::IsPackageLoaded(const GUID& package_id) const {
  const rPackage* package = Find(package_id);
  return package != nullptr && (package->Handle != 0 || package->FactoryCount > 0);
}

bool PackageTable::UnloadPackage(const GUID& package_id) {
  const rPackage* package = Find(package_id);
  if (package == nullptr || package->Handle == 0 || package->LockCount != 0) return false;
  if (services_.ui != nullptr) services_.ui->ProcessMessages();
  // The application's message handlers may have unloaded the package, or taken references on
  // its objects, meanwhile.
  package = Find(package_id);
  if (package == nullptr || package->Handle == 0 || package->LockCount != 0) return false;
  const auto module = package->Handle;
  // The library is freed only after its "Finalize" ran: one without it, or whose "Finalize"
  // raises, stays loaded (its factories still point into it) and the error goes to the caller.
  if (!services_.loader->CallProcedure(module, kFinalize)) {
    throw PackageError("Niewłaściwy format pliku ZPK (brak procedury Finalize): " +
                       package->FileName);
  }
  FinishUnload(package_id, module);
  return true;
}

bool PackageTable::UnloadPackageLogged(const GUID& package_id) {
  try {
    return UnloadPackage(package_id);
  } catch (const std::exception& error) {
    // The library stays loaded; the others are unloaded all the same.
    Log(error.what());
    return false;
  }
}

void PackageTable::FinishUnload(const GUID& package_id, platform::ModuleLoader::Handle module) {
  DropAndFreeLibrary(package_id, module);
  // Searched again by GUID because "Finalize" and the listener have run since the last look-up and
  // may have moved the entry.
  const int index = IndexOf(package_id);
  if (index < 0) return;
  rPackage& package = packages_[index];
  // Logged before the entry is cleared and possibly erased, while its file name is still there.
  Log(LoaderLine("Library unloaded.", package.FileName, package_id, true));
  package.OnDemand = false;
  package.LockCount = 0;
  package.LoadTime = 0;
  package.FactoryCount = 0;
  package.Handle = 0;
  // A reserved GUID goes back for reuse and its entry is erased with it. An entry under another
  // GUID stays and keeps its file name, load count, total load time and failure count.
  if (ReleaseReservedID(package_id)) packages_.erase(packages_.begin() + index);
}

void PackageTable::ChangePackageLock(const GUID& package_id, int delta) {
  const int index = IndexOf(package_id);
  if (index < 0) return;
  rPackage& package = packages_[index];
  package.LockCount += delta;
  // This just raises a flag and unloads nothing, so the library is not freed from within the call
  // that gave up the last reference.
  if (package.LockCount == 0 && package.OnDemand) unload_pending_ = true;
}

void PackageTable::ChangeFactoryCount(const GUID& package_id, int delta) {
  const int index = IndexOf(package_id);
  if (index < 0) return;
  uint32_t& count = packages_[index].FactoryCount;
  // The size of delta does not matter: a positive value adds one and another value takes one away,
  // stopping at 0 so that the unsigned count cannot wrap.
  if (delta > 0) {
    ++count;
  } else if (count > 0) {
    --count;
  }
}

void PackageTable::UnloadUnusedPackages() {
  // The GUIDs are collected first, since an unload can erase entries and would upset a loop over
  // the table itself.
  std::vector<GUID> unused;
  for (const rPackage& package : packages_) {
    if (package.OnDemand && package.LockCount == 0) unused.push_back(package.PackageID);
  }
  for (const GUID& package_id : unused) UnloadPackageLogged(package_id);
  // Cleared even when a library refused to unload; the next lock change that brings an on-demand
  // package to 0 sets it again.
  unload_pending_ = false;
}

void PackageTable::UnloadAll() {
  for (size_t i = packages_.size(); i-- > 0;) {
    // An unload can erase entries, so the index is checked against the current size before it is
    // used.
    if (i < packages_.size() && packages_[i].Handle != 0) {
      UnloadPackageLogged(packages_[i].PackageID);
    }
  }
}

void PackageTable::EnumPackages(const EnumPackagesEvent& event) const {
  if (!event) return;
  for (const rPackage& package : packages_) {
    event(package.PackageID, package.FileName, package.Handle == 0 && package.FactoryCount > 0,
          package.Handle != 0 || package.FactoryCount > 0, package.OnDemand, package.LoadTime,
          package.LoadCount, package.TotalLoadTime, package.FailureCount, package.LockCount);
  }
}

void PackageTable::PushLoadingPackage(const GUID& package_id) {
  // Loads can nest: when package A's "Initialize" loads B, A waits on the stack while B is
  // current, and the pop makes A current again.
  loading_package_stack_.push_back(loading_package_id_);
  loading_package_id_ = package_id;
}

void PackageTable::PopLoadingPackage() {
  if (loading_package_stack_.empty()) {
    loading_package_id_ = NoGUID;
    return;
  }
  loading_package_id_ = loading_package_stack_.back();
  loading_package_stack_.pop_back();
}

}  // namespace framework
