// The dataset's text forms in the user's locale: a document of earlier builds (fixed Polish
// formats) is read and written back in the locale's formats, which read back again.

#include "framework/data/dataset/locale_formats.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "framework/api/framework_context.h"
#include "framework/data/dataset/date_text.h"
#include "framework/data/xml_dataset/testing/fake_dom.h"
#include "framework/data/xml_dataset/virtual_dataset.h"
#include "framework/data/xml_dataset/xml_adapter.h"
#include "platform/fake/fake_locale.h"

namespace framework::data {
namespace {

// Rows of measurements as earlier builds wrote them: 1234,5 at 2024-03-01 13:05:00, and 0,25 at
// five past midnight.
constexpr char kEarlierDocument[] =
    "<POMIARY>"
    "<POMIAR LICZBA=\"1234,5\" DATA=\"2024-03-01\" CZAS=\"13:05:00\" CHWILA=\"2024-03-01 "
    "13:05:00\"/>"
    "<POMIAR LICZBA=\"0,25\" DATA=\"1999-12-31\" CZAS=\"00:05:00\" CHWILA=\"1999-12-31\"/>"
    "</POMIARY>";

// The fake locale's own defaults serve as the United States formats, so the expected texts below
// depend on them.
platform::LocaleFormats EnglishUnitedStates() { return platform::FakeLocale().formats; }

// The values are matched to the fields by position, so a change in the order of LocaleFormats'
// fields must be repeated here.
platform::LocaleFormats Polish() { return {",", "dd.MM.yyyy", "HH:mm:ss", 1, ".", ":", "", ""}; }

// Joins one dataset to an adapter over the fake document, so that a test can load text, read it
// through typed fields, write it again and look at the saved result.
class LocaleFormatsTest : public ::testing::Test {
 protected:
  LocaleFormatsTest()
      : adapter_(std::make_shared<TJkXMLVirtualDataSetAdapter>(factory_, XmlAdapterHost{})) {
    // The element and field names must match those in kEarlierDocument, and each field's type
    // decides how its attribute text is read.
    data_.SetRootElementName("POMIARY");
    data_.SetElementName("POMIAR");
    data_.AddField("LICZBA", TFieldType::ftFloat);
    data_.AddField("DATA", TFieldType::ftDate);
    data_.AddField("CZAS", TFieldType::ftTime);
    data_.AddField("CHWILA", TFieldType::ftDateTime);
    data_.SetAdapter(adapter_);
  }

  // The dataset is closed while the document is exchanged and opened again on the new rows. A
  // failed ASSERT_TRUE leaves only this helper, so the calling test goes on with the dataset still
  // closed.
  void Load(const std::string& text) {
    data_.Close();
    std::istringstream stream(text);
    ASSERT_TRUE(adapter_->LoadFromStream(stream));
    data_.Open();
  }

  // Every value of every row, as the fields read them.
  std::string Values() {
    std::string values;
    for (data_.First(); !data_.Eof(); data_.Next()) {
      // ToText gets no FormatSettings here, so strings collected under different dataset formats
      // can be compared with each other.
      for (const auto& field : data_.Fields()) values += field->Value().ToText() + ";";
    }
    return values;
  }

  // Writes every value of every row again, in the dataset's formats, and saves the document.
  std::string Rewritten() {
    for (data_.First(); !data_.Eof(); data_.Next()) {
      data_.Edit();
      // Setting a field to the value it already holds is the point: it makes the field produce its
      // text anew, turning "2024-03-01" into "3/1/2024" under the United States formats.
      for (const auto& field : data_.Fields()) field->SetValue(field->Value());
      data_.Post();
    }
    std::ostringstream saved;
    adapter_->SaveToStream(saved);
    return saved.str();
  }

