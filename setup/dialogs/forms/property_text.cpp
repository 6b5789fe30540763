/*
 * Converts dialog property values to and from text, guided by the property's type, and checks
 * stored values against that type. PropertyValueText and ParsePropertyText are the two directions;
 * StoredValueFits makes the matching check for values that come from a dialog file. All three look
 * identifiers up in the type's own tables through FindIdentifier and FindNamed, so case is ignored
 * and the table's spelling wins. Properties without a schema get one of the constant fallback
 * types, chosen from the stored tag. Nothing here keeps state between calls.
 */
#include "setup/dialogs/forms/property_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "unicode/utf8.h"

namespace qex {

namespace {

using K = PropertyKind;

bool IsInteger(TValueType t) {
  return t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32 ||
         t == TValueType::vaInt64;
}

bool IsString(TValueType t) {
  return t == TValueType::vaString || t == TValueType::vaLString || t == TValueType::vaWString ||
         t == TValueType::vaUTF8String;
}

// vaCurrency counts as real although its amount lies in the integer field, so code that reads
// value.real must deal with currency first.
bool IsReal(TValueType t) {
  return t == TValueType::vaExtended || t == TValueType::vaSingle || t == TValueType::vaDate ||
         t == TValueType::vaCurrency;
}

// ASCII letters, digits and underscores, with no digit in front. Dots are refused, so a dotted
// name does not pass as one identifier.
bool IsIdentifier(std::string_view text) {
  if (text.empty()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

// The identifier as the type spells it; nullptr when the type has no such identifier.
const char* FindIdentifier(const PropertyType& type, std::string_view ident) {
  for (const char* known : type.identifiers) {
    if (SameTextAscii(known, ident)) return known;
  }
  return nullptr;
}

// The result points into the type's table, and the first match wins; nullptr when no entry has the
// name.
const NamedValue* FindNamed(const PropertyType& type, std::string_view ident) {
  for (const NamedValue& named : type.named_values) {
    if (SameTextAscii(named.ident, ident)) return &named;
  }
  return nullptr;
}

// A number as the engine reads it, but with nothing before the sign or digits.
std::optional<int64_t> ParseInteger(std::string_view text) {
  // Only empty text and a leading space are turned away here; the number formats, such as "$10"
  // for 16, are left to TryStrToInt.
  if (text.empty() || text[0] == ' ') return std::nullopt;
  return TryStrToInt(text);
}

std::string HexBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    // The cast matters where char is signed: a byte such as 0xFF would otherwise be negative and
    // index in front of the table.
    out.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    out.push_back(kDigits[static_cast<unsigned char>(c) & 15]);
  }
  return out;
}

std::string Narrow(std::u16string_view units) {
  std::string out;
  // Works unit by unit, so a character outside the basic plane, being a surrogate pair, becomes
  // two question marks.
  for (char16_t unit : units) out.push_back(unit < 256 ? static_cast<char>(unit) : '?');
  return out;
}

// The fallbacks that UntypedPropertyType hands out. Where the identifiers are left empty, as for
// kUntypedIdent and kUntypedSet, names are not compared with a list.
constexpr PropertyType kUntypedInteger{K::kInteger, "Integer"};
constexpr const char* kBooleanIds[] = {"False", "True"};
constexpr PropertyType kUntypedBoolean{K::kBoolean, "Boolean", kBooleanIds};
constexpr PropertyType kUntypedIdent{K::kEnumeration, ""};
constexpr PropertyType kUntypedSet{K::kSet, ""};
constexpr PropertyType kUntypedString{K::kString, "string"};
constexpr PropertyType kUntypedFloat{K::kFloat, "Double"};
constexpr PropertyType kUntypedBinary{K::kBinary, ""};
constexpr PropertyType kUntypedList{K::kStrings, "TStrings"};
constexpr PropertyType kUntypedCollection{K::kCollection, "TCollection"};
constexpr PropertyType kUntypedNil{K::kComponent, "TComponent"};

}  // namespace

std::string NarrowText(const FormValue& value) {
  if (value.type == TValueType::vaWString) return Narrow(value.wide);
  if (value.type == TValueType::vaUTF8String) return Narrow(unicode::Utf8ToUtf16(value.text));
  return value.text;
}

// "%.15G" does the rounding and chooses between plain and exponent form; the rest only shortens
// the exponent by dropping a plus sign and leading zeros. Text without an "E" is returned as
// printed.
std::string FloatText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text(buffer);
  const size_t e = text.find('E');
  if (e == std::string::npos) return text;
  // "1E+20" -> "1E20", "1E-05" -> "1E-5".
  std::string exponent = text.substr(e + 1);
  std::string sign;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    if (exponent[0] == '-') sign = "-";
    exponent.erase(0, 1);
  }
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  return text.substr(0, e + 1) + sign + exponent;
}

