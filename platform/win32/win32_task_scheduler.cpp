/*
 * Manages Task Scheduler 1.0 jobs through COM, translating between the program's ANSI strings and
 * plain records and the system's wide strings and structures. StartScheduler gets the scheduler
 * running; Connect then yields a connection, which opens or creates tasks, which in turn hand out
 * triggers. Changes to a task or its triggers reach the job file when the task's Save is called.
 * HRESULTs are passed to the caller as they are. Connections, tasks and triggers hold COM
 * pointers, so they must be gone before the Win32TaskScheduler that keeps COM initialized.
 */
#include "platform/win32/win32_task_scheduler.h"

#include <windows.h>
// windows.h first: mstask.h needs its types.
#include <mstask.h>

#include <memory>
#include <type_traits>

#include "platform/win32/com_pointer.h"
#include "platform/win32/com_scope.h"
#include "platform/win32/task_scheduler_guids.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

constexpr GUID kIidPersistFile = {
    0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Lets unique_ptr close service handles on each return path, for the service manager as well as
// for a service.
struct SchedulerServiceCloser {
  void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using SchedulerService = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, SchedulerServiceCloser>;

// The name the system takes for a job file name: the task name without ".job". Windows adds the
// extension to either form; Wine's scheduler refuses a name with a dot.
std::wstring SystemTaskName(const std::string& file_name) {
  std::wstring name = ToWide(file_name);
  // The size test keeps the pointer inside the text when the name is shorter than the extension.
  // Case is ignored: Backup.JOB has 10 characters, is cut to 6 and becomes Backup.
  if (name.size() >= 4 && _wcsicmp(name.c_str() + name.size() - 4, L".job") == 0) {
    name.resize(name.size() - 4);
  }
  return name;
}

// A text the scheduler allocated (CoTaskMemAlloc), as ANSI; the text is freed.
std::string TakeSchedulerText(LPWSTR text) {
  // Out parameters that a failed call left null end up here and become an empty string.
  if (text == nullptr) return std::string();
  std::string ansi = ToAnsi(text);
  CoTaskMemFree(text);
  return ansi;
}

// Copies a record field by field into the system's structure. FromSystemTrigger is the inverse, so
// a field added to one must be added to the other or it is lost when a trigger is read, changed
// and written back.
TASK_TRIGGER ToSystemTrigger(const TaskTriggerRecord& record) {
  TASK_TRIGGER trigger{};
  // The scheduler requires the structure's size to be filled in.
  trigger.cbTriggerSize = sizeof(TASK_TRIGGER);
  trigger.wBeginYear = record.begin_year;
  trigger.wBeginMonth = record.begin_month;
  trigger.wBeginDay = record.begin_day;
  trigger.wEndYear = record.end_year;
  trigger.wEndMonth = record.end_month;
  trigger.wEndDay = record.end_day;
  trigger.wStartHour = record.start_hour;
  trigger.wStartMinute = record.start_minute;
  trigger.MinutesDuration = record.minutes_duration;
  trigger.MinutesInterval = record.minutes_interval;
  trigger.rgFlags = record.flags;
  trigger.TriggerType = static_cast<TASK_TRIGGER_TYPE>(record.trigger_type);
  // Type is a union whose valid member depends on TriggerType. Its bytes are moved unread, which
  // needs equal sizes on both sides; the copy back in FromSystemTrigger relies on this check too.
  static_assert(sizeof(trigger.Type) == sizeof(record.type_data));
  memcpy(&trigger.Type, record.type_data.data(), sizeof(trigger.Type));
  trigger.wRandomMinutesInterval = record.random_minutes_interval;
  return trigger;
}

TaskTriggerRecord FromSystemTrigger(const TASK_TRIGGER& trigger) {
  TaskTriggerRecord record;
  record.begin_year = trigger.wBeginYear;
  record.begin_month = trigger.wBeginMonth;
  record.begin_day = trigger.wBeginDay;
  record.end_year = trigger.wEndYear;
  record.end_month = trigger.wEndMonth;
  record.end_day = trigger.wEndDay;
  record.start_hour = trigger.wStartHour;
  record.start_minute = trigger.wStartMinute;
  record.minutes_duration = trigger.MinutesDuration;
  record.minutes_interval = trigger.MinutesInterval;
  record.flags = trigger.rgFlags;
  record.trigger_type = static_cast<uint32_t>(trigger.TriggerType);
  memcpy(record.type_data.data(), &trigger.Type, sizeof(trigger.Type));
  record.random_minutes_interval = trigger.wRandomMinutesInterval;
  return record;
}

// Owns one trigger of a task. SetTrigger changes the trigger in memory, and the owning task must
// still be saved.
class Win32TaskTrigger : public ScheduledTaskTrigger {
 public:
  explicit Win32TaskTrigger(ComPointer<ITaskTrigger> trigger) : trigger_(std::move(trigger)) {}

  int32_t GetTrigger(TaskTriggerRecord& record) override {
    TASK_TRIGGER trigger{};
    trigger.cbTriggerSize = sizeof(TASK_TRIGGER);
    const HRESULT result = trigger_->GetTrigger(&trigger);
    // On failure the caller's record keeps its old contents.
    if (SUCCEEDED(result)) record = FromSystemTrigger(trigger);
    return result;
  }
  int32_t SetTrigger(const TaskTriggerRecord& record) override {
    TASK_TRIGGER trigger = ToSystemTrigger(record);
    return trigger_->SetTrigger(&trigger);
  }

 private:
  ComPointer<ITaskTrigger> trigger_;
};

// Owns one open task. Its setters change the task in memory, and Save writes it to the job file.
// The wide temporaries passed to the setters live until the call returns.
class Win32Task : public ScheduledTask {
 public:
  explicit Win32Task(ComPointer<ITask> task) : task_(std::move(task)) {}

  int32_t SetApplicationName(const std::string& name) override {
    return task_->SetApplicationName(ToWide(name).c_str());
  }
  int32_t SetParameters(const std::string& parameters) override {
    return task_->SetParameters(ToWide(parameters).c_str());
  }
  int32_t SetWorkingDirectory(const std::string& folder) override {
    return task_->SetWorkingDirectory(ToWide(folder).c_str());
  }
  int32_t GetFlags(uint32_t& flags) override {
    // DWORD is unsigned long, a different type from uint32_t, so the call needs a variable of its
    // own. A call that fails without writing to it gives the caller 0.
    DWORD value = 0;
    const HRESULT result = task_->GetFlags(&value);
    flags = value;
    return result;
  }
  int32_t SetFlags(uint32_t flags) override { return task_->SetFlags(flags); }
  int32_t SetAccountInformation(const std::string& account, const std::string* password) override {
    // A null password must reach the system as null, which differs from an empty password. The
    // wide copy has a name so that it can be wiped after the call.
    std::wstring wide_password = password != nullptr ? ToWide(*password) : std::wstring();
    const HRESULT result = task_->SetAccountInformation(
        ToWide(account).c_str(), password != nullptr ? wide_password.c_str() : nullptr);
    // An ordinary memset before the string is destroyed could be optimized away; SecureZeroMemory
    // is not. The caller's own password string is left as it is.
    SecureZeroMemory(wide_password.data(), wide_password.size() * sizeof(wchar_t));
    return result;
  }
  int32_t GetTriggerCount(uint16_t& count) override {
    WORD value = 0;
    const HRESULT result = task_->GetTriggerCount(&value);
    count = value;
    return result;
  }
  int32_t GetTrigger(uint16_t index, std::unique_ptr<ScheduledTaskTrigger>& trigger) override {
    ComPointer<ITaskTrigger> found;
    const HRESULT result = task_->GetTrigger(index, found.put());
    // The caller's pointer is replaced on success alone, so a failed call leaves it as it was.
    if (SUCCEEDED(result)) trigger = std::make_unique<Win32TaskTrigger>(std::move(found));
    return result;
  }
  int32_t CreateTrigger(uint16_t& index, std::unique_ptr<ScheduledTaskTrigger>& trigger) override {
    ComPointer<ITaskTrigger> created;
    WORD new_index = 0;
    const HRESULT result = task_->CreateTrigger(&new_index, created.put());
    // The index and the trigger are set together or not at all. The index is what GetTrigger and
    // DeleteTrigger take.
    if (SUCCEEDED(result)) {
      index = new_index;
      trigger = std::make_unique<Win32TaskTrigger>(std::move(created));
    }
    return result;
  }
  int32_t DeleteTrigger(uint16_t index) override { return task_->DeleteTrigger(index); }
  // Writes the task through its IPersistFile interface. A task from NewWorkItem has no job file
  // until this succeeds.
  int32_t Save() override {
    ComPointer<IPersistFile> file;
    const HRESULT result =
        task_->QueryInterface(kIidPersistFile, reinterpret_cast<void**>(file.put()));
    if (FAILED(result)) return result;
    // A null name saves to the task's own file, and TRUE marks the task as unchanged since that
    // save.
    return file->Save(nullptr, TRUE);
  }

 private:
  ComPointer<ITask> task_;
};

// Owns the scheduler object and finds tasks by name. Names pass through SystemTaskName, so a job
// file name works with or without its extension.
class Win32SchedulerConnection : public TaskSchedulerConnection {
 public:
  explicit Win32SchedulerConnection(ComPointer<ITaskScheduler> scheduler)
      : scheduler_(std::move(scheduler)) {}

  int32_t Enumerate(std::vector<std::string>& names) override {
    // Cleared before the first call that can fail, so names from an earlier listing do not survive
    // an error.
    names.clear();
    ComPointer<IEnumWorkItems> items;
    const HRESULT result = scheduler_->Enum(items.put());
    if (FAILED(result)) return result;
    for (;;) {
      LPWSTR* found = nullptr;
      ULONG count = 0;
      // Asks for one name at a time; Next answers S_FALSE once none is left, which ends the loop.
      if (items->Next(1, &found, &count) != S_OK || count == 0 || found == nullptr) break;
      // Two allocations come back for each item, the text and the array that points to it. The
      // text is freed first because its address is read from the array.
      names.push_back(TakeSchedulerText(found[0]));
      CoTaskMemFree(found);
    }
    return S_OK;
  }
  int32_t Activate(const std::string& name, std::unique_ptr<ScheduledTask>& task) override {
    ComPointer<ITask> activated;
    // The cast fits because kIidTask asks for the ITask interface, which is what the pointer then
    // holds.
    const HRESULT result = scheduler_->Activate(SystemTaskName(name).c_str(), kIidTask,
                                                reinterpret_cast<IUnknown**>(activated.put()));
    if (SUCCEEDED(result)) task = std::make_unique<Win32Task>(std::move(activated));
    return result;
  }
  // Makes a new task object under the given name. The caller fills it in and must call Save for it
  // to be kept.
  int32_t NewWorkItem(const std::string& name, std::unique_ptr<ScheduledTask>& task) override {
    ComPointer<ITask> created;
    const HRESULT result =
        scheduler_->NewWorkItem(SystemTaskName(name).c_str(), kClsidTask, kIidTask,
                                reinterpret_cast<IUnknown**>(created.put()));
    if (SUCCEEDED(result)) task = std::make_unique<Win32Task>(std::move(created));
    return result;
  }
  int32_t Delete(const std::string& name) override {
    return scheduler_->Delete(SystemTaskName(name).c_str());
  }
  int32_t GetTargetComputer(std::string& computer) override {
    LPWSTR name = nullptr;
    const HRESULT result = scheduler_->GetTargetComputer(&name);
    // Taken whatever the result, so a call that leaves the pointer null clears the caller's
    // string.
    computer = TakeSchedulerText(name);
    return result;
  }
  int32_t SetTargetComputer(const std::string& computer) override {
    const std::wstring name = ToWide(computer);
    // An empty name is passed as null, which selects the local computer.
    return scheduler_->SetTargetComputer(computer.empty() ? nullptr : name.c_str());
  }

 private:
  ComPointer<ITaskScheduler> scheduler_;
};

// Windows 9x: the System Agent's window, else mstask.exe started from the search path.
bool StartSystemAgent() {
  if (FindWindowA("SAGEWINDOWCLASS", "SYSTEM AGENT COM WINDOW") != nullptr) return true;
  char path[MAX_PATH] = {};
  char* file_part = nullptr;
  if (SearchPathA(nullptr, "mstask.exe", nullptr, MAX_PATH, path, &file_part) != 0) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(path, nullptr, nullptr, nullptr, FALSE,
                       CREATE_NEW_CONSOLE | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                       &process)) {
      // Closing the handles does not end the started program; it only gives up this process's hold
      // on it.
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
      return true;
    }
  }
  // A failed search or start leaves its error code behind, which makes this false. It depends on
  // StartScheduler having cleared the code.
  return GetLastError() == 0;
}

