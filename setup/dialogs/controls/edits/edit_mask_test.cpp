#include "setup/dialogs/controls/edits/edit_mask.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

// Keys besides the characters typed.
constexpr char kBackspace = '\b';
constexpr char kDelete = '\x7f';
constexpr char kLeft = '\x01';
constexpr char kRight = '\x02';
constexpr char kHome = '\x03';
constexpr char kEnd = '\x04';

// Types the keys into an empty edit that has the focus on its first position.
EditMask::Editing TypeKeys(const EditMask& mask, std::string_view keys) {
  EditMask::Editing editing = mask.Begin(mask.Shown(""), 0, 0);
  mask.Home(editing);
  for (char key : keys) {
    switch (key) {
      case kBackspace:
        mask.Backspace(editing);
        break;
      case kDelete:
        mask.Delete(editing);
        break;
      case kLeft:
        mask.Left(editing);
        break;
      case kRight:
        mask.Right(editing);
        break;
      case kHome:
        mask.Home(editing);
        break;
      case kEnd:
        mask.End(editing);
        break;
      default:
        mask.Type(editing, key);
        break;
    }
  }
  return editing;
}

TEST(EditMaskTest, KeysTypedShowTheirTextAndReadBackAsTheMaskSays) {
  const struct {
    const char* mask;
    const char* keys;
    const char* shown;
    const char* value;
    size_t start;
    size_t end;
  } kCases[] = {
      // A serial number: upper case, the caret skipping the literals, past the last position
      // once the last key went in; typed dashes and a character that fits nowhere change nothing.
      {">AAAA-AAAA-AAAA;1;_", "abcd", "ABCD-____-____", "ABCD-    -    ", 5, 6},
      {">AAAA-AAAA-AAAA;1;_", "abcdefgh1234", "ABCD-EFGH-1234", "ABCD-EFGH-1234", 14, 14},
      {">AAAA-AAAA-AAAA;1;_", "abcd-efgh-1234", "ABCD-EFGH-1234", "ABCD-EFGH-1234", 14, 14},
      {">AAAA-AAAA-AAAA;1;_", "ab!c", "ABC_-____-____", "ABC -    -    ", 3, 4},
      {">AAAA-AAAA-AAAA;0;_", "abcdefgh", "ABCD-EFGH-____", "ABCDEFGH", 10, 11},
      // A telephone number without its literals; "!" keeps the empty positions at the end.
      {"!\\(999\\)000-0000;0;_", "5551234567", "(555)123-4567", "5551234567", 13, 13},
      {"!\\(999\\)000-0000;0;_", "(555", "(555)___-____", "555       ", 5, 6},
      {"\\(999\\)000-0000;1;_", "555", "(555)___-____", "(555)   -    ", 5, 6},
      // A date with the system's separator: a separator typed early moves to the next part.
      {"!99/99/0000;1;_", "1.2.2024", "1_.2_.2024", "1 .2 .2024", 10, 10},
      // Lower case, no conversion, optional letters, another blank.
      {"<llll;0;*", "AB", "ab**", "ab", 2, 3},
      {"<>LL;0;_", "aB", "aB", "aB", 2, 2},
      {"LL;0;_", "a1b", "ab", "ab", 2, 2},
      // Required digits refuse letters and blanks; optional ones take a blank, signs where "#".
      {"000;0;_", "1x 2", "12_", "12", 2, 3},
      {"999;0;_", "1 3", "1_3", "1 3", 3, 3},
      {"#99;0;_", "-12", "-12", "-12", 3, 3},
      // Any character, the blank included, where "C"; "_" is a blank literal.
      {"CC_C;1;*", "a b", "a  b", "a  b", 4, 4},
      // An escaped semicolon is a literal of the mask.
      {"0\\;0;0;_", "12", "1;2", "12", 3, 3},
      // Backspace empties the position before the caret; Delete the one at the caret; the
      // arrows, Home and End move over the literals.
      {">AAAA-AAAA-AAAA;1;_", "abcde\b", "ABCD-____-____", "ABCD-    -    ", 5, 6},
      {">AAAA-AAAA-AAAA;1;_", "abcde\b\b", "ABC_-____-____", "ABC -    -    ", 3, 4},
      {"000;0;_", "123\x03\x7f", "_23", " 23", 0, 1},
      {"00-00;1;_", "12\x01\x01\x02\x02", "12-__", "12-  ", 3, 4},
      {"00-00;1;_", "1\x04", "1_-__", "1 -  ", 5, 5},
      {"00-00;1;_", "1\x04\b", "1_-__", "1 -  ", 4, 5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.mask) + " typed " + c.keys);
    const EditMask mask(c.mask, '.', ':');
    ASSERT_TRUE(mask.Masked());
    const EditMask::Editing editing = TypeKeys(mask, c.keys);
    EXPECT_EQ(editing.text, c.shown);
    EXPECT_EQ(mask.Value(editing.text), c.value);
    EXPECT_EQ(editing.start, c.start);
    EXPECT_EQ(editing.end, c.end);
  }
}

