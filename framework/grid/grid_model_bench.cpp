// Sorts and groups the rows of a grid view model: 100,000 records of a customer (1,000 names),
// a date, an amount and a count; prints the time of each step, of sorting and grouping, of
// counting every record's lines with cell auto height, and of filtering the grouped rows.
//   qex_grid_model_bench [count]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "framework/grid/grid_view.h"

namespace {

using framework::Variant;
using framework::grid::TcxDataSortOrder;
using framework::grid::TcxFilterBoolOperator;
using framework::grid::TcxFilterOperator;
using framework::grid::TGridView;
using framework::grid::TValueKind;

// Runs the callable once on the calling thread and returns the elapsed wall time in fractional
// milliseconds. The steady clock never goes backwards, so a change of the system time cannot
// distort a step.
template <class F>
double Milliseconds(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number parses as 0, and with 0 or less the loop below appends nothing, so
  // the steps then time an empty view.
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  // The fixed seed gives the same records on each run, so times of separate runs can be compared.
  std::mt19937 random(42);
  std::vector<std::string> names;
  const char* first[] = {"Łukasz", "Adam", "Ąda", "Zofia", "Żaneta", "Ewa", "Jan", "Ola"};
  // The number makes each name distinct although the first names repeat: 1 gives "Adam 1" and 9
  // gives "Adam 9".
  for (int i = 0; i < 1000; ++i)
    names.push_back(std::string(first[i % 8]) + " " + std::to_string(i));

  TGridView view;
  auto& customer = view.CreateColumn("colKlient", "KLIENT", TValueKind::vkText);
  auto& date = view.CreateColumn("colData", "DATA", TValueKind::vkDate);
  auto& amount = view.CreateColumn("colKwota", "KWOTA", TValueKind::vkCurrency);
  view.CreateColumn("colPozycje", "POZYCJE", TValueKind::vkNumber);
  // Without the bracket each AppendRecord would rebuild all the rows.
  view.BeginUpdate();
  for (int i = 0; i < count; ++i) {
    // Braces evaluate left to right, so the four draws always go to the same columns. Amounts run
    // from 0.00 to 9999.99.
    view.AppendRecord({Variant::String(names[random() % names.size()]),
                       Variant::Date(45000 + static_cast<double>(random() % 365)),
                       Variant::Double(static_cast<double>(random() % 1000000) / 100),
                       Variant::Integer(static_cast<int32_t>(random() % 100))});
  }
  // The appends are already done here, so this times the single rebuild and not the filling of the
  // records.
  const double load = Milliseconds([&] { view.EndUpdate(); });

  const double sort = Milliseconds([&] { amount.SetSortOrder(TcxDataSortOrder::soDescending); });
  const double group = Milliseconds([&] { customer.SetGroupIndex(0); });
  const double group2 = Milliseconds([&] { date.SetGroupIndex(1); });
  const double expand = Milliseconds([&] { view.ExpandAll(); });
  // The bracket folds the four changes into one rebuild, unlike the separate steps above. It
  // leaves customer as the only grouped column.
  const double both = Milliseconds([&] {
    view.BeginUpdate();
    customer.SetGroupIndex(-1);
    date.SetGroupIndex(-1);
    amount.SetSortOrder(TcxDataSortOrder::soAscending);
    customer.SetGroupIndex(0);
    view.EndUpdate();
  });
  // Switching the option on forgets the stored line counts, so the loop below has to measure the
  // records afresh.
  view.SetCellAutoHeight(true);
  int lines = 0;
  const double heights = Milliseconds([&] {
    for (int record = 0; record < view.RecordCount(); ++record) {
      lines += view.RecordLineCount(record);
    }
  });
  std::printf("%d records, %d rows shown\n", view.RecordCount(), view.RowCount());
  const double filter = Milliseconds([&] {
    // The amount is passed as text with a decimal comma, the way a user would type it, not as a
    // number.
    view.SetFilter({TcxFilterBoolOperator::fboAnd,
                    {{&customer, TcxFilterOperator::foLike, Variant::String("%a 1%")},
                     {&amount, TcxFilterOperator::foGreater, Variant::String("2500,00")}}});
  });
  // SortedRecords holds just the records that pass the filter, while RecordCount still counts them
  // all.
  const int filtered = static_cast<int>(view.SortedRecords().size());
  std::printf("first rows:       %8.1f ms\n", load);
  std::printf("sort by amount:   %8.1f ms\n", sort);
  std::printf("group by customer:%8.1f ms\n", group);
  std::printf("then by date:     %8.1f ms\n", group2);
  std::printf("expand all:       %8.1f ms\n", expand);
  std::printf("sort and group:   %8.1f ms (aim: under 200)\n", both);
  std::printf("auto height:      %8.1f ms (%d lines)\n", heights, lines);
  std::printf("filter (%6d):   %8.1f ms\n", filtered, filter);
  return 0;
}
