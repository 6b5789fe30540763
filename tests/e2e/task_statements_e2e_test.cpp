// Packed setups schedule a task through Wine's Task Scheduler 1.0, which keeps real job files in
// the tasks folder; the test reads the job back through the same interfaces from its own process.
// They write and remove Media Center entries, which the test reads from the registry, and register
// a game with Games Explorer through the project's test library packed as "GAMEUX".
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: mstask.h needs its types.
#include <mstask.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/win32/com_pointer.h"
#include "platform/win32/com_scope.h"
#include "platform/win32/task_scheduler_guids.h"
#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

constexpr char kTasksProductCode[] = "{44444444-2222-3333-4444-777777777777}";
constexpr wchar_t kTaskJob[] = L"Qex E2E Backup";

// A job as the scheduler reports it to this process.
struct StoredJob {
  std::wstring application;
  std::wstring parameters;
  std::wstring working_directory;
  DWORD flags = 0;
  WORD trigger_count = 0;
  TASK_TRIGGER trigger{};
};

std::wstring TakeTaskText(LPWSTR text) {
  std::wstring copy = text != nullptr ? text : L"";
  CoTaskMemFree(text);
  return copy;
}

// The job read through ITaskScheduler; nullopt when the scheduler has no such task.
std::optional<StoredJob> ReadJob(const wchar_t* name) {
  const platform::ComScope com;
  platform::ComPointer<ITaskScheduler> scheduler;
  if (FAILED(CoCreateInstance(platform::kClsidTaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                              platform::kIidTaskScheduler,
                              reinterpret_cast<void**>(scheduler.put())))) {
    ADD_FAILURE() << "no Task Scheduler";
    return std::nullopt;
  }
  platform::ComPointer<ITask> task;
  if (FAILED(scheduler->Activate(name, platform::kIidTask,
                                 reinterpret_cast<IUnknown**>(task.put())))) {
    return std::nullopt;
  }
  StoredJob job;
  LPWSTR text = nullptr;
  if (SUCCEEDED(task->GetApplicationName(&text))) job.application = TakeTaskText(text);
  if (SUCCEEDED(task->GetParameters(&text))) job.parameters = TakeTaskText(text);
  if (SUCCEEDED(task->GetWorkingDirectory(&text))) job.working_directory = TakeTaskText(text);
  task->GetFlags(&job.flags);
  task->GetTriggerCount(&job.trigger_count);
  platform::ComPointer<ITaskTrigger> trigger;
  if (job.trigger_count > 0 && SUCCEEDED(task->GetTrigger(0, trigger.put()))) {
    job.trigger.cbTriggerSize = sizeof(TASK_TRIGGER);
    trigger->GetTrigger(&job.trigger);
  }
  return job;
}

// "Schedule Task" with the parameters in their order after the name and the computer.
std::string ScheduleTask(const std::vector<std::string>& params) {
  std::vector<std::string> all = {"Qex E2E Backup", ""};
  all.insert(all.end(), params.begin(), params.end());
  return Statement("Schedule Task", all);
}

class TaskStatementsRunTest : public testing::Test {
 protected:
  TaskStatementsRunTest() : setup("e2e_tasks") {}
  TaskStatementsRunTest(const char* folder, const char* program) : setup(folder, program) {}

  unsigned long Run(const std::string& statements) {
    setup.Pack(ProductSource(kTasksProductCode, "E2E Tasks") + statements);
    setup.AddResource("good.res");
    return setup.Run();
  }

  std::string Log() const {
    std::string text;
    for (const std::string& line : setup.LogLines()) text += line + "\n";
    return text;
  }

  SetupFolder setup;
};

