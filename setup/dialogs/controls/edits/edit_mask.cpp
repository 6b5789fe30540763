/*
 * Parses an edit mask into a list of positions, each a fixed literal or an input with a character
 * test and a case conversion, and runs masked editing on top of it. Shown turns a stored value
 * into display text and Value turns it back. Begin starts an Editing, which the caller owns and
 * passes to each key operation; the mask itself stays unchanged. Throughout, the text of an
 * Editing has exactly one character per position, so one index serves both.
 */
#include "setup/dialogs/controls/edits/edit_mask.h"

#include <algorithm>

namespace qex {
namespace {

constexpr char kNoSaveField[] = "0";
constexpr char kDefaultBlank = '_';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII letters and the Latin letters of the ANSI code page's upper half (but the signs of
// multiplication and division, which stand among them).
bool IsLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
  return u >= 0xC0 && u != 0xD7 && u != 0xF7;
}

char UpperLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  // 0xFF stays as it is: 0x20 less would give 0xDF, which is a different letter and not its
  // capital. LowerLetter leaves out 0xDF for the same reason.
  if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) {
    return static_cast<char>(u - 0x20);
  }
  return c;
}

char LowerLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
    return static_cast<char>(u + 0x20);
  }
  return c;
}

// The fields of an edit mask, split at the semicolons that no backslash escapes.
std::vector<std::string_view> MaskFields(std::string_view edit_mask) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t i = 0; i < edit_mask.size(); ++i) {
    if (edit_mask[i] == '\\') {
      // Steps over the escaped character but keeps the backslash in the field, as the constructor
      // still has to read it. "00\;00;1;_" splits into "00\;00", "1" and "_".
      ++i;
    } else if (edit_mask[i] == ';') {
      fields.push_back(edit_mask.substr(start, i - start));
      start = i + 1;
    }
  }
  // The rest is added even when empty, so there is at least one field and fields[0] exists for an
  // empty mask too.
  fields.push_back(edit_mask.substr(start));
  return fields;
}

}  // namespace

EditMask::EditMask(std::string_view edit_mask, char date_separator, char time_separator) {
  const std::vector<std::string_view> fields = MaskFields(edit_mask);
  // Only a second field of exactly "0" drops the literals from the value; any other text, even an
  // empty one, keeps them.
  if (fields.size() > 1) save_literals_ = fields[1] != kNoSaveField;
  if (fields.size() > 2 && !fields[2].empty()) blank_ = fields[2][0];
  const std::string_view mask = fields[0];
  CaseConversion conversion = CaseConversion::kNone;
  for (size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    Position position;
    switch (c) {
      case '>':
        // The directives add no position of their own; a case change holds for the positions after
        // it until the next one. "<>" ends conversion, so it must be recognised before a plain
        // "<".
        conversion = CaseConversion::kUpper;
        continue;
      case '<':
        if (i + 1 < mask.size() && mask[i + 1] == '>') {
          conversion = CaseConversion::kNone;
          ++i;
        } else {
          conversion = CaseConversion::kLower;
        }
        continue;
      case '!':
        blank_at_start_ = true;
        continue;
      case '\\':
        // The character after a backslash becomes a literal even if it is a mask letter; a
        // backslash at the very end stands for itself.
        position.literal = i + 1 < mask.size() ? mask[++i] : '\\';
        break;
      case '0':
      case '9':
      case '#':
      case 'L':
      case 'l':
      case 'A':
      case 'a':
      case 'C':
      case 'c':
        position.test = c;
        break;
      case '_':
        position.literal = ' ';
        break;
      case ':':
        position.literal = time_separator;
        break;
      case '/':
        position.literal = date_separator;
        break;
      default:
        position.literal = c;
        break;
    }
    position.conversion = conversion;
    positions_.push_back(position);
  }
}

bool EditMask::IsLiteral(size_t position) const {
  // A position past the end is not a literal, so a false result alone does not make an index
  // usable.
  return position < positions_.size() && positions_[position].test == 0;
}

bool EditMask::Fits(const Position& position, char c) const {
  switch (position.test) {
    case '0':
      return IsDigit(c);
    case '9':
      return IsDigit(c) || c == ' ';
    case '#':
      return IsDigit(c) || c == '+' || c == '-' || c == ' ';
    case 'L':
      return IsLetter(c);
    case 'l':
      return IsLetter(c) || c == ' ';
    case 'A':
      return IsLetter(c) || IsDigit(c);
    case 'a':
      return IsLetter(c) || IsDigit(c) || c == ' ';
    case 'C':
    case 'c':
      return static_cast<unsigned char>(c) >= 0x20;
    default:
      return false;
  }
}

