#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qex {

// The edit mask of a masked edit: "<mask>;<save literals>;<blank>".
//
// Mask characters, each standing for one position of the text:
//   0 a digit (required)       9 a digit (optional)       # a digit or a sign (optional)
//   L a letter (required)      l a letter (optional)
//   A a letter or digit (req.) a a letter or digit (optional)
//   C any character (req.)     c any character (optional)
//   _ a blank literal          : the time separator       / the date separator
//   \x the character x as a literal; any other character is a literal of itself.
// Directives, standing for no position: > upper case from here on, < lower case, <> no case
// conversion, ! optional positions left empty at the start of the value rather than its end.
// The second field "0" reads the text back without its literals (any other value, or none,
// keeps them); the third field's first character shows an empty position (default "_").
// Letters are ASCII letters and the Latin letters of the ANSI code page's upper half.
class EditMask {
 public:
  // No mask: the edit takes any text.
  EditMask() = default;
  explicit EditMask(std::string_view edit_mask, char date_separator = '/',
                    char time_separator = ':');

  bool Masked() const { return !positions_.empty(); }
  bool SavesLiterals() const { return save_literals_; }
  char Blank() const { return blank_; }
  // The number of positions: the length of the text shown.
  size_t Size() const { return positions_.size(); }
  bool IsLiteral(size_t position) const;

  // The text shown for a value: its characters in the mask's positions (a value read back with
  // its literals keeps them in place), each empty position as the blank, as is a position whose
  // character the mask forbids there.
  std::string Shown(std::string_view value) const;
  // The value of a text shown: with saved literals every position, an empty one as a space;
  // else only the positions that are no literals, without the empty ones at the end (or with
  // "!" at the start) and the others empty as spaces. A character the mask forbids in its
  // position (text put into the window around the mask) reads as an empty position; the case
  // is the mask's.
  std::string Value(std::string_view shown) const;

  // The text shown while it is edited and its selection [start, end). Between keys the caret is
  // a selection of the one position a key will fill, or an empty one past the last position.
  struct Editing {
    std::string text;
    size_t start = 0;
    size_t end = 0;
  };
  // The editing of a text shown and a selection as the window holds them: the text fitted to
  // the mask's positions (literals in place, missing positions and forbidden characters
  // empty), the selection kept inside it.
  Editing Begin(std::string_view shown, size_t start, size_t end) const;
  // A typed character: at the position the caret selects (a selection of several positions is
  // emptied first), the caret then selecting the next position to fill. Typing a literal where
  // the caret stands on it moves past it. False, with nothing changed, when the character does
  // not fit there or no position is left.
  bool Type(Editing& editing, char typed) const;
  // Backspace empties the position before the caret (or the selected ones); Delete the selected
  // positions or the one at the caret. Literals stay.
  void Backspace(Editing& editing) const;
  void Delete(Editing& editing) const;
  // Places the caret at a position (a click, the start of a selection): on the first position
  // to fill from there on, else past the last one.
  void Place(Editing& editing, size_t at) const;
  // Arrow keys, Home and End.
  void Left(Editing& editing) const;
  void Right(Editing& editing) const;
  void Home(Editing& editing) const { Place(editing, 0); }
  void End(Editing& editing) const;
  // Pasted text: typed character by character, characters that do not fit skipped.
  void Paste(Editing& editing, std::string_view text) const;
  // The text shown for a text put into the window from outside: a text of the mask's shape
  // (its length, the literals in place) keeps in each position what the mask allows there;
  // any other is typed into the empty positions as a paste.
  std::string Fitted(std::string_view text) const;

 private:
  enum class CaseConversion { kNone, kUpper, kLower };
  struct Position {
    // The mask character of a position to fill; 0 for a literal.
    char test = 0;
    char literal = 0;
    CaseConversion conversion = CaseConversion::kNone;
  };

  bool Fits(const Position& position, char c) const;
  char Converted(const Position& position, char c) const;
  // What a position holds for a character found there: the character in the position's case,
  // or the blank where the mask forbids it.
  char Held(const Position& position, char c) const;
  // The first position to fill at or after `from`; Size() when none.
  size_t NextInput(size_t from) const;
  void EmptySelection(Editing& editing) const;
  void Select(Editing& editing, size_t position) const;

  std::vector<Position> positions_;
  bool save_literals_ = true;
  bool blank_at_start_ = false;
  char blank_ = '_';
};

}  // namespace qex
