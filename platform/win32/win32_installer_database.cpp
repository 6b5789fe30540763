/*
 * Opens Windows Installer databases and wraps the raw msi.dll handles for databases, views,
 * records and summary information in owning objects. Open looks up the functions first and shares
 * the table with the database, which passes it on to the objects it makes. A query runs from
 * OpenView through Execute to Fetch, with values for its parameters supplied in a record from
 * CreateRecord. Objects returned through a reference parameter are set only on success, so the
 * result code must be tested first. Changes are written out by Commit, and summary changes need
 * Persist before that.
 */
#include "platform/win32/win32_installer_database.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "platform/win32/buffer_text.h"

namespace platform {
namespace {

using MsiHandle = unsigned long;

// msi.dll takes the open mode in the place of a path and knows it by its pointer value, so these
// small numbers are cast to a string pointer and not written as text.
constexpr uintptr_t kPersistReadOnly = 0;
constexpr uintptr_t kPersistDirect = 2;
// What msi.dll returns for an integer field that is null or cannot be read as a number; as an
// int32_t it is -2147483648.
constexpr int32_t kNullInteger = static_cast<int32_t>(0x80000000u);
constexpr UINT kTypeInteger = 3;  // VT_I4
constexpr UINT kTypeText = 30;    // VT_LPSTR

// The msi.dll functions the handles below call, looked up once per database.
struct MsiFunctions {
  // The wrappers call these pointers without testing them. That holds because Open creates a
  // database only after Load has returned true.
  UINT(WINAPI* close_handle)(MsiHandle) = nullptr;
  MsiHandle(WINAPI* create_record)(UINT) = nullptr;
  int(WINAPI* record_get_integer)(MsiHandle, UINT) = nullptr;
  UINT(WINAPI* record_get_string)(MsiHandle, UINT, LPSTR, LPDWORD) = nullptr;
  UINT(WINAPI* record_set_integer)(MsiHandle, UINT, int) = nullptr;
  UINT(WINAPI* record_set_string)(MsiHandle, UINT, LPCSTR) = nullptr;
  UINT(WINAPI* open_view)(MsiHandle, LPCSTR, MsiHandle*) = nullptr;
  UINT(WINAPI* view_execute)(MsiHandle, MsiHandle) = nullptr;
  UINT(WINAPI* view_fetch)(MsiHandle, MsiHandle*) = nullptr;
  UINT(WINAPI* view_modify)(MsiHandle, int, MsiHandle) = nullptr;
  UINT(WINAPI* view_close)(MsiHandle) = nullptr;
  UINT(WINAPI* get_summary)(MsiHandle, LPCSTR, UINT, MsiHandle*) = nullptr;
  UINT(WINAPI* summary_get)
  (MsiHandle, UINT, PUINT, PINT, FILETIME*, LPSTR, LPDWORD) = nullptr;
  UINT(WINAPI* summary_set)(MsiHandle, UINT, UINT, INT, FILETIME*, LPCSTR) = nullptr;
  UINT(WINAPI* summary_persist)(MsiHandle) = nullptr;
  UINT(WINAPI* commit)(MsiHandle) = nullptr;

  bool Load(LazyLibrary& msi) {
    close_handle = msi.Get<decltype(close_handle)>("MsiCloseHandle");
    create_record = msi.Get<decltype(create_record)>("MsiCreateRecord");
    record_get_integer = msi.Get<decltype(record_get_integer)>("MsiRecordGetInteger");
    record_get_string = msi.Get<decltype(record_get_string)>("MsiRecordGetStringA");
    record_set_integer = msi.Get<decltype(record_set_integer)>("MsiRecordSetInteger");
    record_set_string = msi.Get<decltype(record_set_string)>("MsiRecordSetStringA");
    open_view = msi.Get<decltype(open_view)>("MsiDatabaseOpenViewA");
    view_execute = msi.Get<decltype(view_execute)>("MsiViewExecute");
    view_fetch = msi.Get<decltype(view_fetch)>("MsiViewFetch");
    view_modify = msi.Get<decltype(view_modify)>("MsiViewModify");
    view_close = msi.Get<decltype(view_close)>("MsiViewClose");
    get_summary = msi.Get<decltype(get_summary)>("MsiGetSummaryInformationA");
    summary_get = msi.Get<decltype(summary_get)>("MsiSummaryInfoGetPropertyA");
    summary_set = msi.Get<decltype(summary_set)>("MsiSummaryInfoSetPropertyA");
    summary_persist = msi.Get<decltype(summary_persist)>("MsiSummaryInfoPersist");
    commit = msi.Get<decltype(commit)>("MsiDatabaseCommit");
    // All or nothing: one function that cannot be found makes the whole load fail.
    return close_handle && create_record && record_get_integer && record_get_string &&
           record_set_integer && record_set_string && open_view && view_execute && view_fetch &&
           view_modify && view_close && get_summary && summary_get && summary_set &&
           summary_persist && commit;
  }
};

using Functions = std::shared_ptr<const MsiFunctions>;

// Owns one msi.dll handle; closes it once.
class MsiHandleOwner {
 public:
  MsiHandleOwner(Functions msi, MsiHandle handle) : msi_(std::move(msi)), handle_(handle) {}
  // Two owners of one handle would close it twice.
  MsiHandleOwner(const MsiHandleOwner&) = delete;
  MsiHandleOwner& operator=(const MsiHandleOwner&) = delete;
  ~MsiHandleOwner() {
    // Zero means no handle; create_record returns it on failure, for instance.
    if (handle_ != 0) msi_->close_handle(handle_);
  }
  MsiHandle get() const { return handle_; }

