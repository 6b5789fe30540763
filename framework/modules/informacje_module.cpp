// The module library VqInformacje.zpk: prints what the program knows of the add-on's place on
// this machine, through the program's own units: the data folder (TAppSettings), the volume it
// lies on (GetVolumeInfo), today's date in Polish words (the constant tables) and the settings
// record (TUstawienia). It works when loaded; a failure is printed and logged. A settings
// document that is not there yet prints "brak"; one that is there but does not load is a
// failure, said on the standard error after the rest of the report and reported to the program.

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "framework/addon/binary/addon_intf.h"
#include "framework/data/binary/dataset_intf.h"
#include "framework/modules/module_connection.h"
#include "framework/modules/settings_load.h"
#include "platform/win32/console_output.h"
#include "platform/win32/win32_clock.h"

namespace framework {
namespace {

using addon::binary::IVqAddonConstants;
using addon::binary::IVqAppSettings;
using addon::binary::IVqVolumeInfo;
using addon::binary::TVqVolumeInfo;
using data::binary::IVqVirtualDataset;

constexpr char kModule[] = "VqInformacje";

// The settings record's fields, in their order.
constexpr const char* kSettingsFields[] = {
    "Folder",           "CzySerwerTestowy",   "StandardZnakow",
    "PrzyczynaKorekty", "WylaczKomunikatUPO", "PominORD_ZU"};

std::string TableText(IVqAddonConstants& constants, const char* table, int32_t index) {
  Bstr text;
  CheckResult(constants.GetTableText(Bstr(table).get(), index, text.Put()));
  return text.ToUtf8();
}

std::string Hex(uint32_t value, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
  return text;
}

std::string DataFolderLine(std::string& data_folder) {
  Bstr folder;
  CheckResult(GetFromProgram<IVqAppSettings>(addon::binary::IID_IVqAppSettings)
                  ->GetDataFolder(folder.Put()));
  data_folder = folder.ToUtf8();
  return "Folder danych: " + data_folder + "\r\n";
}

std::string VolumeLine(const std::string& data_folder) {
  const OLECHAR drive = data_folder.size() >= 2 && data_folder[1] == ':' ? data_folder[0] : L'C';
  TVqVolumeInfo volume{};
  CheckResult(GetFromProgram<IVqVolumeInfo>(addon::binary::IID_IVqVolumeInfo)
                  ->GetVolumeInfo(drive, &volume));
  const Bstr name = Bstr::Attach(volume.VolumeName);
  const Bstr file_system = Bstr::Attach(volume.FileSystemName);
  std::string line = "Wolumin " + std::string(1, static_cast<char>(drive)) + ": ";
  if (volume.SerialNumber == 0xFFFFFFFF && file_system.ToUtf8().empty()) return line + "brak\r\n";
  return line + "etykieta \"" + name.ToUtf8() + "\", numer seryjny " +
         Hex(volume.SerialNumber >> 16, "%04X") + "-" + Hex(volume.SerialNumber & 0xFFFF, "%04X") +
         ", system plików " + file_system.ToUtf8() + ", nazwy do " +
         std::to_string(volume.MaxComponentLength) + " znaków, flagi " +
         Hex(volume.FileSystemFlags, "%08X") + "\r\n";
}

std::string TodayLine() {
  platform::Win32Clock clock;
  const platform::LocalTime now = clock.LocalNow();
  const std::chrono::year_month_day today{std::chrono::year(now.year),
                                          std::chrono::month(static_cast<unsigned>(now.month)),
                                          std::chrono::day(static_cast<unsigned>(now.day))};
  const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(today)).c_encoding();
  ComPtr<IVqAddonConstants> constants =
      GetFromProgram<IVqAddonConstants>(addon::binary::IID_IVqAddonConstants);
  return "Dzisiaj: " + TableText(*constants, "DayNames", static_cast<int32_t>(weekday) + 1) + ", " +
         std::to_string(now.day) + " " + TableText(*constants, "MonthNamesGenitive", now.month) +
         " " + std::to_string(now.year) + "\r\n";
}

// The settings record's line; empty, with `failure` set, when the document did not load.
std::string SettingsLine(std::string& failure) {
  const SettingsDocument document = ReachSettingsDocument();
  failure = document.load_failure;
  if (!failure.empty()) return {};
  ComPtr<IVqVirtualDataset> data_set;
  CheckResult(document.settings->GetDataset(data_set.Put()));
  int32_t count = 0;
  CheckResult(data_set->GetRecordCount(&count));
  if (count <= 0) return "Ustawienia: brak\r\n";
  std::string line = "Ustawienia:";
  for (const char* field : kSettingsFields) {
    Bstr text;
    CheckResult(data_set->GetFieldText(Bstr(field).get(), text.Put()));
    line += std::string(" ") + field + "=\"" + text.ToUtf8() + "\"";
  }
  return line + "\r\n";
}

// The report's lines; `failure` set when the settings document did not load.
std::string Report(std::string& failure) {
  std::string data_folder;
  std::string report = DataFolderLine(data_folder);
  report += VolumeLine(data_folder);
  report += TodayLine();
  report += SettingsLine(failure);
  return report;
}

}  // namespace
}  // namespace framework

extern "C" __declspec(dllexport) void Initialize() {
  using namespace framework;
  // A failure is printed too: the person who asked for the report reads the console.
  RunInProgram(kModule, [] {
    std::string failure;
    try {
      platform::WriteStandardOutput(Report(failure));
    } catch (const std::exception& error) {
      platform::WriteStandardOutput(std::string(kModule) + ": " + error.what() + "\r\n");
      throw;
    }
    if (!failure.empty()) ModuleFailed(kModule, failure);
  });
}

extern "C" __declspec(dllexport) void Finalize() { framework::DisconnectFromHost(); }