TEST_F(TaskStatementsRunTest, SchedulesAWeeklyTaskChangesItInPlaceAndDeletesIt) {
  Run(Statement("Delete Scheduled Task", {"Qex E2E Backup", ""}));
  ASSERT_FALSE(ReadJob(kTaskJob).has_value());

  // Every Monday at 15:30, interactive, only when connected to the Internet.
  ASSERT_EQ(
      Run(ScheduleTask({"FALSE", "FALSE", "TRUE", "Every Monday", "3:30 PM", "TRUE", "TRUE|FALSE",
                        "C:\\windows\\notepad.exe", "C:\\windows", "/a \"read me.txt\"", "", ""})),
      0u)
      << Log();
  std::optional<StoredJob> job = ReadJob(kTaskJob);
  ASSERT_TRUE(job.has_value()) << Log();
  EXPECT_EQ(job->application, L"C:\\windows\\notepad.exe");
  EXPECT_EQ(job->parameters, L"/a \"read me.txt\"");
  EXPECT_EQ(job->working_directory, L"C:\\windows");
  EXPECT_EQ(job->flags, DWORD{TASK_FLAG_INTERACTIVE | TASK_FLAG_RUN_IF_CONNECTED_TO_INTERNET});
  ASSERT_EQ(job->trigger_count, 1);
  EXPECT_EQ(job->trigger.TriggerType, TASK_TIME_TRIGGER_WEEKLY);
  EXPECT_EQ(job->trigger.Type.Weekly.rgfDaysOfTheWeek, TASK_MONDAY);
  EXPECT_EQ(job->trigger.Type.Weekly.WeeksInterval, 1);
  EXPECT_EQ(job->trigger.wStartHour, 15);
  EXPECT_EQ(job->trigger.wStartMinute, 30);
  SYSTEMTIME today{};
  GetLocalTime(&today);
  EXPECT_EQ(job->trigger.wBeginYear, today.wYear);

  // A second Schedule Task of the name changes the task in place: a daily trigger, run only
  // while a user is logged on.
  ASSERT_EQ(Run(ScheduleTask({"FALSE", "FALSE", "TRUE", "every day", "9:05", "FALSE", "FALSE",
                              "C:\\windows\\regedit.exe", "C:\\", "", "", ""})),
            0u);
  job = ReadJob(kTaskJob);
  ASSERT_TRUE(job.has_value()) << Log();
  EXPECT_EQ(job->application, L"C:\\windows\\regedit.exe");
  EXPECT_EQ(job->parameters, L"");
  EXPECT_EQ(job->working_directory, L"C:\\");
  EXPECT_EQ(job->flags, DWORD{TASK_FLAG_RUN_ONLY_IF_LOGGED_ON});
  ASSERT_EQ(job->trigger_count, 1);
  EXPECT_EQ(job->trigger.TriggerType, TASK_TIME_TRIGGER_DAILY);
  EXPECT_EQ(job->trigger.Type.Daily.DaysInterval, 1);
  EXPECT_EQ(job->trigger.wStartHour, 9);
  EXPECT_EQ(job->trigger.wStartMinute, 5);

  ASSERT_EQ(Run(Statement("Delete Scheduled Task", {"Qex E2E Backup", ""})), 0u);
  EXPECT_FALSE(ReadJob(kTaskJob).has_value());
}

