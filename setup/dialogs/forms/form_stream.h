#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qex {

// The binary form-definition stream: one root component with its properties and nested children,
// every property value preceded by a one-byte tag. The types below hold a stream as read or as to
// be written, without interpreting property names (that is the component model's job).

// Value tags, numbered as stored.
enum class TValueType : uint8_t {
  vaNull = 0,  // end of a list; never a property value of its own
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
};
inline constexpr uint8_t kLastValueType = 20;

// Filer flags: a component may start with a byte $F0 | flags.
inline constexpr uint8_t ffInherited = 0x01;
inline constexpr uint8_t ffChildPos = 0x02;  // an integer value (the child position) follows
inline constexpr uint8_t ffInline = 0x04;

inline constexpr char kFormSignature[] = "TPF0";

struct FormCollectionItem;

// One stored value: the tag and the payload that tag uses.
struct FormValue {
  TValueType type = TValueType::vaNull;
  // vaInt8 .. vaInt64; vaCurrency in ten-thousandths.
  int64_t integer = 0;
  // vaExtended, vaSingle, vaDate (days since 30 Dec 1899).
  double real = 0;
  // vaString, vaLString, vaIdent: ANSI bytes; vaUTF8String: UTF-8 bytes; vaBinary: the bytes.
  std::string text;
  // vaWString: UTF-16 code units.
  std::u16string wide;
  // vaSet: the element identifiers; vaList: the values; vaCollection: the items.
  std::vector<std::string> set;
  std::vector<FormValue> list;
  std::vector<FormCollectionItem> items;
};

struct FormProperty {
  // Possibly a dotted path into a nested object ("Font.Style", "Items.Strings").
  std::string name;
  FormValue value;
  // Offset of the property's name in the file it was read from (for messages).
  size_t offset = 0;
};

struct FormCollectionItem {
  // The item's order value, when the stream gives one.
  std::optional<int64_t> order;
  std::vector<FormProperty> properties;
};

struct FormComponent {
  uint8_t filer_flags = 0;
  // Present when filer_flags has ffChildPos.
  int64_t child_pos = 0;
  std::string class_name;
  std::string name;
  std::vector<FormProperty> properties;
  std::vector<FormComponent> children;
  // Offset of the component's class name in the file it was read from (for messages).
  size_t offset = 0;
};

// Value constructors for writers and tests. IntegerValue picks the narrowest integer tag.
FormValue IntegerValue(int64_t value);
// A value of a tag without payload of its own (vaNil, vaTrue, ...) or with an empty one.
FormValue EmptyValue(TValueType type);
FormValue TypedInteger(TValueType type, int64_t value);
FormValue BooleanValue(bool value);
FormValue IdentValue(std::string ident);
// vaString up to 255 bytes, vaLString beyond.
FormValue StringValue(std::string text);
FormValue RealValue(TValueType type, double value);

// "vaInt8", "vaString", ...; "tag 0xNN" for a number that is no tag.
std::string ValueTypeName(TValueType type);

}  // namespace qex