 private:
  // Shared so that close_handle can still be reached when this object outlives the database it
  // came from.
  Functions msi_;
  MsiHandle handle_;
};

class Win32Record : public DatabaseRecord {
 public:
  // Members are initialized in the order of their declaration, so msi_ takes its copy before msi
  // is moved into handle_. Declaring handle_ first would leave msi_ empty. The other wrappers rely
  // on the same order.
  Win32Record(Functions msi, MsiHandle handle) : msi_(msi), handle_(std::move(msi), handle) {}

  // Record fields are numbered from 1. A null field comes back as nullopt, not as the marker
  // number.
  std::optional<int32_t> GetInteger(uint32_t field) override {
    const int value = msi_->record_get_integer(handle_.get(), field);
    if (value == kNullInteger) return std::nullopt;
    return value;
  }
  std::string GetString(uint32_t field) override {
    std::string value(MAX_PATH, '\0');
    DWORD size = static_cast<DWORD>(value.size());
    UINT result = msi_->record_get_string(handle_.get(), field, value.data(), &size);
    // The first try has room for MAX_PATH characters. For a text of 40000 it reports 40000 without
    // the null, so ++size gives a buffer of 40001 for the second try.
    if (result == ERROR_MORE_DATA) {
      value.assign(++size, '\0');
      result = msi_->record_get_string(handle_.get(), field, value.data(), &size);
    }
    // A failed read looks the same to the caller as an empty field.
    if (result != ERROR_SUCCESS) return {};
    return BufferText(value.data(), size, value.size());
  }
  uint32_t SetInteger(uint32_t field, int32_t value) override {
    return msi_->record_set_integer(handle_.get(), field, value);
  }
  uint32_t SetString(uint32_t field, const std::string& value) override {
    return msi_->record_set_string(handle_.get(), field, value.c_str());
  }

  MsiHandle get() const { return handle_.get(); }

 private:
  Functions msi_;
  MsiHandleOwner handle_;
};

MsiHandle RecordHandle(DatabaseRecord* record) {
  auto* own = dynamic_cast<Win32Record*>(record);
  return own == nullptr ? 0 : own->get();
}

class Win32View : public DatabaseView {
 public:
  Win32View(Functions msi, MsiHandle handle) : msi_(msi), handle_(std::move(msi), handle) {}
  // The destructor body runs before the members are destroyed, so the view is closed while its
  // handle is still open.
  ~Win32View() override { msi_->view_close(handle_.get()); }

  uint32_t Execute(DatabaseRecord* parameters) override {
    return msi_->view_execute(handle_.get(), RecordHandle(parameters));
  }
  uint32_t Fetch(std::unique_ptr<DatabaseRecord>& record) override {
    MsiHandle fetched = 0;
    const UINT result = msi_->view_fetch(handle_.get(), &fetched);
    // At the end of the rows the result is ERROR_NO_MORE_ITEMS and record keeps the row fetched
    // before, so a loop must stop on the result and not on a null record.
    if (result == ERROR_SUCCESS) record = std::make_unique<Win32Record>(msi_, fetched);
    return result;
  }
  uint32_t Modify(int mode, DatabaseRecord& record) override {
    return msi_->view_modify(handle_.get(), mode, RecordHandle(&record));
  }

 private:
  Functions msi_;
  MsiHandleOwner handle_;
};

class Win32Summary : public SummaryInformation {
 public:
  Win32Summary(Functions msi, MsiHandle handle) : msi_(msi), handle_(std::move(msi), handle) {}