char EditMask::Converted(const Position& position, char c) const {
  switch (position.conversion) {
    case CaseConversion::kUpper:
      return UpperLetter(c);
    case CaseConversion::kLower:
      return LowerLetter(c);
    case CaseConversion::kNone:
      return c;
  }
  return c;
}

char EditMask::Held(const Position& position, char c) const {
  // The blank is checked first, so a character equal to it counts as an empty position even where
  // the test would accept it. The others are converted before the test, and one that fails it
  // becomes a blank.
  if (c == blank_) return blank_;
  const char converted = Converted(position, c);
  return Fits(position, converted) ? converted : blank_;
}

size_t EditMask::NextInput(size_t from) const {
  for (size_t i = from; i < positions_.size(); ++i) {
    if (!IsLiteral(i)) return i;
  }
  // The size of the mask means that no input position is left; Select turns it into a caret at the
  // end.
  return positions_.size();
}

std::string EditMask::Shown(std::string_view value) const {
  std::string shown;
  if (save_literals_) {
    size_t next = 0;
    for (const Position& position : positions_) {
      if (position.test == 0) {
        shown += position.literal;
        // The value may come with or without its literals: for "00/00" both "12/34" and "1234"
        // show as "12/34", because a literal is consumed only where the value has it.
        if (next < value.size() && value[next] == position.literal) ++next;
      } else if (next < value.size()) {
        const char c = value[next++];
        shown += c == ' ' ? blank_ : Held(position, c);
      } else {
        shown += blank_;
      }
    }
    return shown;
  }
  const size_t inputs = static_cast<size_t>(
      std::count_if(positions_.begin(), positions_.end(),
                    [](const Position& position) { return position.test != 0; }));
  // Characters beyond the number of inputs are dropped from the end of the value. For "00/00" the
  // value "12" shows as "12/__", and with "!" first is 4 - 2 = 2, which gives "__/12".
  const size_t used = std::min(value.size(), inputs);
  // Without literals the value fills the positions from the first on, or with "!" up to the last.
  const size_t first = blank_at_start_ ? inputs - used : 0;
  size_t input = 0;
  for (const Position& position : positions_) {
    if (position.test == 0) {
      shown += position.literal;
      continue;
    }
    const size_t index = input++;
    if (index < first || index - first >= used) {
      shown += blank_;
    } else {
      const char c = value[index - first];
      shown += c == ' ' ? blank_ : Held(position, c);
    }
  }
  return shown;
}

std::string EditMask::Value(std::string_view shown) const {
  std::string value;
  for (size_t i = 0; i < positions_.size(); ++i) {
    if (IsLiteral(i)) {
      if (save_literals_) value += positions_[i].literal;
    } else {
      value += i < shown.size() ? Held(positions_[i], shown[i]) : blank_;
    }
  }
  if (save_literals_) {
    for (size_t i = 0; i < positions_.size(); ++i) {
      // Each position added one character above, so i fits the value as well. Literals are left
      // alone even if they equal the blank.
      if (!IsLiteral(i) && value[i] == blank_) value[i] = ' ';
    }
    return value;
  }
  // Only the blanks on the open side are cut: the leading ones with "!", otherwise the trailing
  // ones. Inner blanks must survive as spaces to keep later characters in place: "1_/3_" gives
  // "1_3_", then "1_3", then "1 3". A text of blanks alone gives an empty value.
  if (blank_at_start_) {
    value.erase(0, std::min(value.find_first_not_of(blank_), value.size()));
  } else {
    const size_t last = value.find_last_not_of(blank_);
    value.erase(last == std::string::npos ? 0 : last + 1);
  }
  std::replace(value.begin(), value.end(), blank_, ' ');
  return value;
}

EditMask::Editing EditMask::Begin(std::string_view shown, size_t start, size_t end) const {
  Editing editing;
  // Brings foreign text into the one-character-per-position form: literals come from the mask, and
  // missing or unfit input becomes blank.
  for (size_t i = 0; i < positions_.size(); ++i) {
    if (IsLiteral(i)) {
      editing.text += positions_[i].literal;
    } else {
      editing.text += i < shown.size() ? Held(positions_[i], shown[i]) : blank_;
    }
  }
  editing.start = std::min(start, positions_.size());
  // The start is limited first, so the lower bound of the clamp cannot exceed the upper one.
  editing.end = std::clamp(end, editing.start, positions_.size());
  return editing;
}