// Integers, strings and reals are sorted out first because several tags share one type; the switch
// handles the rest. The reference is to a constant at namespace scope, so callers may keep it.
// vaNil and tags not named here count as a component reference.
const PropertyType& UntypedPropertyType(TValueType type) {
  if (IsInteger(type)) return kUntypedInteger;
  if (IsString(type)) return kUntypedString;
  if (IsReal(type)) return kUntypedFloat;
  switch (type) {
    case TValueType::vaFalse:
    case TValueType::vaTrue:
      return kUntypedBoolean;
    case TValueType::vaIdent:
      return kUntypedIdent;
    case TValueType::vaSet:
      return kUntypedSet;
    case TValueType::vaBinary:
      return kUntypedBinary;
    case TValueType::vaList:
      return kUntypedList;
    case TValueType::vaCollection:
      return kUntypedCollection;
    default:
      return kUntypedNil;
  }
}

// The type's kind settles nested objects, lists and binary data, whatever tag is stored. After
// that the stored tag leads, and the kind only refines the text of identifiers, integers and
// strings.
std::string PropertyValueText(const PropertyType& type, const FormValue& value) {
  switch (type.kind) {
    case K::kClass:
    case K::kStrings:
    case K::kCollection:
      return "(" + std::string(type.type_name) + ")";
    case K::kBinary:
      return HexBytes(value.text);
    default:
      break;
  }
  if (value.type == TValueType::vaTrue) return "True";
  if (value.type == TValueType::vaFalse) return "False";
  if (value.type == TValueType::vaNil) return "";
  // Currency is held as an integer count of ten-thousandths: 2.25 is stored as 22500. This test
  // must stay ahead of IsReal, which also accepts the tag but leads to value.real.
  if (value.type == TValueType::vaCurrency)
    return FloatText(static_cast<double>(value.integer) / 10000);
  if (IsReal(value.type)) return FloatText(value.real);
  if (value.type == TValueType::vaSet) {
    std::string text = "[";
    bool first = true;
    const auto append = [&](std::string_view element) {
      if (!first) text += ",";
      text += element;
      first = false;
    };
    // Without a table there is no order to follow, so the elements keep the order in which they
    // were stored.
    if (type.identifiers.empty()) {
      for (const std::string& element : value.set) append(element);
    } else {
      // The outer loop runs over the type's table, which gives the type's order: a stored
      // [akBottom, akTop, akLeft] reads [akLeft,akTop,akBottom]. The break makes a repeated
      // element appear once, and an element that the table lacks does not appear.
      for (const char* known : type.identifiers) {
        for (const std::string& element : value.set) {
          if (SameTextAscii(known, element)) {
            append(known);
            break;
          }
        }
      }
    }
    return text + "]";
  }
  if (value.type == TValueType::vaIdent) {
    // A handler is shown as the handler table spells it. A name that is not found there goes on to
    // the lookups below and at last comes out as stored.
    if (type.kind == K::kEvent) {
      if (const char* handler = FindPoolTemplateHandler(value.text)) return handler;
    }
    if (const char* known = FindIdentifier(type, value.text)) return known;
    if (const NamedValue* named = FindNamed(type, value.text)) return named->ident;
    return value.text;
  }
  if (IsInteger(value.type)) {
    if (type.kind == K::kNamedInteger) {
      // A number that has a name is shown by that name, so 255 and clRed compare equal as colours.
      // If several names share a value, the first in the table is used.
      for (const NamedValue& named : type.named_values) {
        if (named.value == value.integer) return named.ident;
      }
      if (type.hex_text) {
        char buffer[16];
        // The cast keeps the low 32 bits, so the text has exactly 8 digits: 14073769 gives
        // $00D6BFA9. With "$" and the terminator that takes 10 of the 16 bytes.
        std::snprintf(buffer, sizeof buffer, "$%08X", static_cast<uint32_t>(value.integer));
        return buffer;
      }
    }
    if (type.kind == K::kChar) {
      const auto code = static_cast<uint8_t>(value.integer);
      // Codes 33 to 127 stand for themselves; others are written as a number, so that a space
      // reads #32. The string branch below keeps the same limits, which makes both storage forms
      // give the same text.
      if (code >= 33 && code <= 127) return std::string(1, static_cast<char>(code));
      return "#" + std::to_string(code);
    }
    return std::to_string(value.integer);
  }
  if (IsString(value.type)) {
    std::string text = NarrowText(value);
    if (type.kind == K::kChar && text.size() == 1) {
      const auto code = static_cast<uint8_t>(text[0]);
      if (code < 33 || code > 127) return "#" + std::to_string(code);
    }
    return text;
  }
  // Reached when the tag suits none of the branches, for example a list stored in a property of
  // another kind.
  return "";
}

