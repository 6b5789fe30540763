/*
 * Runs filters over a small set of invoices and compares the record numbers that remain as data
 * rows. The fixture fills a view with five ordinary records, one of Nulls and one of texts, so a
 * case can name its expected records by index. The tests go from single operators to joined
 * conditions, then to sorting, grouping and summaries over filtered records, the filter row, and
 * columns barred from filtering. Filters set on the view stay until replaced, so steps within a
 * test build on each other.
 */
#include "framework/grid/grid_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/dataset/date_text.h"
#include "framework/grid/grid_view.h"

namespace framework::grid {
namespace {

using FilterRecords = std::vector<int>;

// A day of March 2024 at midnight, so that it equals a date text without a time.
Variant FilterDate(int day) { return Variant::Date(data::EncodeDateTime(2024, 3, day, 0, 0, 0)); }

// Invoices as in the view's own tests, with a record of Nulls and one whose values are texts
// (an empty customer, a number that does not read).
struct FilteredInvoices {
  // The append order fixes the record numbers used in the expectations. Names differing in case or
  // in a Polish letter, and the numbers 9, 10 and 100, tell text order from order by value.
  FilteredInvoices() {
    customer = &view.CreateColumn("colKlient", "KLIENT", TValueKind::vkText);
    date = &view.CreateColumn("colData", "DATA", TValueKind::vkDate);
    amount = &view.CreateColumn("colKwota", "KWOTA", TValueKind::vkCurrency);
    lines = &view.CreateColumn("colPozycje", "POZYCJE", TValueKind::vkNumber);
    time = &view.CreateColumn("colCzas", "CZAS", TValueKind::vkDuration);
    auto add = [this](const char* name, int day, double money, int count, int seconds) {
      view.AppendRecord({Variant::String(name), FilterDate(day), Variant::Double(money),
                         Variant::Integer(count), Variant::Integer(seconds)});
    };
    add("Łukasz", 2, 10.5, 9, 90061);  // 0
    add("Adam", 1, 20, 10, 60);        // 1
    add("Ąda", 2, 5, 2, 3600);         // 2
    add("adam", 3, 1.25, 1, 0);        // 3
    add("Łukasz", 1, 100, 100, 59);    // 4
    view.AppendRecord({Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                       Variant::Null()});  // 5
    view.AppendRecord({Variant::String(""), Variant::String("2024-03-05"), Variant::String("7,50"),
                       Variant::String("x"), Variant::String("000d 00h 01m 00s")});  // 6
  }

  // The records of the data rows, in row order.
  FilterRecords Shown() const {
    FilterRecords shown;
    for (int row = 0; row < view.RowCount(); ++row) {
      // Group rows are skipped, and records in collapsed groups have no row, so a grouped view
      // must be expanded before this lists them.
      if (view.Row(row).kind == TGridRowKind::rkData) shown.push_back(view.Row(row).record);
    }
    return shown;
  }

