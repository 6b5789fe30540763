/*
 * Exercises TGridView over five invoice records held in memory. The fixture fills a small dataset,
 * creates five bound columns and loads the view; the tests then change columns or view state and
 * check the outcome as display text, row counts or record indexes. Record indexes follow the order
 * of dataset.rows and stay fixed, while row indexes count what is shown and shift with sorting,
 * grouping and expanding. The expected strings are worked out from the five rows, so changing a
 * row means recalculating them.
 */
#include "framework/grid/grid_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/dataset/array_dataset.h"
#include "framework/data/dataset/date_text.h"

namespace framework::grid {
namespace {

// Rows of variants in memory, read through the dataset's hooks.
class GridMemoryDataset : public data::TEzArrayDataset {
 public:
  // Each inner vector holds its values in the order of the AddField calls, since a field's Index()
  // picks the element.
  std::vector<std::vector<Variant>> rows;

  int GetRecordCount() override { return static_cast<int>(rows.size()); }
  bool Locate(const std::string&, const Variant&, data::TLocateOptions) override { return false; }

 protected:
  void DoDeleteRecord(int index) override { rows.erase(rows.begin() + index); }
  void DoGetFieldValue(data::TField& field, int index, Variant& value) override {
    value = rows[index][field.Index()];
  }
  void DoPostData(int) override {}
};

// Invoices: customer (text), date, amount (currency), lines (number), time spent (duration).
class GridViewTest : public ::testing::Test {
 protected:
  // The tests rely on the record order as well as the values: record 0 is the Łukasz invoice of 2
  // March, record 4 the one of 1 March.
  GridViewTest() {
    dataset.AddField("KLIENT", data::TFieldType::ftString, 30);
    dataset.AddField("DATA", data::TFieldType::ftDate);
    dataset.AddField("KWOTA", data::TFieldType::ftCurrency);
    dataset.AddField("POZYCJE", data::TFieldType::ftInteger);
    dataset.AddField("CZAS", data::TFieldType::ftInteger);
    auto row = [](const char* customer, int day, double amount, int lines, int seconds) {
      return std::vector<Variant>{
          Variant::String(customer), Variant::Date(data::EncodeDateTime(2024, 3, day, 0, 0, 0)),
          Variant::Double(amount), Variant::Integer(lines), Variant::Integer(seconds)};
    };
    // 90061 seconds are 86400 + 3600 + 60 + 1, so one day, hour, minute and second each show up in
    // the duration text. The repeated customers and dates give groups of more than one record.
    dataset.rows = {row("Łukasz", 2, 10.5, 9, 90061), row("Adam", 1, 20, 10, 60),
                    row("Ąda", 2, 5, 2, 3600), row("Adam", 3, 1.25, 1, 0),
                    row("Łukasz", 1, 100, 100, 59)};
    dataset.Open();
    dataset.SetRecNo(3);
    // The view keeps the columns and the fixture only their addresses, so a column has to stay in
    // place while later ones are created.
    customer = &view.CreateColumn("colKlient", "KLIENT", TValueKind::vkText);
    customer->SetCaption("Klient");
    date = &view.CreateColumn("colData", "DATA", TValueKind::vkDate);
    date->SetCaption("Data");
    amount = &view.CreateColumn("colKwota", "KWOTA", TValueKind::vkCurrency);
    amount->SetCaption("Kwota");
    lines = &view.CreateColumn("colPozycje", "POZYCJE", TValueKind::vkNumber);
    lines->SetCaption("Pozycje");
    time = &view.CreateColumn("colCzas", "CZAS", TValueKind::vkDuration);
    time->SetCaption("Czas");
    view.LoadFromDataset(dataset);
  }

  // The customers of the rows as shown; group rows as "[value]".
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (int row = 0; row < view.RowCount(); ++row) {
      const TGridRow& r = view.Row(row);
      // A group row is asked for its text by group index, a record row by record index; the row
      // number itself serves neither call.
      shown.push_back(r.kind == TGridRowKind::rkGroup ? "[" + view.GroupText(r.group) + "]"
                                                      : view.DisplayText(r.record, *customer));
    }
    return shown;
  }