TEST(EditMaskTest, AValueIsShownInTheMasksPositions) {
  const struct {
    const char* mask;
    const char* value;
    const char* shown;
  } kCases[] = {
      {">AAAA-AAAA-AAAA;1;_", "ABCD-EFGH-1234", "ABCD-EFGH-1234"},
      // A saved value that lacks its literals still fills the positions in order.
      {">AAAA-AAAA-AAAA;1;_", "abcdefgh1234", "ABCD-EFGH-1234"},
      {">AAAA-AAAA-AAAA;1;_", "", "____-____-____"},
      {"\\(999\\)000-0000;0;_", "5551234567", "(555)123-4567"},
      {"!\\(999\\)000-0000;0;_", "1234", "(___)___-1234"},
      {"000;0;_", "1 3", "1_3"},
      {"99:99;1;_", "12:30", "12:30"},
      // Too long a value loses its end.
      {"00;0;_", "12345", "12"},
      // A character the mask forbids in its position is not shown.
      {"000;0;_", "1x3", "1_3"},
      {">AAAA-AAAA-AAAA;1;_", "AB!D", "AB_D-____-____"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.mask) + " with " + c.value);
    const EditMask mask(c.mask);
    EXPECT_EQ(mask.Shown(c.value), c.shown);
  }
}

// The window's text may have been put there around the mask (set from outside, pasted by the
// edit itself): its value holds only what the mask allows in each position.
TEST(EditMaskTest, TheValueReadNeverHoldsACharacterItsMaskForbids) {
  const struct {
    const char* mask;
    const char* shown;
    const char* value;
    const char* edited;
  } kCases[] = {
      {">AAAA-AAAA-AAAA;1;_", "AB!D-EF*H-12 4", "AB D-EF H-12 4", "AB_D-EF_H-12_4"},
      {">AAAA-AAAA-AAAA;1;_", "abcd-efgh-1234", "ABCD-EFGH-1234", "ABCD-EFGH-1234"},
      {"000-000;0;_", "1x3-4y6", "1 34 6", "1_3-4_6"},
      // A literal's position keeps the literal whatever stands there.
      {"00-00;1;_", "12x34", "12-34", "12-34"},
      {"LL;0;_", "a1", "a", "a_"},
      {"!000;0;_", "_x5", "5", "__5"},
      {"999;0;_", "1 3", "1 3", "1 3"},
      {"00-00;1;_", "1", "1 -  ", "1_-__"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.mask) + " showing " + c.shown);
    const EditMask mask(c.mask);
    EXPECT_EQ(mask.Value(c.shown), c.value);
    EXPECT_EQ(mask.Begin(c.shown, 0, 0).text, c.edited);
  }
}

TEST(EditMaskTest, TextsWithoutPositionsAreNoMasks) {
  EXPECT_FALSE(EditMask("").Masked());
  EXPECT_FALSE(EditMask("!>;1;_").Masked());
  EXPECT_FALSE(EditMask().Masked());
}

TEST(EditMaskTest, PastedTextFillsThePositionsItFits) {
  const EditMask mask(">AAAA-AAAA-AAAA;1;_");
  EditMask::Editing editing = mask.Begin(mask.Shown(""), 0, 14);
  mask.Paste(editing, "abcd-efgh-12!34\r\n");
  EXPECT_EQ(editing.text, "ABCD-EFGH-1234");
  EXPECT_EQ(editing.start, 14u);
}

TEST(EditMaskTest, TextPutIntoTheWindowIsFittedToTheMask) {
  const struct {
    const char* mask;
    const char* text;
    const char* fitted;
  } kCases[] = {
      // The mask's shape: each position keeps what it allows.
      {">AAAA-AAAA-AAAA;1;_", "ABCD-EFGH-1234", "ABCD-EFGH-1234"},
      {">AAAA-AAAA-AAAA;1;_", "ab!d-____-____", "AB_D-____-____"},
      // Any other text is typed in: the literals passed over, what fits nowhere skipped.
      {">AAAA-AAAA-AAAA;1;_", "abcdefgh1234", "ABCD-EFGH-1234"},
      {">AAAA-AAAA-AAAA;1;_", "ab-cd!!", "AB__-CD__-____"},
      {"000-000;1;_", "12x34", "123-4__"},
      {"000-000;1;_", "", "___-___"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.mask) + " given " + c.text);
    EXPECT_EQ(EditMask(c.mask).Fitted(c.text), c.fitted);
  }
}

TEST(EditMaskTest, TypingOverASelectionEmptiesItOnlyWhenTheKeyFits) {
  const EditMask mask("000-000;1;_");
  EditMask::Editing editing = mask.Begin("123-456", 0, 7);
  EXPECT_FALSE(mask.Type(editing, 'x'));
  EXPECT_EQ(editing.text, "123-456");
  EXPECT_TRUE(mask.Type(editing, '9'));
  EXPECT_EQ(editing.text, "9__-___");
  EXPECT_EQ(editing.start, 1u);
  EXPECT_EQ(editing.end, 2u);
}

}  // namespace
}  // namespace qex