  TGridView view;
  TGridColumn* customer;
  TGridColumn* date;
  TGridColumn* amount;
  TGridColumn* lines;
  TGridColumn* time;
};

// The invoices are a separate base so that a test can also create fresh ones of its own.
class GridFilterTest : public ::testing::Test, protected FilteredInvoices {};

// Runs single conditions on the five kinds of column, with values given both in the column's own
// type and as text.
TEST_F(GridFilterTest, OperatorsCompareByTheColumnsKind) {
  using enum TcxFilterOperator;
  struct Case {
    const char* column;
    TcxFilterOperator op;
    Variant value;
    FilterRecords passing;
  };
  // Ordering and equality differ for text: "adam" passes "less or equal" to "Adam" but not
  // "equal". Record 6 holds the duration text for 60 seconds, so it passes "at most 60" together
  // with record 1. The Null record passes none of the ordering comparisons, not even "less" on
  // numbers, where the unreadable "x" does pass.
  const Case cases[] = {
      // Texts in the Polish order; identical texts only are equal; blanks differ from any text.
      {"colKlient", foEqual, Variant::String("Adam"), {1}},
      {"colKlient", foNotEqual, Variant::String("Adam"), {0, 2, 3, 4, 5, 6}},
      {"colKlient", foLess, Variant::String("B"), {1, 2, 3}},
      {"colKlient", foGreater, Variant::String("Ąda"), {0, 4}},
      {"colKlient", foGreaterEqual, Variant::String("Ąda"), {0, 2, 4}},
      {"colKlient", foLessEqual, Variant::String("Adam"), {1, 3}},
      // Like: `%` runs, case ignored, Polish letters upper-cased too.
      {"colKlient", foLike, Variant::String("ada%"), {1, 3}},
      {"colKlient", foLike, Variant::String("%a"), {2}},
      {"colKlient", foLike, Variant::String("ąDA"), {2}},
      {"colKlient", foBlank, Variant::Null(), {5, 6}},
      {"colKlient", foNonBlank, Variant::Null(), {0, 1, 2, 3, 4}},
      // An empty value: equals finds the blanks, not-equal the others, the rest nothing.
      {"colKlient", foEqual, Variant::String(""), {5, 6}},
      {"colKwota", foNotEqual, Variant::Null(), {0, 1, 2, 3, 4, 6}},
      {"colKwota", foLess, Variant::String(""), {}},
      // Dates by value, given as a date or as text in the view's format.
      {"colData", foEqual, Variant::String("2024-03-02"), {0, 2}},
      {"colData", foGreaterEqual, Variant::String("2024-03-02"), {0, 2, 3, 6}},
      {"colData", foLess, FilterDate(2), {1, 4}},
      {"colData", foLike, Variant::String("2024-03-0%"), {0, 1, 2, 3, 4, 6}},
      // Currency by value to the smallest unit: "10,50" is 10.5.
      {"colKwota", foEqual, Variant::String("10,50"), {0}},
      {"colKwota", foGreater, Variant::String("7,5"), {0, 1, 4}},
      {"colKwota", foGreaterEqual, Variant::String("7,50"), {0, 1, 4, 6}},
      {"colKwota", foLessEqual, Variant::Double(5), {2, 3}},
      // Numbers by value (9 below 10); a text that does not read comes before every number.
      {"colPozycje", foGreater, Variant::String("9"), {1, 4}},
      {"colPozycje", foLess, Variant::String("2"), {3, 6}},
      {"colPozycje", foEqual, Variant::Integer(9), {0}},
      {"colPozycje", foEqual, Variant::String("x"), {6}},
      // Durations by value, texts read in the column's mask (without days: 1 hour).
      {"colCzas", foEqual, Variant::String("001d 01h 01m 01s"), {0}},
      {"colCzas", foLess, Variant::Integer(60), {3, 4}},
      {"colCzas", foLessEqual, Variant::Integer(60), {1, 3, 4, 6}},
      {"colCzas", foGreater, Variant::String("01h 00m 00s"), {0}},
      {"colCzas", foEqual, Variant::Integer(0), {3}},
  };
  for (const Case& c : cases) {
    TGridFilter filter;
    filter.conditions.push_back({view.FindColumn(c.column), c.op, c.value});
    view.SetFilter(filter);
    EXPECT_EQ(Shown(), c.passing) << c.column << " " << static_cast<int>(c.op) << " "
                                  << c.value.text();
    for (int record = 0; record < view.RecordCount(); ++record) {
      // Asks about the hidden records too, so the direct test and the rows shown have to agree in
      // both directions.
      EXPECT_EQ(view.RecordPassesFilter(record),
                std::find(c.passing.begin(), c.passing.end(), record) != c.passing.end());
    }
  }
  // An empty filter restores the whole set, the Null record included.
  view.SetFilter({});
  EXPECT_EQ(Shown(), (FilterRecords{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(GridFilterTest, ConditionsJoinByAndOrOr) {
  using enum TcxFilterOperator;
  struct Case {
    TcxFilterBoolOperator join;
    std::vector<TGridFilterCondition> conditions;
    FilterRecords passing;
  };
  // Day 3 is record 3 and times from 3600 seconds are records 0 and 2, so OR gives three records
  // and AND none. An OR without conditions passes everything, although no condition is true.
  const Case cases[] = {
      {TcxFilterBoolOperator::fboAnd,
       {{customer, foLike, Variant::String("%a%")}, {amount, foGreater, Variant::Integer(10)}},
       {0, 1, 4}},
      {TcxFilterBoolOperator::fboOr,
       {{date, foEqual, FilterDate(3)}, {time, foGreaterEqual, Variant::Integer(3600)}},
       {0, 2, 3}},
      {TcxFilterBoolOperator::fboAnd,
       {{date, foEqual, FilterDate(3)}, {time, foGreaterEqual, Variant::Integer(3600)}},
       {}},
      {TcxFilterBoolOperator::fboOr, {{customer, foBlank, Variant::Null()}}, {5, 6}},
      {TcxFilterBoolOperator::fboOr, {}, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    view.SetFilter({c.join, c.conditions});
    EXPECT_EQ(Shown(), c.passing) << static_cast<int>(c.join) << " " << c.conditions.size();
  }
}

// Filtering comes before the other steps: a hidden record has no row, adds to no total and forms
// no group.
TEST_F(GridFilterTest, SortingGroupingAndSummariesTakeThePassingRecordsOnly) {
  amount->SetFooterSummaryKind(TcxSummaryKind::skSum);
  customer->SetFooterSummaryKind(TcxSummaryKind::skCount);
  amount->SetGroupSummaryKind(TcxSummaryKind::skSum);
  // The view is neither sorted nor grouped yet, so row 3 is record 3. Hiding it must leave the
  // focus on a row that exists.
  view.SetFocusedRowIndex(3);  // record 3, which the filter hides
  view.SetFilter({TcxFilterBoolOperator::fboAnd,
                  {{amount, TcxFilterOperator::foGreaterEqual, Variant::Integer(5)}}});
  EXPECT_EQ(Shown(), (FilterRecords{0, 1, 2, 4, 6}));
  EXPECT_EQ(view.RowOfRecord(3), -1);
  EXPECT_GE(view.FocusedRowIndex(), 0);
  EXPECT_LT(view.FocusedRowIndex(), view.RowCount());
  // 10.5 + 20 + 5 + 100 + 7.5 = 143; the text "7,50" of record 6 counts as a number. The count of
  // 5 includes that record's empty customer.
  EXPECT_EQ(view.SummaryText(view.FooterSummary(*amount), *amount, TcxSummaryKind::skSum),
            "143,00");
  EXPECT_EQ(view.SummaryText(view.FooterSummary(*customer), *customer, TcxSummaryKind::skCount),
            "5");

  amount->SetSortOrder(TcxDataSortOrder::soDescending);
  EXPECT_EQ(Shown(), (FilterRecords{4, 1, 0, 6, 2}));

  customer->SetGroupIndex(0);
  view.ExpandAll();
  std::vector<std::string> groups;
  for (const TGridGroup& group : view.Groups()) {
    // The index is the distance from the first element, which relies on Groups() giving the same
    // stored sequence at both calls.
    const int index = static_cast<int>(&group - view.Groups().data());
    groups.push_back(
        view.GroupText(index) + ":" + std::to_string(group.count) + ":" +
        view.SummaryText(view.GroupSummary(index, *amount), *amount, TcxSummaryKind::skSum));
  }
  // Groups follow the Polish text order with the blank customer first. Records 0 and 4 share a
  // group: 10.5 + 100 = 110.5.
  EXPECT_EQ(groups,
            (std::vector<std::string>{":1:7,50", "Adam:1:20,00", "Ąda:1:5,00", "Łukasz:2:110,50"}));

  // A wider filter brings the records back into their groups.
  view.SetFilter({});
  EXPECT_EQ(view.SortedRecords().size(), 7u);
  // Record 3 adds its 1.25 to the 143 and the Null record adds nothing.
  EXPECT_EQ(view.SummaryText(view.FooterSummary(*amount), *amount, TcxSummaryKind::skSum),
            "144,25");
}

// Follows one view through a chain of filter row changes, so the expected records depend on the
// steps before.
TEST_F(GridFilterTest, FilterRowSetsOneConditionAColumnAndNarrowsTheFilter) {
  view.SetFilterRowVisible(true);
  EXPECT_TRUE(view.FilterRowVisible());
  // Texts: like the value; other kinds: equal to it.
  EXPECT_TRUE(view.SetFilterRowValue(*customer, Variant::String("ada%")));
  EXPECT_EQ(Shown(), (FilterRecords{1, 3}));
  EXPECT_EQ(view.FilterRowValue(*customer).text(), "ada%");
  // Joined with the customer condition by AND: "ada%" leaves records 1 and 3, and a time of 0
  // leaves 3.
  EXPECT_TRUE(view.SetFilterRowValue(*time, Variant::Integer(0)));
  EXPECT_EQ(Shown(), (FilterRecords{3}));
  ASSERT_EQ(view.FilterRowConditions().size(), 2u);
  EXPECT_EQ(view.FilterRowConditions()[0].op, TcxFilterOperator::foLike);
  EXPECT_EQ(view.FilterRowConditions()[1].op, TcxFilterOperator::foEqual);
  // A second value replaces the first; an empty or Null value removes it.
  EXPECT_TRUE(view.SetFilterRowValue(*time, Variant::Integer(60)));
  // Record 6 also lasts 60 seconds, but its empty customer does not match "ada%".
  EXPECT_EQ(Shown(), (FilterRecords{1}));
  EXPECT_TRUE(view.SetFilterRowValue(*time, Variant::Null()));
  EXPECT_TRUE(view.FilterRowValue(*time).IsNull());
  EXPECT_EQ(Shown(), (FilterRecords{1, 3}));
  // The builder's filter and the row's conditions must both pass.
  view.SetFilter({TcxFilterBoolOperator::fboOr,
                  {{date, TcxFilterOperator::foEqual, FilterDate(3)},
                   {date, TcxFilterOperator::foEqual, FilterDate(2)}}});
  // The OR filter alone gives records 0, 2 and 3, and the row's "ada%" gives 1 and 3; record 3 is
  // common to both.
  EXPECT_EQ(Shown(), (FilterRecords{3}));
  // Removing the row's condition leaves the builder's filter in force.
  EXPECT_TRUE(view.SetFilterRowValue(*customer, Variant::String("")));
  EXPECT_TRUE(view.FilterRowConditions().empty());
  EXPECT_EQ(Shown(), (FilterRecords{0, 2, 3}));
}

// A barred column is refused by the filter row and its condition is dropped from a filter, while
// conditions on other columns stay.
TEST_F(GridFilterTest, ColumnsThatMayNotBeFilteredAreLeftOut) {
  struct Case {
    const char* what;
    void (*forbid)(FilteredInvoices&);
  };
  const Case cases[] = {
      {"column", [](FilteredInvoices& t) { t.customer->Options().filtering = false; }},
      {"view", [](FilteredInvoices& t) { t.view.OptionsCustomize().column_filtering = false; }},
  };
  for (const Case& c : cases) {
    // New invoices for each case, because the options switched off by one would carry over to the
    // next.
    FilteredInvoices t;
    c.forbid(t);
    EXPECT_FALSE(t.customer->CanFilter()) << c.what;
    EXPECT_FALSE(t.view.SetFilterRowValue(*t.customer, Variant::String("Adam"))) << c.what;
    t.view.SetFilter({TcxFilterBoolOperator::fboAnd,
                      {{t.customer, TcxFilterOperator::foEqual, Variant::String("Adam")},
                       {t.amount, TcxFilterOperator::foLess, Variant::Integer(10)}}});
    // With the customer column barred, the amount condition remains and passes 5, 1.25 and 7.5,
    // three records. With filtering off for the view both conditions go, so the seven records
    // show.
    ASSERT_EQ(t.view.Filter().conditions.size(), c.what == std::string("column") ? 1u : 0u);
    EXPECT_EQ(t.Shown().size(), c.what == std::string("column") ? 3u : 7u) << c.what;
  }
}

}  // namespace
}  // namespace framework::grid