  GridMemoryDataset dataset;
  TGridView view;
  TGridColumn* customer;
  TGridColumn* date;
  TGridColumn* amount;
  TGridColumn* lines;
  TGridColumn* time;
};

using Texts = std::vector<std::string>;

TEST_F(GridViewTest, ReadsEveryRecordAndShowsValuesByKind) {
  EXPECT_EQ(view.RecordCount(), 5);
  EXPECT_EQ(dataset.RecNo(), 3);  // the cursor is put back
  EXPECT_EQ(view.DisplayText(0, *customer), "Łukasz");
  EXPECT_EQ(view.DisplayText(0, *date), "2024-03-02");
  EXPECT_EQ(view.DisplayText(0, *amount), "10,50");
  EXPECT_EQ(view.DisplayText(0, *lines), "9");
  EXPECT_EQ(view.DisplayText(0, *time), "001d 01h 01m 01s");
  // Under this format the stored 60 of record 1 reads as minutes, hence one hour, and the day and
  // second parts drop out.
  time->SetDurationFormat(0, vpMinutes);
  EXPECT_EQ(view.DisplayText(1, *time), "01h 00m");
  EXPECT_EQ(customer->Alignment(), taLeftJustify);
  EXPECT_EQ(amount->Alignment(), taRightJustify);
  EXPECT_EQ(view.FocusedRowIndex(), 0);
  EXPECT_EQ(view.FocusedColumn(), customer);
}

TEST_F(GridViewTest, SortsByValueInThePolishOrder) {
  struct Case {
    const char* column;
    TcxDataSortOrder order;
    Texts shown;
  };
  const Case cases[] = {
      {"colKlient", TcxDataSortOrder::soAscending, {"Adam", "Adam", "Ąda", "Łukasz", "Łukasz"}},
      {"colKlient", TcxDataSortOrder::soDescending, {"Łukasz", "Łukasz", "Ąda", "Adam", "Adam"}},
      // 9 before 10 and 100: numbers by value, not by text
      {"colPozycje", TcxDataSortOrder::soAscending, {"Adam", "Ąda", "Łukasz", "Adam", "Łukasz"}},
      {"colKwota", TcxDataSortOrder::soDescending, {"Łukasz", "Adam", "Łukasz", "Ąda", "Adam"}},
      {"colCzas", TcxDataSortOrder::soAscending, {"Adam", "Łukasz", "Adam", "Ąda", "Łukasz"}},
      {"colData",
       TcxDataSortOrder::soNone,  // the records' own order
       {"Łukasz", "Adam", "Ąda", "Adam", "Łukasz"}},
  };
  for (const Case& c : cases) {
    TGridColumn* column = view.FindColumn(c.column);
    column->SetSortOrder(c.order);
    EXPECT_EQ(Shown(), c.shown) << column->Name();
    // Each case clears its own sort, since sorts add up across columns and would otherwise leak
    // into the next case.
    column->SetSortOrder(TcxDataSortOrder::soNone);
  }

  // Several sorted columns: in the order they were sorted.
  customer->SetSortOrder(TcxDataSortOrder::soAscending);
  date->SetSortOrder(TcxDataSortOrder::soDescending);
  EXPECT_EQ(view.SortedColumns(), (std::vector<TGridColumn*>{customer, date}));
  std::vector<int> records;
  for (int row = 0; row < view.RowCount(); ++row) records.push_back(view.Row(row).record);
  // Customers ascend, and within one customer the later date comes first: Adam's 3 March (3)
  // before 1 March (1), then Ąda (2), then Łukasz's 2 March (0) before 1 March (4).
  EXPECT_EQ(records, (std::vector<int>{3, 1, 2, 0, 4}));
}

TEST_F(GridViewTest, GroupsExpandAndCollapseAndKeepTheirState) {
  customer->SetGroupIndex(0);
  EXPECT_EQ(view.GroupedColumns(), std::vector<TGridColumn*>{customer});
  EXPECT_FALSE(customer->Visible());  // hidden while grouped
  EXPECT_EQ(customer->SortOrder(), TcxDataSortOrder::soAscending);
  EXPECT_EQ(Shown(), (Texts{"[Adam]", "[Ąda]", "[Łukasz]"}));

  view.SetExpanded(2, true);
  EXPECT_EQ(Shown(), (Texts{"[Adam]", "[Ąda]", "[Łukasz]", "Łukasz", "Łukasz"}));
  amount->SetSortOrder(TcxDataSortOrder::soDescending);  // a resort keeps the expanded group
  EXPECT_EQ(Shown(), (Texts{"[Adam]", "[Ąda]", "[Łukasz]", "Łukasz", "Łukasz"}));
  // Row 3 is the first record under [Łukasz]; descending amounts put 100 before 10.5.
  EXPECT_EQ(view.DisplayText(view.Row(3).record, *amount), "100,00");

  view.ExpandAll();
  EXPECT_EQ(view.RowCount(), 8);
  view.SetFocusedRowIndex(7);  // the last Łukasz
  int focused = view.FocusedRecordIndex();
  view.CollapseAll();
  EXPECT_EQ(view.RowCount(), 3);
  EXPECT_EQ(view.FocusedRowIndex(), 2);  // the group row that hides it
  view.SetGroupsAlwaysExpanded(true);
  EXPECT_EQ(view.RowCount(), 8);
  // The focus is still on a group row after expanding, and such a row has no record index.
  EXPECT_EQ(view.FocusedRecordIndex(), -1);
  view.SetGroupsAlwaysExpanded(false);
  // With the groups collapsed again the last row is [Łukasz]; expanding moves it from 2 to 5, and
  // the focus goes with it.
  view.SetFocusedRowIndex(view.RowCount() - 1);
  view.ExpandAll();
  EXPECT_EQ(view.Row(view.FocusedRowIndex()).kind, TGridRowKind::rkGroup);
  (void)focused;

  // Two levels; footers where the mode shows them.
  date->SetGroupIndex(1);
  view.ExpandAll();
  // Adam and Łukasz have two dates each and Ąda one, which makes the five date groups.
  EXPECT_EQ(view.RowCount(), 3 + 5 + 5);  // customers, their dates, records
  view.SetGroupFooters(TcxGridGroupFootersMode::gfVisibleWhenExpanded);
  int footers = 0;
  for (const TGridRow& row : view.DisplayRows()) footers += row.kind == TGridRowKind::rkGroupFooter;
  // One footer for each expanded group: three customers and five dates.
  EXPECT_EQ(footers, 8);
  view.CollapseAll();
  footers = 0;
  for (const TGridRow& row : view.DisplayRows()) footers += row.kind == TGridRowKind::rkGroupFooter;
  EXPECT_EQ(footers, 0);
  view.SetGroupFooters(TcxGridGroupFootersMode::gfAlwaysVisible);
  footers = 0;
  for (const TGridRow& row : view.DisplayRows()) footers += row.kind == TGridRowKind::rkGroupFooter;
  // Only the three customer rows are visible while collapsed, so the date groups add no footers.
  EXPECT_EQ(footers, 3);

  customer->SetGroupIndex(-1);  // ungrouped: shown again, date moves up
  EXPECT_TRUE(customer->Visible());
  EXPECT_EQ(date->GroupIndex(), 0);
  EXPECT_EQ(view.GroupedColumnCount(), 1);
}

TEST_F(GridViewTest, SummariesOverAllOrSelectedRecords) {
  struct Case {
    const char* column;
    TcxSummaryKind kind;
    const char* text;
  };
  // The duration sum is 90061 + 60 + 3600 + 0 + 59 = 93780 s, one day plus 7380 s; the average
  // amount is 136.75 / 5 = 27.35. A sum over text, or the kind none, gives an empty text.
  const Case cases[] = {
      {"colKwota", TcxSummaryKind::skSum, "136,75"},
      {"colKwota", TcxSummaryKind::skMin, "1,25"},
      {"colKwota", TcxSummaryKind::skMax, "100,00"},
      {"colKwota", TcxSummaryKind::skAverage, "27,35"},
      {"colKwota", TcxSummaryKind::skCount, "5"},
      {"colPozycje", TcxSummaryKind::skSum, "122"},
      {"colCzas", TcxSummaryKind::skSum, "001d 02h 03m 00s"},
      {"colData", TcxSummaryKind::skMax, "2024-03-03"},
      {"colKlient", TcxSummaryKind::skMin, "Adam"},
      {"colKlient", TcxSummaryKind::skMax, "Łukasz"},
      {"colKlient", TcxSummaryKind::skSum, ""},
      {"colKlient", TcxSummaryKind::skNone, ""},
  };
  for (const Case& c : cases) {
    TGridColumn& column = *view.FindColumn(c.column);
    column.SetFooterSummaryKind(c.kind);
    EXPECT_EQ(view.SummaryText(view.FooterSummary(column), column, c.kind), c.text)
        << column.Name() << " " << int(c.kind);
  }

  view.SetMultiSelect(true);
  // The second argument false starts a new selection with this row; true toggles the row in the
  // existing one.
  view.SelectRow(1, false);
  view.SelectRow(2, true);
  amount->SetFooterSummaryKind(TcxSummaryKind::skSum);
  EXPECT_EQ(view.SummaryText(view.FooterSummary(*amount), *amount, TcxSummaryKind::skSum),
            "136,75");
  view.SetSummarySelectedRecords(true);
  // Rows 1 and 2 are records 1 and 2 while nothing is sorted or grouped: 20 + 5.
  EXPECT_EQ(view.SummaryText(view.FooterSummary(*amount), *amount, TcxSummaryKind::skSum), "25,00");

  view.SetSummarySelectedRecords(false);
  customer->SetGroupIndex(0);
  amount->SetGroupSummaryKind(TcxSummaryKind::skSum);
  EXPECT_EQ(view.GroupSummary(2, *amount).real_value(), 110.5);  // Łukasz
}

TEST_F(GridViewTest, SelectionFollowsMultiSelect) {
  view.SetFocusedRowIndex(2);
  EXPECT_EQ(view.SelectedRows(), std::vector<int>{2});  // the focused row alone
  view.SetMultiSelect(true);
  view.SelectRow(0, false);
  view.SelectRow(3, true);
  view.SelectRow(4, true);
  view.SelectRow(3, true);  // toggled off again
  EXPECT_EQ(view.SelectedRows(), (std::vector<int>{0, 4}));
  // Toggling a row off still moves the focus to it.
  EXPECT_EQ(view.FocusedRowIndex(), 3);
  view.SelectRow(1, false);
  EXPECT_EQ(view.SelectedRows(), std::vector<int>{1});
  view.SetMultiSelect(false);
  // With multi-select off the focused row is the selection, and the last SelectRow focused row 1.
  EXPECT_EQ(view.SelectedRows(), std::vector<int>{1});
}

TEST_F(GridViewTest, ClipboardTextsOfTheSelectedRows) {
  view.SetFocusedRowIndex(1);
  // Captions come first, fields are split by tabs and rows by CR LF, with no line break after the
  // last row.
  EXPECT_EQ(view.CopyAllColumnsText(),
            "Klient\tData\tKwota\tPozycje\tCzas\r\n"
            "Adam\t2024-03-01\t20,00\t10\t000d 00h 01m 00s");
  view.SetCopyCaptionsToClipboard(false);
  lines->SetVisible(false);
  EXPECT_EQ(view.CopyAllColumnsText(), "Adam\t2024-03-01\t20,00\t000d 00h 01m 00s");

  view.SetMultiSelect(true);
  view.SelectRow(0, false);
  view.SelectRow(4, true);
  view.SetFocusedColumn(amount);
  EXPECT_EQ(view.CopyFocusedColumnText(), "10,50\r\n100,00");

  date->SetGroupIndex(0);  // a group row gives its value alone
  view.ExpandAll();
  view.SelectRow(0, false);
  view.SelectRow(1, true);
  // Grouping hides the date column, and Pozycje is still hidden, so Adam's row is left with three
  // fields.
  EXPECT_EQ(view.CopyAllColumnsText(), "2024-03-01\r\nAdam\t20,00\t000d 00h 01m 00s");
}

TEST_F(GridViewTest, BestFitMeasuresCaptionAndCells) {
  // Ten units a byte, since size() counts bytes; both widths below come from plain ASCII texts,
  // where bytes and characters agree.
  view.SetTextMeasurer([](const std::string& text) { return static_cast<int>(text.size()) * 10; });
  view.ApplyBestFit(*time);
  // A cell gets 8 extra and a caption 16: a time cell gives 168, the caption Czas only 4 * 10 + 16
  // = 56.
  EXPECT_EQ(time->Width(), 16 * 10 + 8);  // "001d 01h 01m 01s"
  view.ApplyBestFit(*lines);
  // Here the caption wins: 86 against 38 for the cell 100.
  EXPECT_EQ(lines->Width(), 7 * 10 + 16);  // "Pozycje" and the header's marks
}

TEST_F(GridViewTest, AnUpdateBracketRebuildsOnce) {
  int notified = 0;
  view.SetOnChanged([&notified] { ++notified; });
  view.BeginUpdate();
  customer->SetSortOrder(TcxDataSortOrder::soAscending);
  amount->SetSortOrder(TcxDataSortOrder::soAscending);
  view.SetGridLines(TcxGridLines::glNone);
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(Shown()[0], "Łukasz");  // not sorted yet
  view.EndUpdate();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(Shown(), (Texts{"Adam", "Adam", "Ąda", "Łukasz", "Łukasz"}));
  EXPECT_EQ(view.Row(0).record, 3);  // Adam 1,25 before Adam 20
}

}  // namespace
}  // namespace framework::grid
