/*
 * Keeps a registry of interface IDs and hands out objects for them, loading the module library
 * that makes an object when needed. Each IID has one record in a sorted tree; RegisterInterface
 * names it and ties it to a package, and RegisterFactory gives it the function that builds the
 * object. GetInterface finds the record, may load its package, runs the factory and caches or
 * drops the result. Objects report their lifetime through InstanceAddRef and InstanceRelease,
 * which also lock the package. Packages tells this class through PackageUnloaded when a library
 * has gone, so the registry must outlive the unloading.
 */
#include "framework/api/vq_api.h"

#include <cstdio>
#include <new>

#include "framework/api/framework_context.h"
#include "framework/api/log_format.h"
#include "framework/api/sorted_tree.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/message_boxes.h"
#include "unicode/utf8.h"

namespace framework {
namespace {

constexpr size_t kLogLineChars = 240;
constexpr size_t kLogLines = 300;

// The factories the constructor registers itself; the destructor takes the same ones back.
const GUID kTreeKeys[] = {INT_VQ_SORTEDTREE, INT_VQ_SORTEDTREE_SMALL, INT_VQ_SORTEDTREE_INTERFACES};

// The loading flag is true while GetInterface loads a package and false again however the load
// ends.
class LoadingScope {
 public:
  explicit LoadingScope(bool& loading) : loading_(loading) { loading_ = true; }
  ~LoadingScope() { loading_ = false; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  bool& loading_;
};

}  // namespace

// Makes a key of twelve parts, four words and eight bytes. Data1 is split: 0x12345678 gives the
// words 0x1234 and 0x5678. Additions and look-ups must both build their keys here, or a record
// would not be found again.
TVqSortedTreeKey InterfaceKey(const GUID& iid) {
  TVqSortedTreeKey key;
  key.reserve(12);
  key.push_back(Variant::Word(iid.Data3));
  key.push_back(Variant::Word(iid.Data2));
  key.push_back(Variant::Word(static_cast<uint16_t>(iid.Data1 >> 16)));
  key.push_back(Variant::Word(static_cast<uint16_t>(iid.Data1 & 0xFFFF)));
  for (uint8_t byte : iid.Data4) key.push_back(Variant::Byte(byte));
  return key;
}

// The log callback given to Packages uses this object, and AddLogLine drops lines as long as
// LogLines is null. The registry tree has to exist before the first RegisterFactory, which adds a
// record to it.
TVqAPI::TVqAPI(const VqApiSettings& settings)
    : message_boxes_(settings.message_boxes),
      clock_(settings.clock),
      locale_(settings.locale),
      register_catalogue_(settings.register_catalogue),
      Packages({settings.module_loader, settings.ui, settings.clock,
                [this](const std::string& line) { AddLogLine(line, false); }, settings.locale},
               settings.IsDevHost) {
  Packages.SetListener(this);
  ComPtr<IUnknown> tree;
  CheckResult(CreateSortedTree(tree.Put()));
  Registry = SortedTreeClient(tree.As<IVqSortedTree>(IID_IVqSortedTree));
  IsDevHost = settings.IsDevHost;
  ShowWarnings = settings.ShowWarnings;
  LogLines = MakeVqObject<TVqStringList>();
  // Both flags are 0, so the trees are not singletons: each request builds a new one.
  RegisterFactory(&CreateSortedTree, INT_VQ_SORTEDTREE, 0, 0);
  RegisterFactory(&CreateSmallSortedTree, INT_VQ_SORTEDTREE_SMALL, 0, 0);
  RegisterFactory(&CreateSortedTreeOfInterfaces, INT_VQ_SORTEDTREE_INTERFACES, 0, 0);
}

TVqAPI::~TVqAPI() {
  for (const GUID& key : kTreeKeys) UnregisterFactory(key);
  try {
    // Unloading comes while the registry is still whole, because PackageUnloaded walks its
    // records. An exception must not leave a destructor, so it is only printed.
    Packages.UnloadAll();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "VqAPI: %s\n", error.what());
  }
  // The tree frees the records' memory; their counted fields are released here.
  for (int32_t i = 0; i < Registry.Count(); ++i) {
    static_cast<rInterface*>(Registry.ElementData(i))->~rInterface();
  }
  // The memory may go only now, since the loop above still ran destructors in it.
  Registry.Clear();
  Registry.Reset();
  LogLines.Reset();
  for (auto& list : CategoryLists) list.clear();
}

VqBool TVqAPI::SameGUID(GUID a, GUID b) { return framework::SameGUID(a, b) ? 1 : 0; }

rInterface* TVqAPI::FindRecord(const GUID& iid) {
  return static_cast<rInterface*>(Registry.Find(InterfaceKey(iid)));
}

// Does not check for an existing record: callers try FindRecord first. The record is built in
// place in task memory because the tree takes over a plain block and its size, and knows nothing
// of the C++ fields inside.
rInterface& TVqAPI::AddRecord(const GUID& iid, const std::string& name, const GUID& package_id) {
  void* memory = CoTaskMemAlloc(sizeof(rInterface));
  if (memory == nullptr) throw std::bad_alloc();
  auto* record = ::new (memory) rInterface;
  record->Name = name;
  record->PackageID = package_id;
  record->IID = iid;
  Registry.Add(InterfaceKey(iid), record, static_cast<int32_t>(sizeof(rInterface)));
  return *record;
}

const rPackage* TVqAPI::FindPackageEntry(const GUID& package_id) const {
  return Packages.Find(package_id);
}

void TVqAPI::ChangePackageLock(GUID package_id, int8_t delta) {
  Packages.ChangePackageLock(package_id, delta);
}

HRESULT TVqAPI::LoadPackage(GUID package_id, BSTR file_name, GUID* loaded_id) {
  // Cleared first, so that a failed load leaves NoGUID with the caller.
  if (loaded_id != nullptr) *loaded_id = NoGUID;
  return SafeCall([&] {
    const GUID loaded = Packages.LoadPackage(package_id, Bstr::BstrToUtf8(file_name), Loading);
    if (loaded_id != nullptr) *loaded_id = loaded;
  });
}

VqBool TVqAPI::IsPackageLoaded(GUID package_id) {
  return Packages.IsPackageLoaded(package_id) ? 1 : 0;
}

HRESULT TVqAPI::RegisterPackage(GUID package_id, BSTR file_name) {
  return SafeCall([&] { Packages.RegisterPackage(package_id, Bstr::BstrToUtf8(file_name)); });
}

HRESULT TVqAPI::UnloadPackage(GUID package_id, VqBool* result) {
  if (result != nullptr) *result = 0;
  return SafeCall([&] {
    const bool unloaded = Packages.UnloadPackage(package_id);
    if (result != nullptr) *result = unloaded ? 1 : 0;
  });
}

// The records stay registered with their name and package, so a later GetInterface can load the
// library again. The instance is released at the end of each round, when its record already shows
// no factory.
void TVqAPI::PackageUnloaded(const GUID& package_id) {
  for (int32_t i = 0; i < Registry.Count(); ++i) {
    auto& record = *static_cast<rInterface*>(Registry.ElementData(i));
    if (!record.HasFactory || !framework::SameGUID(record.PackageID, package_id)) continue;
    ComPtr<IUnknown> dropped = std::move(record.Instance);
    record.Factory = nullptr;
    record.HasFactory = false;
  }
}

HRESULT TVqAPI::RegisterAll() {
  return SafeCall([&] {
    if (register_catalogue_ != nullptr) register_catalogue_(*this);
  });
}

HRESULT TVqAPI::GetInterface(GUID iid, IUnknown** obj) {
  if (obj == nullptr) return E_POINTER;
  *obj = nullptr;
  // Detach passes the reference on to the caller, who must release it. After a failure the
  // caller's pointer stays null.
  return SafeCall([&] { *obj = GetInterfaceImpl(iid).Detach(); });
}

// Goes back to the IID whose creation was interrupted. If the factory of A asks for B, the stack
// holds NoGUID and A while B is current; one pop makes A current again, the next NoGUID.
void TVqAPI::PopCreatingIID() {
  if (CreatingIIDStack.empty()) {
    CreatingIID = NoGUID;
  } else {
    CreatingIID = CreatingIIDStack.back();
    CreatingIIDStack.pop_back();
  }
}

ComPtr<IUnknown> TVqAPI::GetInterfaceImpl(const GUID& iid) {
  // Done before the record is examined, so a factory dropped by this unload is seen as missing
  // below.
  if (Packages.UnloadPending()) Packages.UnloadUnusedPackages();
  ComPtr<IUnknown> obj;
  rInterface* record = FindRecord(iid);
  try {
    // Only a record without a factory needs its library. While loading, the library can call
    // RegisterFactory, which fills in this same record.
    if (record != nullptr && AutoLoadPackages && !record->HasFactory) {
      const LoadingScope loading(Loading);
      const rPackage* package = Packages.Find(record->PackageID);
      if (package != nullptr && !package->FileName.empty()) {
        GUID loaded = NoGUID;
        const Bstr file_name(package->FileName);
        CheckResult(LoadPackage(record->PackageID, file_name.get(), &loaded));
      }
    }
    // Tested anew, because the load above may just have supplied the factory.
    if (record != nullptr && record->HasFactory) {
      // Set before the factory runs, so that an object under construction can learn its IID
      // through GetCreatingIID.
      CreatingIIDStack.push_back(CreatingIID);
      CreatingIID = record->IID;
      try {
        if (!record->Instance && record->Factory != nullptr) {
          ComPtr<IUnknown> made;
          CheckResult(record->Factory(made.Put()));
          // Cached before AfterCreate, so a request for the same IID made from there gets this
          // object and does not run the factory again.
          record->Instance = made;
          if (auto info = made.As<IVqObjectInfo>(IID_IVqObjectInfo)) {
            CheckResult(info->AfterCreate());
          }
        }
        obj = record->Instance;
        AddLogLine(
            ApiLogLine("Get interface.", 30, "Name:", 5, record->Name, GuidToText(record->IID)),
            false);
        // Without the cached reference the next request makes a new object; obj keeps this one
        // alive for the caller.
        if (!record->Singleton) record->Instance.Reset();
      } catch (...) {
        PopCreatingIID();
        throw;
      }
      PopCreatingIID();
    }
  } catch (...) {
    if (!obj) RecordFailure(iid, record);
    throw;
  }
  // An IID with no record or no factory raises no exception: the failure is recorded and the
  // result is a null object, which callers must check for.
  if (!obj) RecordFailure(iid, record);
  return obj;
}

// The record is null for an unregistered IID; then there is no counter to raise and the texts
// carry the IID alone.
void TVqAPI::RecordFailure(const GUID& iid, rInterface* record) {
  std::string text = "Nie udało się pobrać interfejsu o ID: " + GuidToText(iid);
  if (record != nullptr) {
    ++record->FailureCount;
    text += "\r\n(" + record->Name + ")";
  }
  AddLogLine(ApiLogLine("Get interface failed.", 30, "Name:", 5,
                        record != nullptr ? record->Name : std::string(), GuidToText(iid)),
             false);
  if (ShowWarnings) ShowBox(text, "Ostrzeżenie w VqAPI", platform::kMessageBoxIconWarning);
}

void TVqAPI::ShowBox(const std::string& text, const std::string& caption, uint32_t style) {
  if (message_boxes_ != nullptr) {
    message_boxes_->ShowUtf8(0, text, caption, style);
  } else {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
}

HRESULT TVqAPI::GetInterfaceName(GUID iid, BSTR* name) {
  if (name == nullptr) return E_POINTER;
  const rInterface* record = FindRecord(iid);
  *name = AllocBstr(record != nullptr ? record->Name : std::string());
  return S_OK;
}

std::vector<GUID>* TVqAPI::CategoryList(uint8_t category) {
  // The low seven bits pick the list; there are lists 0 to 5 only.
  const size_t index = category & 0x7F;
  // For example 0x83 picks list 3, while 0x86 gives index 6 and so null.
  return index < CategoryLists.size() ? &CategoryLists[index] : nullptr;
}

int32_t TVqAPI::GetCategoryCount(uint8_t category) {
  const std::vector<GUID>* list = category != 0 ? CategoryList(category) : nullptr;
  return list != nullptr ? static_cast<int32_t>(list->size()) : 0;
}

HRESULT TVqAPI::GetCategoryInterface(uint8_t category, int32_t index, IUnknown** obj) {
  if (obj == nullptr) return E_POINTER;
  *obj = nullptr;
  const std::vector<GUID>* list = category != 0 ? CategoryList(category) : nullptr;
  // An index out of range is reported as success with a null object.
  if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->size()) return S_OK;
  return GetInterface((*list)[static_cast<size_t>(index)], obj);
}

// Can be called again for a known IID, also one that RegisterFactory added first: the package and
// category are replaced, the name only if the new one is not empty.
HRESULT TVqAPI::RegisterInterface(GUID iid, GUID package_id, BSTR name, uint8_t category,
                                  uint8_t reserved) {
  return SafeCall([&] {
    const std::string text = Bstr::BstrToUtf8(name);
    rInterface* record = FindRecord(iid);
    if (record == nullptr) record = &AddRecord(iid, text, package_id);
    record->Category = category;
    if (category != 0) {
      if (std::vector<GUID>* list = CategoryList(category)) list->push_back(iid);
    }
    if (!text.empty()) record->Name = text;
    record->PackageID = package_id;
  });
}

// Drops only the cached reference; other holders keep the object alive. A record with a factory
// can make a new instance at the next request, one without can not, so its HasFactory is cleared.
int32_t TVqAPI::ReleaseInstance(GUID iid) {
  if (rInterface* record = FindRecord(iid)) {
    ComPtr<IUnknown> dropped = std::move(record->Instance);
    if (record->Factory == nullptr) record->HasFactory = false;
  }
  return 0;
}

VqBool TVqAPI::RegisterFactory(TVqInterfaceFactory factory, GUID iid, VqBool singleton,
                               VqBool free_when_unused) {
  if (factory == nullptr) return 0;
  rInterface* record = FindRecord(iid);
  // The first factory wins: a second one is refused with 0 and the record is left as it was. A
  // development host gets no message box.
  if (record != nullptr && record->HasFactory) {
    if (!IsDevHost) {
      ShowBox("Interfejs o ID " + GuidToText(iid) + " jest już zarejestrowany.\r\n(" +
                  record->Name + ")",
              "Wystąpił błąd w VqAPI", platform::kMessageBoxIconError);
    }
    return 0;
  }
  // A factory may arrive before its interface is registered. The record then gets a placeholder
  // name and the package being loaded; a known record keeps its own package, whose factory count
  // goes up below.
  if (record == nullptr) record = &AddRecord(iid, "[nieznany]", Packages.LoadingPackageID());
  record->Singleton = singleton != 0;
  record->FreeWhenUnused = free_when_unused != 0;
  record->Factory = factory;
  record->HasFactory = true;
  Packages.ChangeFactoryCount(record->PackageID, +1);
  return 1;
}

VqBool TVqAPI::UnregisterFactory(GUID iid) {
  rInterface* record = FindRecord(iid);
  if (record == nullptr) return 0;
  // Held until the function returns, so the object is released after the record and the package's
  // factory count are up to date.
  ComPtr<IUnknown> dropped = std::move(record->Instance);
  record->Factory = nullptr;
  record->HasFactory = false;
  Packages.ChangeFactoryCount(record->PackageID, -1);
  return 1;
}

void TVqAPI::UnregisterFactories(const GUID* iids, int32_t count) {
  for (int32_t i = 0; iids != nullptr && i < count; ++i) UnregisterFactory(iids[i]);
}

void TVqAPI::InstanceAddRef(GUID iid) {
  rInterface* record = FindRecord(iid);
  if (record == nullptr) return;
  // InstanceCount follows the living objects and falls in InstanceRelease; RefCount is not lowered
  // there and so shows the total.
  ++record->InstanceCount;
  ++record->RefCount;
  ChangePackageLock(record->PackageID, +1);
}

void TVqAPI::InstanceRelease(GUID iid) {
  rInterface* record = FindRecord(iid);
  if (record == nullptr) return;
  --record->InstanceCount;
  // Objects being created, and any time a package is loading, are left out, so a cached object is
  // not dropped in the middle of such work. With a count going from 2 to 1, the drop leads to a
  // nested call that goes from 1 to 0 and does not enter this branch.
  if (AutoLoadPackages && record->InstanceCount == 1 && record->Singleton &&
      record->FreeWhenUnused && !framework::SameGUID(iid, CreatingIID) &&
      framework::SameGUID(Packages.LoadingPackageID(), NoGUID)) {
    // Only the cache still holds the object: dropping it destroys the object, whose own
    // release comes back here once more.
    ComPtr<IUnknown> dropped = std::move(record->Instance);
  }
  // Comes after the drop, so this call's lock still holds the package while the object is
  // destroyed.
  ChangePackageLock(record->PackageID, -1);
}

void TVqAPI::GetCreatingIID(GUID* iid) {
  if (iid == nullptr) return;
  const rInterface* record = FindRecord(CreatingIID);
  if (record == nullptr) {
    *iid = NoGUID;
    return;
  }
  *iid = record->IID;
  // Asking for the IID also counts the instance, so each successful call needs a matching
  // InstanceRelease.
  InstanceAddRef(CreatingIID);
}

HRESULT TVqAPI::EnumPackages(TVqEnumPackagesEvent event) {
  if (event.Code == nullptr) return S_OK;
  return SafeCall([&] {
    for (size_t i = 0; i < Packages.Packages().size(); ++i) {
      // A copy, with the size read again each round, because the callback may change the table.
      const rPackage package = Packages.Packages()[i];
      const Bstr file_name(package.FileName);
      // The first flag means factories without a loaded library, the second that either is there.
      // Handle 0 with 3 factories gives true and true, a loaded library false and true, neither
      // gives false twice.
      event.Code(event.Self, package.PackageID, file_name.get(),
                 package.Handle == 0 && package.FactoryCount > 0,
                 package.Handle != 0 || package.FactoryCount > 0, package.OnDemand,
                 package.LoadTime, package.LoadCount, package.TotalLoadTime, package.FailureCount,
                 package.LockCount);
    }
  });
}

HRESULT TVqAPI::EnumInterfaces(TVqEnumInterfacesEvent event) {
  if (event.Code == nullptr) return S_OK;
  return SafeCall([&] {
    for (int32_t i = 0; i < Registry.Count(); ++i) {
      const rInterface& record = *static_cast<rInterface*>(Registry.ElementData(i));
      const Bstr name(record.Name);
      event.Code(event.Self, record.PackageID, record.PackageID, record.IID, name.get(),
                 record.Singleton, record.HasFactory, record.InstanceCount, record.RefCount,
                 record.FailureCount);
    }
  });
}

HRESULT TVqAPI::GetLog(IVqStringList** lines) {
  if (lines == nullptr) return E_POINTER;
  *lines = LogLines.get();
  // The caller gets a reference of its own, so the list survives a later FreeLog. After FreeLog
  // the result is null, still with S_OK.
  if (*lines != nullptr) (*lines)->AddRef();
  return S_OK;
}

void TVqAPI::Log(BSTR text, VqBool verbose) { AddLogLine(Bstr::BstrToUtf8(text), verbose != 0); }

void TVqAPI::AddLogLine(const std::string& text, bool verbose) {
  if (!LogLines || (verbose && !VerboseLog)) return;
  // The text is cut before the time stamp is added, so a long text can not push the stamp off the
  // line.
  std::string line = FirstChars(text, kLogLineChars) + " ";
  if (clock_ != nullptr && locale_ != nullptr) {
    // The system's default date-time text: the short date, a blank, the long time.
    const platform::LocalTime now = clock_->LocalNow();
    line += unicode::Utf16ToUtf8(locale_->AnsiToUtf16(locale_->ShortDate(now))) + " " +
            unicode::Utf16ToUtf8(locale_->AnsiToUtf16(locale_->LongTime(now)));
  }
  // New lines go in at the front, so the cut to the limit removes the oldest.
  LogLines->Insert(0, std::move(line));
  LogLines->Truncate(kLogLines);
}

std::vector<std::string> TVqAPI::LogLinesCopy() const {
  return LogLines ? LogLines->Lines() : std::vector<std::string>{};
}

ScopedVqAPI::ScopedVqAPI(const VqApiSettings& settings)
    : api_(ComPtr<TVqAPI>(new TVqAPI(settings)).Detach()) {
  Framework().VqAPI = api_;
  Framework().message_boxes = settings.message_boxes;
}

ScopedVqAPI::~ScopedVqAPI() {
  IVqAPI* api = Framework().VqAPI;
  // Cleared before the release, so code that runs while the object is destroyed finds no VqAPI
  // instead of a half-destroyed one.
  Framework().VqAPI = nullptr;
  Framework().message_boxes = nullptr;
  if (api != nullptr) api->Release();
}

}  // namespace framework