TEST_F(TaskStatementsRunTest, ANameOutsideTheTasksFolderIsRefused) {
  ASSERT_EQ(Run(Statement("Schedule Task",
                          {"..\\..\\qex_escaped", "", "FALSE", "FALSE", "FALSE", "", "", "FALSE",
                           "FALSE", "C:\\windows\\notepad.exe", "", "", "", ""})),
            0u);
  EXPECT_EQ(GetFileAttributesA("C:\\qex_escaped.job"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA("C:\\windows\\qex_escaped.job"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(LogMentions(setup, "Schedule Task \"..\\..\\qex_escaped\": refused")) << Log();
}

constexpr char kMediaCenterStartMenu[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Media Center\\Extensibility\\Categories\\"
    "Start Menu\\{QEX-E2E-PLAYER}";
constexpr char kMediaCenterApplication[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Media Center\\Extensibility\\Applications\\"
    "{QEX-E2E-PLAYER}";

struct RegistryKeyClose {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyClose>;

// A key under HKEY_LOCAL_MACHINE opened for reading, in the registry view `view` names (0: this
// process's own); empty when it cannot be opened.
RegistryKey OpenMachineKey(const std::string& key, REGSAM view = 0) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &handle) !=
      ERROR_SUCCESS) {
    return nullptr;
  }
  return RegistryKey(handle);
}

// A text value of an open key; "(missing)" without one.
std::string KeyText(const RegistryKey& key, const char* name) {
  char data[512] = {};
  DWORD size = sizeof data;
  if (!key || RegGetValueA(key.get(), nullptr, name, RRF_RT_REG_SZ, nullptr, data, &size) !=
                  ERROR_SUCCESS) {
    return "(missing)";
  }
  return data;
}

// A text value under HKEY_LOCAL_MACHINE as this process sees it (the setup's own view: the test
// program has the setup's bitness); "(missing)" without one.
std::string MachineText(const char* key, const char* name) {
  return KeyText(OpenMachineKey(key), name);
}

bool MachineKeyExists(const char* key) { return OpenMachineKey(key) != nullptr; }

TEST_F(TaskStatementsRunTest, MediaCenterEntriesAreWrittenAndRemoved) {
  ASSERT_EQ(Run(Statement("Set Variable", {"APP", "Kestrova"}) +
                Statement("Create Media Center", {"C:\\Program Files\\$APP$\\player.exe", "", "",
                                                  "{QEX-E2E-PLAYER}", "$APP$ Player"})),
            0u)
      << Log();
  EXPECT_EQ(MachineText(kMediaCenterApplication, "Title"), "Kestrova Player");
  EXPECT_EQ(MachineText(kMediaCenterStartMenu, "AppId"), "{QEX-E2E-PLAYER}");
  EXPECT_EQ(MachineText(kMediaCenterStartMenu, "Title"), "Kestrova Player");
  EXPECT_EQ(MachineText(kMediaCenterStartMenu, "Run"), "C:\\Program Files\\Kestrova\\player.exe");
  EXPECT_EQ(MachineText(kMediaCenterStartMenu, "Context"), "(missing)");
  EXPECT_EQ(MachineText(kMediaCenterStartMenu, "ImageUrl"), "(missing)");
  DWORD stamp = 0;
  DWORD size = sizeof stamp;
  EXPECT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, kMediaCenterStartMenu, "TimeStamp", RRF_RT_REG_DWORD,
                         nullptr, &stamp, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(stamp, 141509460u);

  ASSERT_EQ(Run(Statement("Delete Media Center", {"{QEX-E2E-PLAYER}"})), 0u) << Log();
  EXPECT_FALSE(MachineKeyExists(kMediaCenterStartMenu));
  EXPECT_FALSE(MachineKeyExists(kMediaCenterApplication));
}

constexpr char kGameUXRoot[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\GameUX";
constexpr char kGameFolder[] = "C:\\Qex E2E Game";
constexpr char kGameDefinition[] = "C:\\Qex E2E Game\\game.dll";

// Games Explorer keeps one list of games for programs of both bitnesses, in the 64-bit registry
// view: a 32-bit process on 64-bit Windows reads it through KEY_WOW64_64KEY, which 32-bit Windows
// ignores. A key of the games list opened for reading; empty when it cannot be opened.
RegistryKey OpenGameUXKey(const std::string& key) { return OpenMachineKey(key, KEY_WOW64_64KEY); }

// The subkey names of a key of the games list.
std::vector<std::string> GameUXSubkeys(const std::string& key) {
  std::vector<std::string> names;
  const RegistryKey opened = OpenGameUXKey(key);
  if (!opened) return names;
  char name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = sizeof name;
    if (RegEnumKeyExA(opened.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, length);
  }
  return names;
}

// A game Games Explorer lists: its key, the key that holds its games ("Games" for every user, a
// user's security id for one user) and its values.
struct ListedGame {
  std::string key;
  std::string scope_key;
  std::string title;
  std::string install_folder;
};

// The games registered with the definition file, read from the registry.
std::vector<ListedGame> ListedGames(const std::string& definition) {
  std::vector<ListedGame> games;
  for (const std::string& scope_key : GameUXSubkeys(kGameUXRoot)) {
    const std::string scope = std::string(kGameUXRoot) + "\\" + scope_key;
    for (const std::string& instance : GameUXSubkeys(scope)) {
      const std::string key = scope + "\\" + instance;
      const RegistryKey game = OpenGameUXKey(key);
      if (KeyText(game, "ConfigGDFBinaryPath") != definition) continue;
      games.push_back(
          {key, scope_key, KeyText(game, "Title"), KeyText(game, "ConfigApplicationPath")});
    }
  }
  return games;
}

std::optional<ListedGame> FindListedGame(const std::string& definition) {
  std::vector<ListedGame> games = ListedGames(definition);
  if (games.empty()) return std::nullopt;
  return std::move(games.front());
}

// Removes what a failed or interrupted run left listed, so that it cannot pass for a later
// run's registration.
void ForgetListedGames(const std::string& definition) {
  for (const ListedGame& game : ListedGames(definition)) {
    const LONG deleted = RegDeleteKeyExA(HKEY_LOCAL_MACHINE, game.key.c_str(), KEY_WOW64_64KEY, 0);
    if (deleted != ERROR_SUCCESS) ADD_FAILURE() << "cannot delete " << game.key << ": " << deleted;
  }
}

// What Wine needs for these setups, set for the test and put back afterwards. Wine loads its own
// gameux.dll for every library of that file name, also one loaded by its path: the setup program
// (named for these tests) is told to load the file it wrote (the per-program DLL override
// "*gameux" native first), the system's Games Explorer object still being Wine's. That object
// reads the game definition through mshtml's res: protocol, which the test prefixes do not list
// as the protocol's handler (and which the test program's environment lets the setups load).
constexpr char kGamesProgram[] = "games_setup";

class GameUXWineSettings {
 public:
  GameUXWineSettings() {
    made_handler_ = !MachineKeyExists(kResHandler) &&
                    WriteText(HKEY_LOCAL_MACHINE, kResHandler, "CLSID", kResProtocol);
    WriteText(HKEY_CURRENT_USER, program_overrides_.c_str(), "*gameux", "native,builtin");
  }
  GameUXWineSettings(const GameUXWineSettings&) = delete;
  GameUXWineSettings& operator=(const GameUXWineSettings&) = delete;
  ~GameUXWineSettings() {
    if (made_handler_) RegDeleteKeyA(HKEY_LOCAL_MACHINE, kResHandler);
    RegDeleteKeyA(HKEY_CURRENT_USER, program_overrides_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, program_defaults_.c_str());
  }

 private:
  static bool WriteText(HKEY root, const char* key_name, const char* name, const char* text) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, key_name, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
      ADD_FAILURE() << "cannot create " << key_name;
      return false;
    }
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(std::string(text).size() + 1));
    RegCloseKey(key);
    return true;
  }

  static constexpr char kResHandler[] = "Software\\Classes\\PROTOCOLS\\Handler\\res";
  // mshtml's resource protocol.
  static constexpr char kResProtocol[] = "{3050F3BC-98B5-11CF-BB82-00AA00BDCE0B}";
  const std::string program_defaults_ =
      std::string("Software\\Wine\\AppDefaults\\") + kGamesProgram + ".exe";
  const std::string program_overrides_ = program_defaults_ + "\\DllOverrides";
  bool made_handler_ = false;
};

class GamesExplorerRunTest : public TaskStatementsRunTest {
 protected:
  GamesExplorerRunTest() : TaskStatementsRunTest("e2e_games", kGamesProgram) {
    ForgetListedGames(kGameDefinition);
    CreateDirectoryA(kGameFolder, nullptr);
    // The test library carries the game's definition: a copy of it is the game's file.
    CopyFileA((TestProgramFolder() + "gameux_helper.dll").c_str(), kGameDefinition, FALSE);
  }
  ~GamesExplorerRunTest() override {
    ForgetListedGames(kGameDefinition);
    platform::RemoveFolderTree(kGameFolder);
  }

  const GameUXWineSettings wine_settings_;

  unsigned long RunWithLibrary(const std::string& statements) {
    setup.Pack(ProductSource(kTasksProductCode, "E2E Games") + statements,
               {{"GAMEUX", FileText(TestProgramFolder() + "gameux_helper.dll")}});
    setup.AddResource("good.res");
    return setup.Run();
  }
};

// ALLUSERS "TRUE" gives the library scope 2, anything else 3; the test library hands the scope
// to IGameExplorer::AddGame as it is, which lists the game for the current user (2) or for every
// user (3).
TEST_F(GamesExplorerRunTest, RegistersTheGameInEachScopeAndRemovesIt) {
  struct Case {
    const char* all_users;
    bool every_user;
  };
  for (const Case& c : {Case{"true", false}, Case{"", true}}) {
    SCOPED_TRACE(c.all_users);
    const std::string create = Statement("Set Variable", {"ALLUSERS", c.all_users}) +
                               Statement("Create Games Explorer", {kGameDefinition, kGameFolder});
    ASSERT_EQ(RunWithLibrary(create), 0u) << Log();
    EXPECT_TRUE(LogMentions(setup, "Games Explorer: GameExplorerInstallA \"" +
                                       std::string(kGameDefinition) + "\" answered 0"))
        << Log();
    const std::optional<ListedGame> game = FindListedGame(kGameDefinition);
    ASSERT_TRUE(game.has_value()) << Log();
    EXPECT_EQ(game->scope_key == "Games", c.every_user) << game->scope_key;
    EXPECT_EQ(game->title, "Qex E2E Game");
    EXPECT_EQ(game->install_folder, kGameFolder);

    ASSERT_EQ(RunWithLibrary(Statement("Delete Games Explorer", {kGameDefinition})), 0u) << Log();
    EXPECT_FALSE(FindListedGame(kGameDefinition).has_value()) << Log();
  }
}

// A setup program without the library: both statements end, the run goes on to its end, and the
// debug log says why.
TEST_F(GamesExplorerRunTest, WithoutTheLibraryTheStatementsEndAndTheLogSaysWhy) {
  ASSERT_EQ(Run(Statement("Create Games Explorer", {kGameDefinition, kGameFolder}) +
                Statement("Delete Games Explorer", {kGameDefinition}) +
                Statement("Terminate with Exit Code", {"6"})),
            6u)
      << Log();
  EXPECT_TRUE(LogMentions(setup, "Games Explorer: the setup program carries no resource GAMEUX"))
      << Log();
  EXPECT_TRUE(LogMentions(setup, "does not load or has no GameExplorerInstallA")) << Log();
  EXPECT_TRUE(LogMentions(setup, "does not load or has no GameExplorerUninstallA")) << Log();
  EXPECT_FALSE(FindListedGame(kGameDefinition).has_value());
}

}  // namespace
}  // namespace qex::e2e