// The kind alone selects the rule; the tag of the value stored so far plays no part. The function
// either returns a new value or throws, so a caller that assigns the result afterwards keeps its
// old value on a refusal.
FormValue ParsePropertyText(const PropertyType& type, std::string_view text) {
  const auto refuse = [&](const std::string& why) -> EPropertyError {
    return EPropertyError("'" + std::string(text) + "' " + why);
  };
  switch (type.kind) {
    case K::kInteger: {
      const auto number = ParseInteger(text);
      if (!number) throw refuse("is not a valid integer value");
      return IntegerValue(*number);
    }
    case K::kBoolean:
    case K::kEnumeration: {
      // With no table to look in, the form of the identifier is all that can be checked, and it is
      // stored as typed.
      if (type.identifiers.empty()) {
        if (!IsIdentifier(text)) throw refuse("is not an identifier");
        return IdentValue(std::string(text));
      }
      const char* known = FindIdentifier(type, text);
      if (!known) throw refuse(std::string("is not a value of ") + type.type_name);
      if (type.kind == K::kBoolean) return BooleanValue(SameTextAscii(known, "True"));
      return IdentValue(known);
    }
    case K::kSet: {
      // The length test comes first because front and back must not be called on empty text.
      if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        throw refuse("is not a set: expected [a,b]");
      }
      FormValue value;
      value.type = TValueType::vaSet;
      std::string_view rest = text.substr(1, text.size() - 2);
      const auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
      };
      // Handles "[]" and "[ ]" before the loop, which would take the missing element for an empty
      // one and refuse it.
      if (trim(rest).empty()) return value;
      // Each round takes the text up to the next comma, or all that remains when there is none. A
      // stray comma, as in "[akLeft,]", leaves an empty element, which is refused. Repeated
      // elements are kept in the value.
      for (;;) {
        const size_t comma = rest.find(',');
        const std::string_view element = trim(rest.substr(0, comma));
        if (type.identifiers.empty()) {
          if (!IsIdentifier(element)) throw refuse("holds an element that is no identifier");
          value.set.emplace_back(element);
        } else {
          const char* known = FindIdentifier(type, element);
          if (!known)
            throw refuse("holds '" + std::string(element) + "', no element of " + type.type_name);
          value.set.emplace_back(known);
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      return value;
    }
    case K::kString:
      return StringValue(std::string(text));
    case K::kChar: {
      // Comes before the "#" form, so a lone "#" is the character itself.
      if (text.size() == 1) return StringValue(std::string(text));
      if (text.size() > 1 && text[0] == '#') {
        const auto code = ParseInteger(text.substr(1));
        // The range test keeps the cast from wrapping: 300 would otherwise become 44. The sign
        // tests refuse forms such as "#+42" and "#-0", whose numbers lie in range.
        if (code && *code >= 0 && *code <= 255 && text[1] != '-' && text[1] != '+') {
          return StringValue(std::string(1, static_cast<char>(*code)));
        }
      }
      throw refuse("is not a character: expected one character or #n");
    }
    case K::kNamedInteger: {
      // Names are tried before numbers. A number is stored as a number even if it has a name;
      // PropertyValueText finds the name again, so 16777215 reads back as clWhite.
      if (const NamedValue* named = FindNamed(type, text)) return IdentValue(named->ident);
      const auto number = ParseInteger(text);
      if (!number) throw refuse(std::string("is not a value of ") + type.type_name);
      return IntegerValue(*number);
    }
    case K::kFloat: {
      // strtod needs a terminated string, which a string_view does not promise.
      const std::string copy(text);
      char* end = nullptr;
      // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
      // would make a good number fail.
      errno = 0;
      const double number = std::strtod(copy.c_str(), &end);
      // The end pointer must reach the end of the text, which refuses "2.5x". Blanks are looked
      // for separately because strtod skips them in front.
      if (copy.empty() || end != copy.c_str() + copy.size() || errno == ERANGE ||
          copy.find_first_of(" \t") != std::string::npos) {
        throw refuse("is not a valid floating point value");
      }
      return RealValue(TValueType::vaExtended, number);
    }
    case K::kEvent: {
      // Empty text clears the property, the reverse of PropertyValueText, which gives empty text
      // for vaNil.
      if (text.empty()) return EmptyValue(TValueType::vaNil);
      const char* handler = FindPoolTemplateHandler(text);
      if (!handler) throw refuse("names no handler of the dialog form");
      return IdentValue(handler);
    }
    case K::kComponent: {
      if (text.empty()) return EmptyValue(TValueType::vaNil);
      if (!IsIdentifier(text)) throw refuse("is not a component name");
      return IdentValue(std::string(text));
    }
    case K::kName:
      throw EPropertyError("a component's name cannot be changed");
    // These kinds leave the switch for the common refusal below it; their texts, such as
    // "(TFont)", cannot be turned back into a value.
    case K::kClass:
    case K::kStrings:
    case K::kBinary:
    case K::kCollection:
      break;
  }
  throw EPropertyError(std::string("a property of type ") + type.type_name +
                       " cannot be set from text");
}

