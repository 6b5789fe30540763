/*
 * Builds format settings whose pictures date_text can both write and read. Each locale answer is
 * used only if it passes a check; otherwise a numeric picture is put together from the separator
 * and order, or the default already in FormatSettings stays. The true and false texts keep their
 * defaults.
 */
#include "framework/data/dataset/locale_formats.h"

#include "framework/api/framework_context.h"
#include "framework/data/dataset/date_text.h"

namespace framework::data {
namespace {

// A separator that a picture can take as it stands: some text without digits or quotes.
bool UsableSeparator(const std::string& separator) {
  if (separator.empty()) return false;
  for (char c : separator) {
    // A digit would run into the numbers when read back, and a quote would open quoted text in
    // ParsePicture.
    if ((c >= '0' && c <= '9') || c == '\'') return false;
  }
  return true;
}

std::string DatePicture(const platform::LocaleFormats& locale, const std::string& fallback) {
  if (IsNumericDatePicture(locale.short_date)) return locale.short_date;
  // A picture with names or an era: the same order in numbers.
  const std::string s = UsableSeparator(locale.date_separator) ? locale.date_separator : "/";
  // For d MMMM yyyy with order 1 and separator "." this gives dd.MM.yyyy. An order outside 0 to 2
  // keeps the fallback.
  switch (locale.date_order) {
    case 0:
      return "MM" + s + "dd" + s + "yyyy";
    case 1:
      return "dd" + s + "MM" + s + "yyyy";
    case 2:
      return "yyyy" + s + "MM" + s + "dd";
    default:
      return fallback;
  }
}

std::string TimePicture(const platform::LocaleFormats& locale, const std::string& fallback) {
  if (IsNumericTimePicture(locale.long_time)) return locale.long_time;
  if (!UsableSeparator(locale.time_separator)) return fallback;
  return "HH" + locale.time_separator + "mm" + locale.time_separator + "ss";
}

}  // namespace

FormatSettings FormatSettingsFromLocale(const platform::LocaleFormats& locale) {
  FormatSettings format;
  const std::string& decimal = locale.decimal_separator;
  // The setting holds a single char, so a separator of several UTF-8 bytes cannot fit and the
  // default comma stays. The cast is needed because char may be signed.
  if (decimal.size() == 1 && static_cast<unsigned char>(decimal[0]) < 0x80 &&
      !(decimal[0] >= '0' && decimal[0] <= '9')) {
    format.decimal_separator = decimal[0];
  }
  format.short_date_format = DatePicture(locale, format.short_date_format);
  format.long_time_format = TimePicture(locale, format.long_time_format);
  // An empty designator would leave a picture with t unable to show the half of the day, so AM and
  // PM stay.
  if (!locale.am_designator.empty()) format.time_am_string = locale.am_designator;
  if (!locale.pm_designator.empty()) format.time_pm_string = locale.pm_designator;
  return format;
}

FormatSettings CurrentFormatSettings() {
  platform::Locale* locale = Framework().services.locale;
  return locale != nullptr ? FormatSettingsFromLocale(locale->UserFormats()) : FormatSettings();
}

}  // namespace framework::data