void EditMask::Select(Editing& editing, size_t position) const {
  // The caret is normally a selection of one character, so the key operations treat only a longer
  // selection as the user's own.
  if (position < positions_.size()) {
    editing.start = position;
    editing.end = position + 1;
  } else {
    editing.start = editing.end = positions_.size();
  }
}

void EditMask::EmptySelection(Editing& editing) const {
  for (size_t i = editing.start; i < editing.end && i < positions_.size(); ++i) {
    if (!IsLiteral(i)) editing.text[i] = blank_;
  }
}

bool EditMask::Type(Editing& editing, char typed) const {
  // A caret on a literal is carried forward to the next input position. If the character is
  // refused there and matches no literal below, text and selection stay unchanged and the result
  // is false.
  const size_t target = NextInput(editing.start);
  if (target < positions_.size()) {
    const Position& position = positions_[target];
    const char c = Converted(position, typed);
    if (Fits(position, c)) {
      // Emptied only once the character is known to fit, so a refused key does not wipe the
      // selection.
      if (editing.end - editing.start > 1) EmptySelection(editing);
      const bool any = position.test == 'C' || position.test == 'c';
      // A typed space clears the position, except under C and c, where it is a character like
      // others.
      editing.text[target] = c == ' ' && !any ? blank_ : c;
      Select(editing, NextInput(target + 1));
      return true;
    }
  }
  // A literal typed where the caret has just passed it is taken as typed.
  for (size_t i = std::min(target, positions_.size()); i > 0 && IsLiteral(i - 1); --i) {
    if (positions_[i - 1].literal == typed) return true;
  }
  // The next literal typed: the caret moves past it.
  for (size_t i = editing.start; i < positions_.size(); ++i) {
    if (!IsLiteral(i)) continue;
    if (positions_[i].literal != typed) break;
    Place(editing, i + 1);
    return true;
  }
  return false;
}

void EditMask::Backspace(Editing& editing) const {
  if (editing.end - editing.start > 1) {
    EmptySelection(editing);
    Place(editing, editing.start);
    return;
  }
  // Literals are passed over: in "12/34" with the caret on the 3, the 2 is cleared and selected,
  // giving "1_/34". Nothing moves up to fill the gap, and with no input to the left nothing
  // happens.
  for (size_t i = editing.start; i > 0; --i) {
    if (!IsLiteral(i - 1)) {
      editing.text[i - 1] = blank_;
      Select(editing, i - 1);
      return;
    }
  }
}

void EditMask::Delete(Editing& editing) const {
  // An empty selection first becomes the input position at or after it, so there is something to
  // clear; at the end of the mask there is none and the text stays.
  if (editing.end == editing.start) Place(editing, editing.start);
  EmptySelection(editing);
  Place(editing, editing.start);
}

void EditMask::Place(Editing& editing, size_t at) const { Select(editing, NextInput(at)); }

void EditMask::Left(Editing& editing) const {
  for (size_t i = editing.start; i > 0; --i) {
    if (!IsLiteral(i - 1)) {
      Select(editing, i - 1);
      return;
    }
  }
  Place(editing, editing.start);
}

void EditMask::Right(Editing& editing) const {
  // The limit keeps a caret already at the end from going past it.
  Select(editing, NextInput(std::min(editing.start + 1, positions_.size())));
}

void EditMask::End(Editing& editing) const { Select(editing, positions_.size()); }

void EditMask::Paste(Editing& editing, std::string_view text) const {
  if (editing.end - editing.start > 1) {
    EmptySelection(editing);
    Place(editing, editing.start);
  }
  for (char c : text) {
    // The result of Type is ignored, so characters that do not fit are skipped: "12-34" pasted
    // into an empty "00/00" gives "12/34".
    if (static_cast<unsigned char>(c) >= 0x20) Type(editing, c);
  }
}

std::string EditMask::Fitted(std::string_view text) const {
  // Text of the mask's length with every literal in place is taken position by position, which
  // keeps its gaps: "1_/34" stays as it is. Other text is typed into an empty mask instead, so
  // "1234" becomes "12/34".
  bool shaped = text.size() == positions_.size();
  for (size_t i = 0; shaped && i < positions_.size(); ++i) {
    shaped = !IsLiteral(i) || text[i] == positions_[i].literal;
  }
  if (shaped) return Begin(text, 0, 0).text;
  Editing editing = Begin(Shown(""), 0, 0);
  Home(editing);
  Paste(editing, text);
  return editing.text;
}

}  // namespace qex
