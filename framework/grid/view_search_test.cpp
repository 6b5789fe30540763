/*
 * Checks the row search from the bare pattern matcher up to the focus it moves in a view. The
 * first tests call the matcher and the small text helpers directly on tables of cases. The fixture
 * tests fill a view with five records in a text, a date and a currency column and run whole
 * searches on it. The view keeps its focus from one search to the next, so the expected rows
 * depend on the focus set before.
 */
#include "framework/grid/view_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "framework/data/dataset/date_text.h"

namespace framework::grid {
namespace {

// A matcher that stops at the first place a part fits would fail here. In "abcxabc" against "%abc"
// the first "abc" leaves "xabc" over, so the last part must be held against the end of the text.
// "abc" against "abc%abc" fails since head and tail need six characters and the text has three.
TEST(SearchPattern, MatchesWildcardRunsWhereverTheyLie) {
  struct Case {
    const char* text;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"abc", "abc", true},
      {"abc", "ABC", false},  // case as given
      {"abc", "ab", false},   // without % the whole text
      {"xxabc", "%abc", true},
      {"abcxabc", "%abc", true},  // the later "abc" ends the text
      {"abcxabc", "abc%abc", true},
      {"abc", "abc%abc", false},  // head and tail may not share characters
      {"abcabc", "%abc%abc", true},
      {"abcab", "%ab%ab%", true},
      {"aXbYaXbZ", "%a%bZ", true},
      {"aXbYaXbZ", "a%b%aXbZ", true},
      {"aXbYaXbZ", "a%bY%bY%", false},
      {"abc", "a%c", true},
      {"ac", "a%c", true},
      {"abd", "a%c", false},
      {"abc", "%b%", true},
      {"b", "%b%", true},
      {"ac", "%b%", false},
      {"", "%", true},
      {"anything", "%", true},
      {"anything", "%%", true},
      {"", "", true},
      {"", "a", false},
      {"", "a%", false},
      {"a", "", false},
      {"Kowalski", "Kow%", true},
      {"Kowalski", "%wal%", true},
      {"Kowalski", "%wal", false},
      {"aa", "%a", true},
      {"Nowak 101", "%1", true},
      {"Nowak 10", "%1", false},
      {"Zając", "%ją%", true},
      {"50%", "50%", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesSearchPattern(c.text, c.pattern), c.matches)
        << "\"" << c.text << "\" \"" << c.pattern << "\"";
  }
}

// Twenty parts can be laid over a thousand equal letters in a huge number of ways, so a matcher
// that tries them all before it gives up would not end in time. The calls that answer false are
// therefore the telling ones.
TEST(SearchPattern, ManyWildcardsOnALongTextEndQuickly) {
  std::string pattern;
  for (int i = 0; i < 20; ++i) pattern += "%a";
  std::string text(1000, 'a');
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(MatchesSearchPattern(text, pattern));
  EXPECT_FALSE(MatchesSearchPattern(text + "b", pattern));
  EXPECT_TRUE(MatchesSearchPattern(text, pattern + "%"));
  EXPECT_FALSE(MatchesSearchPattern(text, pattern + "%b"));
  EXPECT_FALSE(MatchesSearchPattern(std::string(100000, 'a'), std::string(2000, '%') + "b"));
  // The pattern ends in "a" as the text does, so comparing the ends settles nothing and the
  // missing "b" has to be sought through the whole text.
  EXPECT_FALSE(MatchesSearchPattern(std::string(100000, 'a'), pattern + "%b%a"));
  auto elapsed = std::chrono::steady_clock::now() - start;
  // The limit holds for the six calls together, with the building of their strings.
  EXPECT_LT(elapsed, std::chrono::milliseconds(200));
}

// The start position is itself examined: 'c' in "abcabc" is found at 3 from 3, and at 6 from 4. A
// start of 0 searches from the first character, and 7 lies past the end and gives 0. "%%" is
// accepted although a single "%" is not, which leaves a way to search for every row.
TEST(SearchPattern, PosCharFromAndTheSearchButton) {
  struct Case {
    const char* s;
    char c;
    int start;
    int pos;
  };
  const Case cases[] = {
      {"abcabc", 'c', 1, 3}, {"abcabc", 'c', 3, 3}, {"abcabc", 'c', 4, 6}, {"abcabc", 'c', 7, 0},
      {"", 'a', 1, 0},       {"abc", 'x', 1, 0},    {"abc", 'a', 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PosCharFrom(c.s, c.c, c.start), c.pos) << c.s << " " << c.c << " " << c.start;
  }
  EXPECT_FALSE(CanSearchText(""));
  EXPECT_FALSE(CanSearchText("%"));
  EXPECT_TRUE(CanSearchText("%%"));
  EXPECT_TRUE(CanSearchText("a"));
}

class ViewSearchTest : public ::testing::Test {
 protected:
  // While the view is not grouped, the records are rows 0 to 4 in this order, and the tests below
  // name them by these numbers. The odd cells are there on purpose: a Null amount in row 1, a Null
  // date in row 3 and a string in the date column in row 4.
  ViewSearchTest() {
    name = &view.CreateColumn("colNazwisko", "NAZWISKO", TValueKind::vkText);
    date = &view.CreateColumn("colData", "DATA", TValueKind::vkDate);
    amount = &view.CreateColumn("colKwota", "KWOTA", TValueKind::vkCurrency);
    double march1 = data::EncodeDateTime(2024, 3, 1, 0, 0, 0);
    double march2 = data::EncodeDateTime(2024, 3, 2, 0, 0, 0);
    view.AppendRecord({Variant::String("Kowalski"), Variant::Date(march1), Variant::Double(100.5)});
    view.AppendRecord({Variant::String("Nowak"), Variant::Date(march2), Variant::Null()});
    view.AppendRecord({Variant::String("Kowalczyk"), Variant::Date(march1), Variant::Double(20)});
    view.AppendRecord({Variant::String("kowal"), Variant::Null(), Variant::Double(0.25)});
    view.AppendRecord({Variant::String("Zając"), Variant::String("brak"), Variant::Double(7)});
  }