// The NT family: the service "Schedule", started when it does not run.
bool StartScheduleService() {
  const SchedulerService manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager) return GetLastError() == 0;
  SchedulerService service(OpenServiceA(manager.get(), "Schedule", SERVICE_QUERY_STATUS));
  // An account may be refused the right to query yet be allowed to start the service, so the
  // second right is tried before giving up.
  if (!service) service.reset(OpenServiceA(manager.get(), "Schedule", SERVICE_START));
  if (!service) return GetLastError() == 0;
  SERVICE_STATUS status{};
  // A handle opened with the start right alone fails this query, and control goes on to the start
  // below.
  if (QueryServiceStatus(service.get(), &status) && status.dwCurrentState == SERVICE_RUNNING) {
    return true;
  }
  // The first handle usually carries the query right only, so starting needs another one.
  const SchedulerService starter(OpenServiceA(manager.get(), "Schedule", SERVICE_START));
  if (starter && StartServiceA(starter.get(), 0, nullptr)) return true;
  return GetLastError() == 0;
}

}  // namespace

// Defined here, where ComScope is a complete type; the header only declares it, and unique_ptr
// needs the full type to destroy it.
Win32TaskScheduler::Win32TaskScheduler() = default;
Win32TaskScheduler::~Win32TaskScheduler() = default;

bool Win32TaskScheduler::StartScheduler() {
  // Both helpers fall back on GetLastError() == 0 for their answer, so a code left by some earlier
  // call must not be mistaken for theirs.
  SetLastError(0);
  // GetVersion sets the top bit on Windows 9x. Read as a signed number, 0xC0000A04 is negative and
  // picks the System Agent, while 0x00000A00 picks the service.
  return static_cast<LONG>(GetVersion()) >= 0 ? StartScheduleService() : StartSystemAgent();
}

int32_t Win32TaskScheduler::Connect(std::unique_ptr<TaskSchedulerConnection>& connection) {
  // Must come before CoCreateInstance, which fails on a thread without COM. Later connections
  // reuse the same scope.
  if (!com_) com_ = std::make_unique<ComScope>();
  ComPointer<ITaskScheduler> scheduler;
  const HRESULT result =
      CoCreateInstance(kClsidTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, kIidTaskScheduler,
                       reinterpret_cast<void**>(scheduler.put()));
  // On failure the caller's connection is left as it was.
  if (SUCCEEDED(result)) {
    connection = std::make_unique<Win32SchedulerConnection>(std::move(scheduler));
  }
  return result;
}

}  // namespace platform
