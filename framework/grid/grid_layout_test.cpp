#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/grid/cell_text_wrap.h"
#include "framework/grid/grid_view.h"

namespace framework::grid {
namespace {

using Lines = std::vector<std::string>;

// Ten pixels a character (a UTF-8 sequence is one character).
int TenPixelsACharacter(const std::string& text) {
  int characters = 0;
  for (char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;
  return characters * 10;
}

TEST(CellTextWrapTest, BreaksAtWordsLineBreaksAndInsideLongWords) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  const Case cases[] = {
      {"", 50, {""}},
      {"abc def", 70, {"abc def"}},  // exactly as wide as the cell
      {"abc def", 69, {"abc", "def"}},
      {"ab cd ef gh", 50, {"ab cd", "ef gh"}},
      // runs of spaces and tabs are one space, and none stays at a break
      {"abc  def\tghi", 30, {"abc", "def", "ghi"}},
      {"  ab  cd  ", 100, {"ab cd"}},
      // a word wider than the cell is broken between characters, its rest takes the next word
      {"abcdefgh", 30, {"abc", "def", "gh"}},
      {"abcdefgh ij", 60, {"abcdef", "gh ij"}},
      {"abcdefgh ij", 50, {"abcde", "fgh", "ij"}},
      {"ab cdefghij", 50, {"ab", "cdefg", "hij"}},
      {"żółćżółć", 30, {"żół", "ćżó", "łć"}},
      // one character a line at least
      {"ab", 5, {"a", "b"}},
      // the text's own line breaks, empty lines kept
      {"ab\r\ncd\nef\rgh", 100, {"ab", "cd", "ef", "gh"}},
      {"ab\n\ncd", 100, {"ab", "", "cd"}},
      {"ab\r\n", 100, {"ab", ""}},
      {"abc def\nghi", 30, {"abc", "def", "ghi"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapCellText(c.text, c.width, TenPixelsACharacter), c.lines)
        << "\"" << c.text << "\" in " << c.width;
  }
}

// Notes: a short text column, a long text column and an amount; the view measures ten pixels a
// character.
class GridLayoutTest : public ::testing::Test {
 protected:
  GridLayoutTest() {
    name = &view.CreateColumn("colNazwa", "NAZWA", TValueKind::vkText);
    note = &view.CreateColumn("colUwagi", "UWAGI", TValueKind::vkText);
    amount = &view.CreateColumn("colKwota", "KWOTA", TValueKind::vkNumber);
    name->SetWidth(66);    // 60 pixels of text
    note->SetWidth(106);   // 100 pixels of text
    amount->SetWidth(56);  // 50 pixels of text
    view.SetTextMeasurer(TenPixelsACharacter);
    view.AppendRecord({Variant::String("Anna"), Variant::String("krótko"), Variant::Integer(5)});
    view.AppendRecord({Variant::String("Bartosz Nowicki"),
                       Variant::String("pierwsza linia\ndruga linia jest dłuższa"),
                       Variant::Integer(7)});
    view.AppendRecord({Variant::String("Celina"), Variant::String(""), Variant::Integer(1)});
  }

  std::vector<int> LineCounts() const {
    std::vector<int> counts;
    for (int record = 0; record < view.RecordCount(); ++record) {
      counts.push_back(view.RecordLineCount(record));
    }
    return counts;
  }

  std::vector<std::string> ColumnNames() const {
    std::vector<std::string> names;
    for (const TGridColumn* column : view.DisplayColumns()) names.push_back(column->Name());
    return names;
  }

  TGridView view;
  TGridColumn* name;
  TGridColumn* note;
  TGridColumn* amount;
};

TEST_F(GridLayoutTest, AutoHeightMakesARowAsTallAsItsTallestCell) {
  // Off: one line each, the texts as they are.
  EXPECT_EQ(LineCounts(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(view.CellTextLines(1, *note), Lines{"pierwsza linia\ndruga linia jest dłuższa"});

  view.SetCellAutoHeight(true);
  // The note decides the second row; its own line break stays one.
  EXPECT_EQ(view.CellTextLines(1, *note),
            (Lines{"pierwsza", "linia", "druga", "linia jest", "dłuższa"}));
  EXPECT_EQ(view.CellTextLines(1, *name), (Lines{"Bartos", "z", "Nowick", "i"}));
  EXPECT_EQ(LineCounts(), (std::vector<int>{1, 5, 1}));

  // Wider columns: fewer lines; the counts follow every width change.
  note->SetWidth(156);
  EXPECT_EQ(view.CellTextLines(1, *note), (Lines{"pierwsza linia", "druga linia", "jest dłuższa"}));
  EXPECT_EQ(LineCounts(), (std::vector<int>{1, 4, 1}));
  name->SetWidth(166);
  EXPECT_EQ(LineCounts(), (std::vector<int>{1, 3, 1}));
  // A hidden column no longer counts; a shown one again does.
  note->SetVisible(false);
  EXPECT_EQ(LineCounts(), (std::vector<int>{1, 1, 1}));
  note->SetVisible(true);
  // The preview line under a row is no line of the row.
  view.SetPreviewColumn(note);
  view.SetPreviewVisible(true);
  EXPECT_EQ(LineCounts(), (std::vector<int>{1, 3, 1}));
  // Changed data is measured again.
  view.AppendRecord(
      {Variant::String("Dominik"), Variant::String("a\nb\nc\nd\ne"), Variant::Integer(2)});
  EXPECT_EQ(LineCounts(), (std::vector<int>{1, 3, 1, 5}));
  // Off again: one line each.
  view.SetCellAutoHeight(false);
  EXPECT_EQ(LineCounts(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(GridLayoutTest, TheFirstColumnLosesTheGroupIndentToItsText) {
  view.SetCellAutoHeight(true);
  name->SetWidth(166);
  EXPECT_EQ(view.CellTextWidth(*name), 160);
  EXPECT_EQ(view.CellTextWidth(*note), 100);
  EXPECT_EQ(view.CellTextLines(1, *name), Lines{"Bartosz Nowicki"});
  // Grouped by the amount (hidden while grouped): one level of indent in the name's cells.
  amount->SetGroupIndex(0);
  view.ExpandAll();
  EXPECT_EQ(view.CellTextWidth(*name), 160 - kGridLevelIndent);
  EXPECT_EQ(view.CellTextLines(1, *name), (Lines{"Bartosz", "Nowicki"}));
  EXPECT_EQ(view.RecordLineCount(1), 5);
  // Moved behind the note, the name is no longer first: the note takes the indent.
  view.MoveColumn(*name, 1);
  EXPECT_EQ(view.CellTextWidth(*name), 160);
  EXPECT_EQ(view.CellTextWidth(*note), 100 - kGridLevelIndent);
  EXPECT_EQ(view.CellTextLines(1, *name), Lines{"Bartosz Nowicki"});
}

TEST_F(GridLayoutTest, MovedColumnsChangeTheDisplayOrderOnly) {
  struct Move {
    const char* column;
    int position;
    std::vector<std::string> order;
  };
  const Move moves[] = {
      {"colNazwa", 2, {"colUwagi", "colKwota", "colNazwa"}},
      {"colNazwa", 0, {"colNazwa", "colUwagi", "colKwota"}},
      {"colKwota", 1, {"colNazwa", "colKwota", "colUwagi"}},
      {"colUwagi", 99, {"colNazwa", "colKwota", "colUwagi"}},  // clamped to the end
      {"colUwagi", -3, {"colUwagi", "colNazwa", "colKwota"}},  // clamped to the start
  };
  int notified = 0;
  view.SetOnChanged([&notified] { ++notified; });
  for (const Move& move : moves) {
    SCOPED_TRACE(std::string(move.column) + " to " + std::to_string(move.position));
    const int before = notified;
    view.MoveColumn(*view.FindColumn(move.column), move.position);
    EXPECT_EQ(ColumnNames(), move.order);
    EXPECT_GT(notified, before);
  }
  // The values stay with their columns; the copied text follows the shown order.
  EXPECT_EQ(view.Column(0).Name(), "colNazwa");
  EXPECT_EQ(view.DisplayText(0, *name), "Anna");
  view.SelectRow(0, false);
  EXPECT_EQ(view.CopyAllColumnsText(), "UWAGI\tNAZWA\tKWOTA\r\nkrótko\tAnna\t5");
  // A hidden column keeps its place among the shown ones.
  note->SetVisible(false);
  view.MoveColumn(*amount, 1);
  EXPECT_EQ(ColumnNames(), (std::vector<std::string>{"colUwagi", "colKwota", "colNazwa"}));
  EXPECT_EQ(view.VisibleColumns(), (std::vector<TGridColumn*>{amount, name}));
}

}  // namespace
}  // namespace framework::grid