  std::optional<std::string> GetString(uint32_t property) override {
    std::string value(MAX_PATH, '\0');
    DWORD size = static_cast<DWORD>(value.size());
    UINT type = 0;
    INT integer = 0;
    FILETIME time{};
    UINT result =
        msi_->summary_get(handle_.get(), property, &type, &integer, &time, value.data(), &size);
    if (result == ERROR_MORE_DATA) {
      value.assign(++size, '\0');
      result =
          msi_->summary_get(handle_.get(), property, &type, &integer, &time, value.data(), &size);
    }
    // A property that is not set can be reported as success with an empty type, and a number or a
    // time leaves the buffer without a text, so the type has to be checked too.
    if (result != ERROR_SUCCESS || type != kTypeText) return std::nullopt;
    return BufferText(value.data(), size, value.size());
  }
  std::optional<int32_t> GetInteger(uint32_t property) override {
    UINT type = 0;
    INT integer = 0;
    FILETIME time{};
    DWORD size = 0;
    // No text buffer is passed, as only the type and the integer matter here. A text property is
    // turned away by its type, whatever code comes back.
    const UINT result =
        msi_->summary_get(handle_.get(), property, &type, &integer, &time, nullptr, &size);
    if (result != ERROR_SUCCESS || (type != kTypeInteger && type != 2)) return std::nullopt;
    return integer;
  }
  uint32_t SetString(uint32_t property, const std::string& value) override {
    // The type tells msi.dll which of the value arguments to read; the integer and the time are
    // ignored for a text.
    return msi_->summary_set(handle_.get(), property, kTypeText, 0, nullptr, value.c_str());
  }
  uint32_t SetInteger(uint32_t property, int32_t value) override {
    return msi_->summary_set(handle_.get(), property, kTypeInteger, value, nullptr, nullptr);
  }
  // Writes the properties set so far to the summary stream; call it once, after the last of them
  // is set.
  uint32_t Persist() override { return msi_->summary_persist(handle_.get()); }

 private:
  Functions msi_;
  MsiHandleOwner handle_;
};

class Win32Database : public InstallerDatabase {
 public:
  Win32Database(Functions msi, MsiHandle handle) : msi_(msi), handle_(std::move(msi), handle) {}

  // Only prepares the query; nothing runs until the view's Execute.
  uint32_t OpenView(const std::string& query, std::unique_ptr<DatabaseView>& view) override {
    MsiHandle opened = 0;
    const UINT result = msi_->open_view(handle_.get(), query.c_str(), &opened);
    if (result == ERROR_SUCCESS) view = std::make_unique<Win32View>(msi_, opened);
    return result;
  }
  std::unique_ptr<DatabaseRecord> CreateRecord(uint32_t fields) override {
    // Never returns null: if msi.dll cannot make the record, the object holds handle 0.
    return std::make_unique<Win32Record>(msi_, msi_->create_record(fields));
  }
  uint32_t GetSummaryInformation(uint32_t update_count,
                                 std::unique_ptr<SummaryInformation>& summary) override {
    MsiHandle opened = 0;
    // The path is null because the database is already open. update_count is the most properties
    // that may be changed, so 0 opens the summary for reading only.
    const UINT result = msi_->get_summary(handle_.get(), nullptr, update_count, &opened);
    if (result == ERROR_SUCCESS) summary = std::make_unique<Win32Summary>(msi_, opened);
    return result;
  }
  uint32_t Commit() override { return msi_->commit(handle_.get()); }

 private:
  Functions msi_;
  MsiHandleOwner handle_;
};

}  // namespace

uint32_t Win32InstallerDatabases::OpenDirect(const std::string& path,
                                             std::unique_ptr<InstallerDatabase>& database) {
  return Open(path, kPersistDirect, database);
}

uint32_t Win32InstallerDatabases::OpenReadOnly(const std::string& path,
                                               std::unique_ptr<InstallerDatabase>& database) {
  return Open(path, kPersistReadOnly, database);
}

uint32_t Win32InstallerDatabases::Open(const std::string& path, uintptr_t persist,
                                       std::unique_ptr<InstallerDatabase>& database) {
  auto msi = std::make_shared<MsiFunctions>();
  // A missing msi.dll ends here as well, since none of its functions can then be found.
  if (!msi->Load(msi_)) return ERROR_PROC_NOT_FOUND;
  using MsiOpenDatabase = UINT(WINAPI*)(LPCSTR, LPCSTR, MsiHandle*);
  auto open = msi_.Get<MsiOpenDatabase>("MsiOpenDatabaseA");
  if (open == nullptr) return ERROR_PROC_NOT_FOUND;
  MsiHandle handle = 0;
  const UINT result = open(path.c_str(), reinterpret_cast<LPCSTR>(persist), &handle);
  // On failure database is left untouched, and the function table goes with the local pointer.
  if (result == ERROR_SUCCESS) database = std::make_unique<Win32Database>(std::move(msi), handle);
  return result;
}

}  // namespace platform
