// ostrel.exe saves datasets in the formats of the user's locale. Registered twice, under Wine's
// English (United States) and Polish locales (LC_ALL of the Wine process, QEX_EXPECTED_LCID
// naming the locale): a module rewrites a document of earlier builds (fixed Polish formats)
// through the program's XML dataset, and the written texts are compared with the system's own
// formatting of the same values.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/ostrel/testing/run_ostrel.h"
#include "platform/win32/wide_text.h"

namespace framework {
namespace {

using testing::ReadBytes;
using testing::RunOstrel;
using testing::WithLineFeeds;
using testing::WriteBytes;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>";

std::string Measurements(const std::string& first, const std::string& second) {
  return std::string(kDeclaration) + "\n<POMIARY>" + first + second + "</POMIARY>\n";
}

std::string Row(const std::string& number, const std::string& date, const std::string& time,
                const std::string& date_time) {
  return "<POMIAR LICZBA=\"" + number + "\" DATA=\"" + date + "\" CZAS=\"" + time + "\" CHWILA=\"" +
         date_time + "\"/>";
}

// The system's own texts of a date and a time in the user's formats.
std::string SystemDate(WORD year, WORD month, WORD day) {
  SYSTEMTIME moment = {};
  moment.wYear = year;
  moment.wMonth = month;
  moment.wDay = day;
  wchar_t text[128] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &moment, nullptr, text, 128);
  return platform::ToUtf8(text);
}

std::string SystemTime(WORD hour, WORD minute) {
  SYSTEMTIME moment = {};
  moment.wYear = 2024;
  moment.wMonth = 1;
  moment.wDay = 1;
  moment.wHour = hour;
  moment.wMinute = minute;
  wchar_t text[128] = {};
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &moment, nullptr, text, 128);
  return platform::ToUtf8(text);
}

TEST(OstrelLocaleFormatsTest, TheDatasetSaveWritesTheUsersLocaleFormats) {
  struct Locale {
    LCID lcid;
    const char* first_number;
    const char* second_number;
    const char* afternoon;  // 13:05:00
  };
  const Locale locales[] = {{0x0409, "1234.5", "0.25", "1:05:00 PM"},
                            {0x0415, "1234,5", "0,25", "13:05:00"}};
  const char* expected_lcid = std::getenv("QEX_EXPECTED_LCID");
  ASSERT_NE(expected_lcid, nullptr) << "QEX_EXPECTED_LCID names no locale";
  const LCID lcid = GetUserDefaultLCID();
  ASSERT_EQ(lcid, std::strtoul(expected_lcid, nullptr, 16)) << "the locale was not taken";
  const Locale* locale = nullptr;
  for (const Locale& known : locales) {
    if (known.lcid == lcid) locale = &known;
  }
  ASSERT_NE(locale, nullptr);
  ASSERT_EQ(SystemTime(13, 5), locale->afternoon);

  wchar_t temporary[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temporary);
  const std::filesystem::path document =
      std::filesystem::path(temporary) / ("qex_formats_" + std::to_string(lcid) + ".xml");
  WriteBytes(document, Measurements(Row("1234,5", "2024-03-01", "13:05:00", "2024-03-01 13:05:00"),
                                    Row("0,25", "1999-12-31", "00:05:00", "1999-12-31")));
  SetEnvironmentVariableW(L"QEX_FORMATS_DOCUMENT", document.c_str());
  EXPECT_EQ(RunOstrel(testing::ModuleArgument(L"VqFormatsRewrite.zpk")).exit_code, 0u);
  const std::string march_first = SystemDate(2024, 3, 1);
  const std::string new_years_eve = SystemDate(1999, 12, 31);
  EXPECT_EQ(
      WithLineFeeds(ReadBytes(document).value_or("(missing)")),
      Measurements(Row(locale->first_number, march_first, locale->afternoon,
                       march_first + " " + locale->afternoon),
                   Row(locale->second_number, new_years_eve, SystemTime(0, 5), new_years_eve)));
  std::error_code ignored;
  std::filesystem::remove(document, ignored);
}

}  // namespace
}  // namespace framework