  // The order matters: adapter_ is built from factory_, and on destruction the dataset goes first,
  // then the adapter, then the factory.
  testing::FakeDomFactory factory_;
  std::shared_ptr<TJkXMLVirtualDataSetAdapter> adapter_;
  TVqVirtualDataset data_;
};

// For each locale the earlier document is read, rewritten, compared as text and read once more.
// The values must stay the same throughout while the text changes.
TEST_F(LocaleFormatsTest, DocumentsOfEarlierBuildsAreWrittenBackInTheLocalesFormats) {
  struct Case {
    const char* name;
    platform::LocaleFormats locale;
    const char* written;
  };
  // Only the date and time pictures differ from the United States locale, so the decimal point
  // stays. The 12-hour clock goes with the rejected time picture: 13:05:00 is expected, not
  // 1:05:00 PM.
  platform::LocaleFormats names = EnglishUnitedStates();
  names.short_date = "dddd, MMMM d, yyyy";
  names.long_time = "h:mm tt";
  // Left at its defaults, this locale must yield the same texts that kEarlierDocument already
  // holds.
  platform::LocaleFormats unknown;
  const Case cases[] = {
      {"English (United States)", EnglishUnitedStates(),
       "<POMIAR LICZBA=\"1234.5\" DATA=\"3/1/2024\" CZAS=\"1:05:00 PM\" "
       "CHWILA=\"3/1/2024 1:05:00 PM\"/>"
       "<POMIAR LICZBA=\"0.25\" DATA=\"12/31/1999\" CZAS=\"12:05:00 AM\" CHWILA=\"12/31/1999\"/>"},
      {"Polish", Polish(),
       "<POMIAR LICZBA=\"1234,5\" DATA=\"01.03.2024\" CZAS=\"13:05:00\" "
       "CHWILA=\"01.03.2024 13:05:00\"/>"
       "<POMIAR LICZBA=\"0,25\" DATA=\"31.12.1999\" CZAS=\"00:05:00\" CHWILA=\"31.12.1999\"/>"},
      // Day and month names would not read back: the same order in numbers; a time without
      // seconds would lose them: hours, minutes and seconds with the locale's separator.
      {"names in the date", names,
       "<POMIAR LICZBA=\"1234.5\" DATA=\"03/01/2024\" CZAS=\"13:05:00\" "
       "CHWILA=\"03/01/2024 13:05:00\"/>"
       "<POMIAR LICZBA=\"0.25\" DATA=\"12/31/1999\" CZAS=\"00:05:00\" CHWILA=\"12/31/1999\"/>"},
      {"a locale that tells nothing", unknown,
       "<POMIAR LICZBA=\"1234,5\" DATA=\"2024-03-01\" CZAS=\"13:05:00\" "
       "CHWILA=\"2024-03-01 13:05:00\"/>"
       "<POMIAR LICZBA=\"0,25\" DATA=\"1999-12-31\" CZAS=\"00:05:00\" CHWILA=\"1999-12-31\"/>"},
  };
  Load(kEarlierDocument);
  // The baseline is read before any SetFormat call, under the dataset's initial formats.
  const std::string values = Values();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data_.SetFormat(FormatSettingsFromLocale(c.locale));
    // Loaded afresh for each case, since the previous one left its own rewritten text in the
    // adapter.
    Load(kEarlierDocument);
    // The fixed earlier forms must read under every locale, so "1234,5" still gives 1234.5 where
    // the separator is a point.
    EXPECT_EQ(Values(), values);
    const std::string written = Rewritten();
    // Searches for the rows instead of comparing the whole text, so anything saved around the root
    // element does not matter.
    EXPECT_NE(written.find(std::string("<POMIARY>") + c.written + "</POMIARY>"), std::string::npos)
        << written;
    Load(written);
    EXPECT_EQ(Values(), values);
  }
}

TEST(LocaleTextTest, TimesAndDatesReadInTheirPictures) {
  FormatSettings english = FormatSettingsFromLocale(EnglishUnitedStates());
  // Dates and times share the dot here, so a text such as "1.3.2024 13.05.00" can be split only by
  // its pictures and the space.
  FormatSettings finnish;
  finnish.short_date_format = "d.M.yyyy";
  finnish.long_time_format = "H.mm.ss";
  struct Case {
    const char* text;
    // Held by reference, so the settings must outlive the table; both are locals declared before
    // it.
    const FormatSettings& format;
    std::optional<double> days;
  };
  const double march_first = EncodeDateTime(2024, 3, 1, 0, 0, 0);
  // The marker may stand before or after the time, and a 24-hour time passes without one, but
  // "13:05 PM" is refused because 13 is no hour on a 12-hour clock. 12 AM is midnight, hence 0.0.
  // Two-digit 24 is read as 2024.
  const Case cases[] = {
      {"3/1/2024", english, march_first},
      {"03/01/24", english, march_first},
      {"12:00:00 AM", english, 0.0},
      {"pm 1:05", english, EncodeDateTime(1899, 12, 30, 13, 5, 0)},
      {"13:05", english, EncodeDateTime(1899, 12, 30, 13, 5, 0)},
      {"13:05 PM", english, std::nullopt},
      {"3/1/2024  1:05:00 PM", english, march_first + 13 / 24.0 + 5 / 1440.0},
      {"1.3.2024 13.05.00", finnish, march_first + 13 / 24.0 + 5 / 1440.0},
      {"1.3.24", finnish, march_first},
      {"1.3.2024x", finnish, std::nullopt},
      {"2024-03-01", finnish, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> days = ParseDateTimeText(c.text, c.format);
    // Stops the test on a mismatch, so the expected value is dereferenced below only when it
    // exists.
    ASSERT_EQ(days.has_value(), c.days.has_value());
    if (days) {
      // The expected sums, such as 13 / 24.0 + 5 / 1440.0 for 13:05, are not exact in binary; 1e-9
      // of a day is under a tenth of a millisecond.
      EXPECT_NEAR(*days, *c.days, 1e-9);
    }
  }
  // A time field reads a time where dates and times share their separator.
  EXPECT_EQ(ParseTimeText("13.05.00", finnish), EncodeDateTime(1899, 12, 30, 13, 5, 0));
  // The same text read as day, month and year gives 13 May 2000, with 00 taken as 2000.
  EXPECT_EQ(ParseDateTimeText("13.05.00", finnish), EncodeDateTime(2000, 5, 13, 0, 0, 0));
}

TEST(LocaleTextTest, TheFrameworksFormatsAreThoseOfItsLocale) {
  // Before any services are installed here, the year-first default applies.
  EXPECT_EQ(CurrentFormatSettings().short_date_format, "yyyy-MM-dd");
  platform::FakeLocale locale;
  FrameworkServices machine;
  machine.locale = &locale;
  // Declared after the locale and the services it is given, so it is destroyed before them.
  const ScopedFrameworkServices services(machine);
  EXPECT_EQ(CurrentFormatSettings().short_date_format, "M/d/yyyy");
  // Changing the locale in place must show in the next call, so the settings may not be cached
  // from the first one.
  locale.formats = Polish();
  EXPECT_EQ(CurrentFormatSettings().decimal_separator, ',');
  EXPECT_EQ(CurrentFormatSettings().short_date_format, "dd.MM.yyyy");
}

}  // namespace
}  // namespace framework::data
