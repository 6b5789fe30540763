/*
 * Runs one small grid under fake locales and compares what it returns with texts written out by
 * hand. The first test takes the same five records through sorting, grouping, footer summaries, a
 * filter and a date search, once per table entry; the second swaps the upper-case mapping and
 * tries a search and a pattern filter. A locale is filled in before the grid is built, because the
 * grid's constructor reads the formats from it. The steps of a test share one view, so sorting and
 * grouping are undone before the filter's result is compared in record order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/dataset/date_text.h"
#include "framework/data/dataset/locale_formats.h"
#include "framework/grid/grid_view.h"
#include "framework/grid/view_search.h"
#include "platform/fake/fake_locale.h"

// The view compares, upper-cases, shows and reads its values by the locale it is given.
namespace framework::grid {
namespace {

using Texts = std::vector<std::string>;

// Names and amounts on dates; the names differ in where the fake's two collations put Ą and Ł.
class GridLocaleView {
 public:
  explicit GridLocaleView(platform::FakeLocale& locale)
      : view(data::FormatSettingsFromLocale(locale.formats), TextOrder(locale)) {
    name = &view.CreateColumn("colNazwisko", "NAZWISKO", TValueKind::vkText);
    date = &view.CreateColumn("colData", "DATA", TValueKind::vkDate);
    amount = &view.CreateColumn("colKwota", "KWOTA", TValueKind::vkCurrency);
    // Record i is dated i + 1 March and holds 1000 * i + 0.5: record 1 (Łąka) has 2 March and
    // 1000.5, record 3 (Ąda) has 4 March.
    const char* names[] = {"Lody", "Łąka", "Adam", "Ąda", "zebra"};
    for (int i = 0; i < 5; ++i) {
      view.AppendRecord({Variant::String(names[i]),
                         Variant::Date(data::EncodeDateTime(2024, 3, i + 1, 0, 0, 0)),
                         Variant::Double(1000 * i + 0.5)});
    }
  }
  // Walks the rows in shown order and looks up each one's record, so sorting and filtering both
  // appear in the result. Used only while nothing is grouped.
  Texts Shown() const {
    Texts shown;
    for (int row = 0; row < view.RowCount(); ++row) {
      shown.push_back(view.DisplayText(view.Row(row).record, *name));
    }
    return shown;
  }

  TGridView view;
  TGridColumn* name = nullptr;
  TGridColumn* date = nullptr;
  TGridColumn* amount = nullptr;
};

struct LocaleCase {
  const char* locale;
  platform::FakeCollation collation;
  platform::LocaleFormats formats;
  Texts ascending;
  const char* minimum;
  // In record order. English takes Ł as a variant of L, so Łąka precedes Lz by its second letter;
  // in Polish Ł is a separate letter after L, and Łąka drops out.
  Texts before_lz;  // the names a filter "less than Lz" lets through
  const char* date_text;
  const char* amount_text;
  // 0.5 + 1000.5 + 2000.5 + 3000.5 + 4000.5 = 10002.5
  const char* footer_sum;
  // Day and month swapped would give 3 April, which no record has.
  const char* typed_date;  // finds Ąda's row
};

const LocaleCase kLocaleCases[] = {
    {"English",
     platform::FakeCollation::kEnglish,
     {".", "M/d/yyyy", "h:mm:ss tt", 0, "/", ":", "AM", "PM"},
     {"Ąda", "Adam", "Łąka", "Lody", "zebra"},
     "Ąda",
     {"Lody", "Łąka", "Adam", "Ąda"},
     "3/2/2024",
     "1000.50",
     "10002.50",
     "3/4/2024"},
    {"Polish",
     platform::FakeCollation::kPolish,
     {",", "dd.MM.yyyy", "HH:mm:ss", 1, ".", ":", "", ""},
     {"Adam", "Ąda", "Lody", "Łąka", "zebra"},
     "Adam",
     {"Lody", "Adam", "Ąda"},
     "02.03.2024",
     "1000,50",
     "10002,50",
     "04.03.2024"},
};

TEST(GridLocale, TextsCompareAndValuesShowByTheLocale) {
  for (const LocaleCase& c : kLocaleCases) {
    SCOPED_TRACE(c.locale);
    platform::FakeLocale locale;
    locale.collation = c.collation;
    locale.formats = c.formats;
    GridLocaleView grid(locale);
    TGridView& view = grid.view;

    grid.name->SetSortOrder(TcxDataSortOrder::soAscending);
    EXPECT_EQ(grid.Shown(), c.ascending);
    grid.name->SetSortOrder(TcxDataSortOrder::soNone);

    // The five names differ, so each forms its own group and the group texts must repeat the
    // sorted order.
    grid.name->SetGroupIndex(0);
    Texts groups;
    for (int group = 0; group < static_cast<int>(view.Groups().size()); ++group) {
      groups.push_back(view.GroupText(group));
    }
    EXPECT_EQ(groups, c.ascending);
    grid.name->SetGroupIndex(-1);
    grid.name->SetSortOrder(TcxDataSortOrder::soNone);  // grouping sorted it

    view.SetFooterVisible(true);
    grid.name->SetFooterSummaryKind(TcxSummaryKind::skMin);
    EXPECT_EQ(view.FooterText(*grid.name), c.minimum);
    grid.amount->SetFooterSummaryKind(TcxSummaryKind::skSum);
    EXPECT_EQ(view.FooterText(*grid.amount), c.footer_sum);
    EXPECT_EQ(view.DisplayText(1, *grid.date), c.date_text);
    EXPECT_EQ(view.DisplayText(1, *grid.amount), c.amount_text);

    view.SetFilter({TcxFilterBoolOperator::fboAnd,
                    {{grid.name, TcxFilterOperator::foLess, Variant::String("Lz")}}});
    EXPECT_EQ(grid.Shown(), c.before_lz);
    view.SetFilter({});

    TVqcxViewSearchParams search;
    search.Text = c.typed_date;
    EXPECT_TRUE(SearchViewRow(view, *grid.date, search));
    EXPECT_EQ(view.FocusedRecordIndex(), 3);
  }
}

// Upper case as a Turkish locale makes it: i has the dotted capital İ.
class DottedCapitalLocale : public platform::FakeLocale {
 public:
  // Overwrites by position, which needs the base result to line up with the input unit for unit; İ
  // is a single UTF-16 unit, so the length stays the same.
  std::u16string UpperCaseUtf16(std::u16string_view text) override {
    std::u16string upper = platform::FakeLocale::UpperCaseUtf16(text);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'i') upper[i] = u'\u0130';
    }
    return upper;
  }
};

TEST(GridLocale, SearchAndLikeIgnoreCaseByTheLocale) {
  DottedCapitalLocale locale;
  GridLocaleView grid(locale);
  grid.view.AppendRecord({Variant::String("kiwi"), Variant::Null(), Variant::Null()});
  grid.view.AppendRecord({Variant::String("KIWI"), Variant::Null(), Variant::Null()});

  TVqcxViewSearchParams search;
  search.Text = "%WI";
  search.IgnoreCase = true;
  EXPECT_TRUE(SearchViewRow(grid.view, *grid.name, search));
  EXPECT_EQ(grid.view.FocusedRecordIndex(), 6);  // "kiwi" upper-cases to "KİWİ"

  grid.view.SetFilter({TcxFilterBoolOperator::fboAnd,
                       {{grid.name, TcxFilterOperator::foLike, Variant::String("KI%")}}});
  EXPECT_EQ(grid.Shown(), (Texts{"KIWI"}));
}

}  // namespace
}  // namespace framework::grid
