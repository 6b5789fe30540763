/*
 * Turns the text form of a dialog into a FormComponent tree by recursive descent, in a single
 * pass. Compile reads the root through Component, which calls Property for its assignments and
 * itself for its children; Value picks a reader from the first character, and lists and
 * collections call Value again. The readers share one cursor, pos_, and a line count, line_, which
 * must move together so that errors name the right line. The first mismatch throws EFormTextError,
 * so no partial tree is returned.
 */
#include "setup/dialogs/forms/form_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "setup/text/text.h"

namespace qex {

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }
int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class TextCompiler {
 public:
  explicit TextCompiler(std::string_view text) : text_(text) {}

  FormComponent Compile() {
    SkipBlanks();
    FormComponent root = Component(0);
    SkipBlanks();
    if (pos_ < text_.size()) Fail("expected the end of the text after the root's `end`");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw EFormTextError(line_, message); }

  // Gives '\0' past the end, so a test for a particular character just fails there. A zero byte
  // inside the text looks the same; code that must tell the two apart asks AtEnd.
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= text_.size(); }

  // AtEnd has to be tested first, since Peek's '\0' also counts as a blank and the loop would not
  // stop. Line feeds are counted here alone, so a reader that stepped over one elsewhere would
  // throw the line numbers off.
  void SkipBlanks() {
    while (!AtEnd() && static_cast<unsigned char>(Peek()) <= ' ') {
      if (Peek() == '\n') ++line_;
      ++pos_;
    }
  }

  std::string Found() const {
    if (AtEnd()) return "the end";
    return std::string("'") + Peek() + "'";
  }

  void Expect(char c, const char* what) {
    SkipBlanks();
    if (Peek() != c) Fail(std::string("expected ") + what + ", found " + Found());
    ++pos_;
  }

  // An identifier; with `dotted`, parts joined by dots.
  std::string Ident(const char* what, bool dotted) {
    SkipBlanks();
    if (!IsIdentStart(Peek())) Fail(std::string("expected ") + what + ", found " + Found());
    const size_t start = pos_;
    for (;;) {
      while (IsIdentChar(Peek())) ++pos_;
      // A dot is taken only when an identifier start follows it: `Font.Style` is one name, while
      // in `Font.` the dot is left for the next reader.
      if (!dotted || Peek() != '.' || pos_ + 1 >= text_.size() || !IsIdentStart(text_[pos_ + 1])) {
        break;
      }
      ++pos_;
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  // Skips blanks but does not consume the word; a caller that accepts it either adds its length to
  // pos_ or leaves it for Ident. The check on the character after it keeps `EndColor` from
  // matching `end`.
  bool NextWordIs(std::string_view word) {
    SkipBlanks();
    const size_t end = pos_ + word.size();
    return end <= text_.size() && SameTextAscii(text_.substr(pos_, word.size()), word) &&
           (end == text_.size() || !IsIdentChar(text_[end]));
  }

  int64_t BracketedInteger(const char* what) {
    Expect('[', "'['");
    SkipBlanks();
    const FormValue value = Number();
    if (value.type == TValueType::vaExtended || value.type == TValueType::vaSingle ||
        value.type == TValueType::vaCurrency || value.type == TValueType::vaDate) {
      Fail(std::string("expected a whole number as ") + what);
    }
    Expect(']', "']'");
    return value.integer;
  }

  FormComponent Component(int depth) {
    // Component calls itself once per level, with the root at 0, so this limit bounds the call
    // stack on deeply nested text.
    if (depth > 100) Fail("expected at most 100 nested components");
    FormComponent component;
    const std::string kind = AsciiLowerCase(Ident("`object`, `inherited` or `inline`", false));
    if (kind == "inherited") {
      component.filer_flags = ffInherited;
    } else if (kind == "inline") {
      component.filer_flags = ffInline;
    } else if (kind != "object") {
      Fail("expected `object`, `inherited` or `inline`, found '" + kind + "'");
    }
    std::string first = Ident("a component name or class", false);
    SkipBlanks();
    // The first identifier's role is known only now: with a colon it is the name, as in `Welcome:
    // TPoolTemplate`, and without one it is the class and the name is left unset.
    if (Peek() == ':') {
      ++pos_;
      component.name = std::move(first);
      component.class_name = Ident("a class name", false);
    } else {
      component.class_name = std::move(first);
    }
    SkipBlanks();
    if (Peek() == '[') {
      component.filer_flags |= ffChildPos;
      component.child_pos = BracketedInteger("the child position");
    }
    for (;;) {
      if (NextWordIs("end")) {
        pos_ += 3;
        return component;
      }
      if (NextWordIs("object") || NextWordIs("inherited") || NextWordIs("inline")) {
        component.children.push_back(Component(depth + 1));
        continue;
      }
      // Children close the property section, matching the stream, where a component's properties
      // are written whole before its first child.
      if (!component.children.empty()) Fail("expected a child component or `end`");
      component.properties.push_back(Property(depth));
    }
  }

  FormProperty Property(int depth) {
    FormProperty property;
    property.name = Ident("a property name, a child component or `end`", true);
    Expect('=', "'=' after the property name");
    property.value = Value(depth);
    return property;
  }

  // The readers chosen here start on the character just peeked, not after it. True, False and nil
  // are compared once the whole dotted identifier is read, so `nil.x` is an ordinary identifier.
  FormValue Value(int depth) {
    if (depth > 100) Fail("expected at most 100 nested values");
    SkipBlanks();
    const char c = Peek();
    if (c == '\'' || c == '#') return String();
    if (IsDigit(c) || c == '-' || c == '$') return Number();
    if (c == '[') return Set();
    if (c == '(') return List(depth);
    if (c == '{') return Binary();
    if (c == '<') return Collection(depth);
    if (IsIdentStart(c)) {
      std::string ident = Ident("a value", true);
      if (SameTextAscii(ident, "True")) return BooleanValue(true);
      if (SameTextAscii(ident, "False")) return BooleanValue(false);
      FormValue value;
      if (SameTextAscii(ident, "nil")) {
        value.type = TValueType::vaNil;
        return value;
      }
      return IdentValue(std::move(ident));
    }
    Fail("expected a value, found " + Found());
  }

  FormValue Number() {
    const size_t start = pos_;
    const int line = line_;
    if (Peek() == '$') {
      ++pos_;
      uint64_t value = 0;
      int digits = 0;
      while (HexDigit(Peek()) >= 0) {
        // Sixteen digits fill the 64 bits exactly; one more shift would push the top digit out.
        // Leading zeros count as digits, so $0FFFFFFFF has nine and gives 4294967295.
        if (++digits > 16) Fail("expected at most 16 hexadecimal digits");
        value = (value << 4) | static_cast<uint64_t>(HexDigit(Peek()));
        ++pos_;
      }
      if (digits == 0) Fail("expected hexadecimal digits after '$'");
      // Up to 8 digits are a 32-bit pattern ($FFFFFFFF is -1), as colours are written.
      return IntegerValue(digits <= 8 ? static_cast<int32_t>(value) : static_cast<int64_t>(value));
    }
    if (Peek() == '-') ++pos_;
    if (!IsDigit(Peek())) Fail("expected a digit, found " + Found());
    bool real = false;
    while (IsDigit(Peek())) ++pos_;
    if (Peek() == '.') {
      real = true;
      ++pos_;
      while (IsDigit(Peek())) ++pos_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      real = true;
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!IsDigit(Peek())) Fail("expected the exponent's digits");
      while (IsDigit(Peek())) ++pos_;
    }
    const std::string number(text_.substr(start, pos_ - start));
    TValueType type = TValueType::vaExtended;
    const char suffix = AsciiLower(Peek());
    if (suffix == 's' || suffix == 'c' || suffix == 'd') {
      real = true;
      type = suffix == 's'   ? TValueType::vaSingle
             : suffix == 'c' ? TValueType::vaCurrency
                             : TValueType::vaDate;
      ++pos_;
    }
    if (IsIdentChar(Peek())) Fail("expected the end of the number, found " + Found());
    // strtoll reports overflow through errno but never clears it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    if (!real) {
      const long long value = std::strtoll(number.c_str(), nullptr, 10);
      if (errno == ERANGE) throw EFormTextError(line, "integer out of range: " + number);
      return IntegerValue(value);
    }
    const double value = std::strtod(number.c_str(), nullptr);
    if (type == TValueType::vaCurrency) {
      // Currency is kept as a whole count of ten-thousandths, so `1.5c` becomes 15000. The limit
      // sits just under the int64_t maximum of about 9.22e18 and also stops an infinity, as from
      // `1e999c`, before the cast.
      const double scaled = std::round(value * 10000);
      if (!(std::fabs(scaled) < 9.2e18)) throw EFormTextError(line, "currency out of range");
      return TypedInteger(TValueType::vaCurrency, static_cast<int64_t>(scaled));
    }
    return RealValue(type, value);
  }

  // Pieces are gathered as 16-bit units because a code above 255 may turn up after many plain
  // characters. If none does, each unit is at most 255 and narrows back to one byte at the end.
  FormValue String() {
    std::u16string units;
    bool wide = false;
    for (;;) {
      if (Peek() == '\'') {
        ++pos_;
        for (;;) {
          if (AtEnd() || Peek() == '\n') Fail("expected the closing quote of a string");
          // A quote ends the piece unless another follows; then the second one is stored, so
          // 'it''s' gives it's.
          if (Peek() == '\'') {
            ++pos_;
            if (Peek() != '\'') break;
          }
          units.push_back(static_cast<unsigned char>(Peek()));
          ++pos_;
        }
      } else if (Peek() == '#') {
        ++pos_;
        if (!IsDigit(Peek())) Fail("expected a character code after '#'");
        long code = 0;
        while (IsDigit(Peek())) {
          code = code * 10 + (Peek() - '0');
          if (code > 0xFFFF) Fail("expected a character code up to 65535");
          ++pos_;
        }
        if (code > 255) wide = true;
        units.push_back(static_cast<char16_t>(code));
      } else {
        break;
      }
      // Pieces join when they touch ('a'#9'b'), or across blanks and lines with `+`.
      if (Peek() == '\'' || Peek() == '#') continue;
      // Without a `+` the cursor goes back to the end of the string. line_ must go back with it,
      // or the next SkipBlanks would count the same line feeds again.
      const size_t save_pos = pos_;
      const int save_line = line_;
      SkipBlanks();
      if (Peek() != '+') {
        pos_ = save_pos;
        line_ = save_line;
        break;
      }
      ++pos_;
      SkipBlanks();
      if (Peek() != '\'' && Peek() != '#') Fail("expected a string after '+'");
    }
    if (wide) {
      FormValue value;
      value.type = TValueType::vaWString;
      value.wide = std::move(units);
      return value;
    }
    std::string bytes;
    for (char16_t unit : units) bytes.push_back(static_cast<char>(unit));
    return StringValue(std::move(bytes));
  }

  FormValue Set() {
    ++pos_;
    FormValue value;
    value.type = TValueType::vaSet;
    SkipBlanks();
    if (Peek() == ']') {
      ++pos_;
      return value;
    }
    for (;;) {
      value.set.push_back(Ident("a set element", false));
      SkipBlanks();
      if (Peek() == ']') break;
      Expect(',', "',' or ']'");
    }
    ++pos_;
    return value;
  }

  FormValue List(int depth) {
    ++pos_;
    FormValue value;
    value.type = TValueType::vaList;
    // Values follow each other without commas. Two strings need a blank between them, since 'a''b'
    // is read as one string holding a quote.
    for (;;) {
      SkipBlanks();
      if (Peek() == ')') break;
      if (AtEnd()) Fail("expected ')'");
      value.list.push_back(Value(depth + 1));
    }
    ++pos_;
    return value;
  }

  FormValue Binary() {
    ++pos_;
    FormValue value;
    value.type = TValueType::vaBinary;
    // Holds the first half of a byte until its partner comes, even across blanks: {0A1B 2C} gives
    // the three bytes 0A, 1B and 2C. A half left over at the closing brace is an error.
    int high = -1;
    for (;;) {
      SkipBlanks();
      if (Peek() == '}') break;
      const int digit = HexDigit(Peek());
      if (digit < 0) Fail("expected hexadecimal digits or '}', found " + Found());
      ++pos_;
      if (high < 0) {
        high = digit;
      } else {
        value.text.push_back(static_cast<char>(high << 4 | digit));
        high = -1;
      }
    }
    if (high >= 0) Fail("expected an even number of hexadecimal digits");
    ++pos_;
    return value;
  }

  FormValue Collection(int depth) {
    ++pos_;
    FormValue value;
    value.type = TValueType::vaCollection;
    for (;;) {
      SkipBlanks();
      if (Peek() == '>') break;
      if (!NextWordIs("item")) Fail("expected `item` or '>', found " + Found());
      pos_ += 4;
      FormCollectionItem item;
      SkipBlanks();
      if (Peek() == '[') item.order = BracketedInteger("the item's order");
      while (!NextWordIs("end")) {
        if (AtEnd()) Fail("expected `end` of the collection item");
        FormProperty property;
        property.name = Ident("a property name or `end`", true);
        Expect('=', "'=' after the property name");
        property.value = Value(depth + 1);
        item.properties.push_back(std::move(property));
      }
      pos_ += 3;
      value.items.push_back(std::move(item));
    }
    ++pos_;
    return value;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

EFormTextError::EFormTextError(int line, const std::string& message)
    : Exception("line " + std::to_string(line) + ": " + message), line_(line) {}

FormComponent CompileFormText(std::string_view text) { return TextCompiler(text).Compile(); }

}  // namespace qex