  TGridView view;
  TGridColumn* name;
  TGridColumn* date;
  TGridColumn* amount;
};

TEST_F(ViewSearchTest, FindsTheNextMatchingRowInEitherDirection) {
  // The values index the array of columns below, so both must keep the same order.
  enum Col { kName, kDate, kAmount };
  struct Case {
    const char* what;
    Col column;
    TVqcxViewSearchParams params;
    int focused;
    int found;  // -1: not found
  };
  auto p = [](const char* text, bool ignore_case, bool from_next, bool upward, bool at_start,
              bool at_end) {
    // The fields are filled in the order the struct declares them, where IgnoreCase comes before
    // Text; the lambda takes the text first to keep the cases readable.
    return TVqcxViewSearchParams{ignore_case, text, from_next, upward, at_start, at_end};
  };
  // With both % options "kow" acts as "%kow%": ignoring case it stops at Kowalski in row 0, with
  // case as given only at "kowal" in row 3. The date is compared by value, so from row 0 the next
  // March 1 is row 2. "%,50" is no number and is matched with the cell's text, which ends in ",50"
  // for 100.5.
  const Case cases[] = {
      {"exact text", kName, p("Nowak", false, false, false, false, false), 3, 1},
      {"both % and ignore case", kName, p("kow", true, false, false, true, true), 4, 0},
      {"both % and case as given", kName, p("kow", false, false, false, true, true), 0, 3},
      {"without % the text must match whole", kName, p("kow", false, false, false, false, false), 0,
       -1},
      {"from the next row", kName, p("Kow%", false, true, false, false, false), 0, 2},
      {"upward from the last row", kName, p("Kow%", false, false, true, false, false), 0, 2},
      {"upward from the first row examines it", kName, p("Kow%", false, true, true, false, false),
       0, 0},
      {"downward from the last row examines it", kName,
       p("Zając", false, true, false, false, false), 4, 4},
      {"no wrap-around", kName, p("Nowak", false, true, false, false, false), 2, -1},
      {"%% matches every row", kName, p("%%", false, false, false, false, false), 3, 0},
      {"upper-case Polish letters", kName, p("%JĄ%", true, false, false, false, false), 0, 4},
      {"a date by value, % options ignored", kDate, p("2024-03-01", false, true, false, true, true),
       0, 2},
      {"an invalid date searches the text", kDate, p("2024-03%", false, false, false, false, false),
       4, 0},
      {"a date cell's own text", kDate, p("brak", false, false, false, false, false), 0, 4},
      {"Null currency matches 0", kAmount, p("0", false, false, false, false, false), 4, 1},
      {"currency by value", kAmount, p("20,00", false, false, false, false, false), 0, 2},
      {"currency with decimals", kAmount, p("0,25", false, false, false, false, false), 0, 3},
      {"currency text that is no number", kAmount, p("%,50", false, false, false, false, false), 4,
       0},
  };
  TGridColumn* columns[] = {name, date, amount};
  for (const Case& c : cases) {
    view.SetFocusedRowIndex(c.focused);
    bool found = SearchViewRow(view, *columns[c.column], c.params);
    EXPECT_EQ(found, c.found >= 0) << c.what;
    // A search that fails must leave the focus where the case put it.
    EXPECT_EQ(view.FocusedRowIndex(), c.found >= 0 ? c.found : c.focused) << c.what;
  }
}

// "%%" fits any data row, so the rows where the search stops show exactly which ones it passes
// over: from group row 0 it goes to 1, then over group row 2 to 3.
TEST_F(ViewSearchTest, SkipsGroupRowsAndFindsNothingWithoutRows) {
  date->SetGroupIndex(0);
  view.ExpandAll();
  // Rows: group (Null), kowal, group "brak", Zając, group 2024-03-01, Kowalski, Kowalczyk,
  // group 2024-03-02, Nowak.
  ASSERT_EQ(view.RowCount(), 9);
  view.SetFocusedRowIndex(0);
  EXPECT_TRUE(SearchViewRow(view, *name, {false, "%%", true, false, false, false}));
  EXPECT_EQ(view.FocusedRowIndex(), 1);
  EXPECT_TRUE(SearchViewRow(view, *name, {false, "%%", true, false, false, false}));
  EXPECT_EQ(view.FocusedRowIndex(), 3);

  // Collapsed groups leave only group rows, so even "%%" finds nothing although the records are
  // still there. After ClearRecords there are no rows at all.
  view.CollapseAll();
  EXPECT_FALSE(SearchViewRow(view, *name, {false, "%%", false, false, false, false}));
  view.ClearRecords();
  EXPECT_FALSE(SearchViewRow(view, *name, {false, "%%", false, false, false, false}));
}

}  // namespace
}  // namespace framework::grid