// `problem` is filled in for every kind, also when the value fits, so it has a meaning only after
// a false result.
bool StoredValueFits(const PropertyType& type, const FormValue& value, std::string& problem) {
  const TValueType t = value.type;
  bool fits = false;
  switch (type.kind) {
    case K::kInteger:
      fits = IsInteger(t);
      problem = "an integer";
      break;
    case K::kBoolean:
      fits = t == TValueType::vaTrue || t == TValueType::vaFalse;
      problem = "True or False";
      break;
    case K::kEnumeration:
      fits = t == TValueType::vaIdent &&
             (type.identifiers.empty() || FindIdentifier(type, value.text) != nullptr);
      problem = std::string("an identifier of ") + type.type_name;
      break;
    case K::kSet:
      fits = t == TValueType::vaSet;
      // One unknown element is enough to refuse the whole set; an empty set fits.
      for (const std::string& element : value.set) {
        if (!type.identifiers.empty() && !FindIdentifier(type, element)) fits = false;
      }
      problem = std::string("a set of ") + type.type_name;
      break;
    case K::kString:
      fits = IsString(t);
      problem = "a string";
      break;
    case K::kChar:
      // The length is taken after narrowing, so a UTF-8 "é" of two bytes counts as one character.
      // An integer must fit a byte because PropertyValueText casts it to one.
      fits = (IsString(t) && NarrowText(value).size() == 1) ||
             (IsInteger(t) && value.integer >= 0 && value.integer <= 255);
      problem = "one character";
      break;
    case K::kNamedInteger:
      // An integer needs no name in the table, but an identifier must have one.
      fits = IsInteger(t) || (t == TValueType::vaIdent && FindNamed(type, value.text) != nullptr);
      problem = std::string("an integer or an identifier of ") + type.type_name;
      break;
    case K::kFloat:
      // A whole number may be stored with an integer tag and still suit a float property.
      fits = IsReal(t) || IsInteger(t);
      problem = "a number";
      break;
    case K::kEvent:
      fits = t == TValueType::vaNil ||
             (t == TValueType::vaIdent && FindPoolTemplateHandler(value.text) != nullptr);
      problem = "the name of a handler of the dialog form";
      break;
    case K::kComponent:
      fits = t == TValueType::vaNil || t == TValueType::vaIdent;
      problem = "a component name or nil";
      break;
    // `fits` stays false here and for kClass: no stored value suits either kind.
    case K::kName:
      problem = "no value: the name stands in the component's header";
      break;
    case K::kClass:
      problem = std::string("the properties of its ") + type.type_name + " (dotted names)";
      break;
    case K::kStrings:
      fits = t == TValueType::vaList;
      // Every item must be a string, whichever of the string tags it has; an empty list fits.
      for (const FormValue& item : value.list) {
        if (!IsString(item.type)) fits = false;
      }
      problem = "a list of strings";
      break;
    case K::kBinary:
      fits = t == TValueType::vaBinary;
      problem = "binary data";
      break;
    case K::kCollection:
      fits = t == TValueType::vaCollection;
      problem = "a collection";
      break;
  }
  return fits;
}

}  // namespace qex
