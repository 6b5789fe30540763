/*
 * Builds typed values, turns them into text or numbers, and carries them across the binary
 * interface as VqVariant records. A value keeps its content in the field its type calls for: text,
 * real, integer or shared items. ToVqVariant and CopyVqVariant give records that own their BSTR,
 * to be released with ClearVqVariant, while NormalizedVqVariant only borrows the text.
 * VqKeyArgument lays out a whole key as such records for the length of a call, placing short texts
 * in its own buffer to spare allocations.
 */
#include "framework/api/variant.h"

#include <cstdio>
#include <cstring>

#include "framework/api/com_support.h"
#include "unicode/utf8.h"

namespace framework {

// Currency and Boolean count as integers because their value lies in the integer field, so code
// that treats them differently must test for them before calling this.
bool IsIntegerType(uint16_t type) {
  switch (type) {
    case kVarSmallint:
    case kVarInteger:
    case kVarCurrency:
    case kVarBoolean:
    case kVarShortInt:
    case kVarByte:
    case kVarWord:
    case kVarLongWord:
    case kVarInt64:
    case kVarUInt64:
      return true;
    default:
      return false;
  }
}

bool IsUnsignedType(uint16_t type) {
  return type == kVarByte || type == kVarWord || type == kVarLongWord || type == kVarUInt64;
}

std::string VarTypeName(uint16_t type) {
  switch (type) {
    case kVarEmpty:
      return "Empty";
    case kVarNull:
      return "Null";
    case kVarSmallint:
      return "Smallint";
    case kVarInteger:
      return "Integer";
    case kVarSingle:
      return "Single";
    case kVarDouble:
      return "Double";
    case kVarCurrency:
      return "Currency";
    case kVarDate:
      return "Date";
    case kVarOleStr:
      return "OleStr";
    case kVarBoolean:
      return "Boolean";
    case kVarShortInt:
      return "ShortInt";
    case kVarByte:
      return "Byte";
    case kVarWord:
      return "Word";
    case kVarLongWord:
      return "LongWord";
    case kVarInt64:
      return "Int64";
    case kVarUInt64:
      return "UInt64";
    case kVarString:
      return "String";
    case kVarArray:
      return "Array";
    default: {
      char text[8];
      // An unnamed type shows as four hex digits, 0x000A as "$000A"; with the terminator that
      // takes six of the eight characters.
      std::snprintf(text, sizeof text, "$%04X", type);
      return text;
    }
  }
}

Variant Variant::Boolean(bool value) { return Signed(kVarBoolean, value ? 1 : 0); }

Variant Variant::String(std::string utf8) {
  Variant result(kVarString);
  result.text_ = std::move(utf8);
  return result;
}

Variant Variant::OleStr(std::string utf8) {
  Variant result(kVarOleStr);
  result.text_ = std::move(utf8);
  return result;
}

Variant Variant::Other(uint16_t type, int64_t bits) { return Signed(type, bits); }

Variant Variant::Array(std::vector<Variant> items) {
  Variant result(kVarArray);
  // Copies of an array value share one item list, which is safe to share because it is const.
  result.items_ = std::make_shared<const std::vector<Variant>>(std::move(items));
  return result;
}

const std::vector<Variant>& Variant::items() const {
  // A value without items still has to return a reference, so all such values share this one empty
  // list.
  static const std::vector<Variant> kNoItems;
  return items_ ? *items_ : kNoItems;
}

Variant Variant::Signed(uint16_t type, int64_t value) {
  Variant result(type);
  result.integer_ = value;
  return result;
}

Variant Variant::Unsigned(uint16_t type, uint64_t value) {
  Variant result(type);
  // The bits are kept unchanged in the signed field: the largest 64-bit unsigned value is stored
  // as -1. Readers must go by the type to get the number back.
  result.integer_ = static_cast<int64_t>(value);
  return result;
}

Variant Variant::Real(uint16_t type, double value) {
  Variant result(type);
  result.real_ = value;
  return result;
}

bool Variant::IsInteger() const { return IsIntegerType(type_); }

// Currency is held in ten-thousandths, so 12500 gives 1.25, and it must be tested before
// IsInteger, which accepts it too. Types without a number give 0.
long double Variant::ToNumber() const {
  if (IsReal()) return real_;
  if (type_ == kVarCurrency) return static_cast<long double>(integer_) / 10000;
  if (IsUnsignedType(type_)) return static_cast<long double>(unsigned_value());
  if (IsInteger()) return static_cast<long double>(integer_);
  return 0;
}

// Boolean and Currency are handled before the integer branch, which would otherwise print 1 for
// "True" and 12500 for "1.25". Empty, Null and arrays give an empty text.
std::string Variant::ToText() const {
  char text[64];
  if (IsText()) return text_;
  if (type_ == kVarBoolean) return integer_ != 0 ? "True" : "False";
  if (IsReal() || type_ == kVarCurrency) {
    std::snprintf(text, sizeof text, "%.15g", static_cast<double>(ToNumber()));
    return text;
  }
  if (IsUnsignedType(type_)) {
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(unsigned_value()));
    return text;
  }
  if (IsInteger()) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(integer_));
    return text;
  }
  return {};
}

// Types must match first, so Integer 1 and Int64 1 differ. Arrays compare item by item through
// this same operator.
bool Variant::operator==(const Variant& other) const {
  if (type_ != other.type_) return false;
  if (IsText()) return text_ == other.text_;
  if (IsReal()) return real_ == other.real_;
  if (IsArray()) return items() == other.items();
  return integer_ == other.integer_;
}

VqVariant ToVqVariant(const Variant& value) {
  // Thrown before anything is allocated, so a refused array leaves nothing to release.
  if (value.IsArray()) throw VqError("Tablica wariantów nie przechodzi przez interfejs.");
  VqVariant result{};
  result.vt = value.type();
  if (value.IsText()) {
    result.text = AllocBstr(value.text());
  } else if (value.IsReal()) {
    result.real = value.real_value();
  } else {
    result.integer = value.signed_value();
  }
  return result;
}

// The integer is cut to the width of its type, so stray higher bits are dropped: a Byte holding
// 0x1FF reads as 255. Texts are converted to UTF-8, so the result does not depend on the record
// afterwards.
Variant FromVqVariant(const VqVariant& value) {
  switch (value.vt) {
    case kVarEmpty:
      return Variant();
    case kVarNull:
      return Variant::Null();
    case kVarString:
      return Variant::String(Bstr::BstrToUtf8(value.text));
    case kVarOleStr:
      return Variant::OleStr(Bstr::BstrToUtf8(value.text));
    case kVarSingle:
      return Variant::Single(static_cast<float>(value.real));
    case kVarDouble:
      return Variant::Double(value.real);
    case kVarDate:
      return Variant::Date(value.real);
    case kVarBoolean:
      return Variant::Boolean(value.integer != 0);
    case kVarShortInt:
      return Variant::ShortInt(static_cast<int8_t>(value.integer));
    case kVarSmallint:
      return Variant::Smallint(static_cast<int16_t>(value.integer));
    case kVarInteger:
      return Variant::Integer(static_cast<int32_t>(value.integer));
    case kVarInt64:
      return Variant::Int64(value.integer);
    case kVarCurrency:
      return Variant::Currency(value.integer);
    case kVarByte:
      return Variant::Byte(static_cast<uint8_t>(value.integer));
    case kVarWord:
      return Variant::Word(static_cast<uint16_t>(value.integer));
    case kVarLongWord:
      return Variant::LongWord(static_cast<uint32_t>(value.integer));
    case kVarUInt64:
      return Variant::UInt64(static_cast<uint64_t>(value.integer));
    default:
      return Variant::Other(value.vt, value.integer);
  }
}

void ClearVqVariant(VqVariant& value) {
  if (value.vt == kVarString || value.vt == kVarOleStr) SysFreeString(value.text);
  // The reset drops the freed pointer, so clearing the same record again does not free it twice.
  value = VqVariant{};
}

// Starts from a zeroed record and copies only the field the type uses, so equal values get equal
// contents: a Boolean of -1 becomes 1, a ShortInt of 255 becomes -1. The text pointer is the
// source's own; the result must not be cleared and is valid only as long as the source text.
VqVariant NormalizedVqVariant(const VqVariant& value) {
  VqVariant result{};
  result.vt = value.vt;
  switch (value.vt) {
    case kVarEmpty:
    case kVarNull:
      break;
    case kVarString:
    case kVarOleStr:
      result.text = value.text;
      break;
    case kVarSingle:
      result.real = static_cast<float>(value.real);
      break;
    case kVarDouble:
    case kVarDate:
      result.real = value.real;
      break;
    case kVarBoolean:
      result.integer = value.integer != 0 ? 1 : 0;
      break;
    case kVarShortInt:
      result.integer = static_cast<int8_t>(value.integer);
      break;
    case kVarSmallint:
      result.integer = static_cast<int16_t>(value.integer);
      break;
    case kVarInteger:
      result.integer = static_cast<int32_t>(value.integer);
      break;
    case kVarByte:
      result.integer = static_cast<uint8_t>(value.integer);
      break;
    case kVarWord:
      result.integer = static_cast<uint16_t>(value.integer);
      break;
    case kVarLongWord:
      result.integer = static_cast<uint32_t>(value.integer);
      break;
    default:
      result.integer = value.integer;
      break;
  }
  return result;
}

VqVariant CopyVqVariant(const VqVariant& value) {
  // The plain copy shares the source's text pointer, so a text needs its own BSTR before both
  // records can be cleared.
  VqVariant result = value;
  if (IsTextType(value.vt)) {
    const std::basic_string_view<OLECHAR> text = TextOfVqVariant(value);
    result.text = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  return result;
}

std::basic_string_view<OLECHAR> TextOfVqVariant(const VqVariant& value) {
  if (value.text == nullptr) return {};
  uint32_t bytes = 0;
  // A BSTR has its length in bytes in the four bytes before its first character; a prefix of 6
  // means three units. Reading it, rather than looking for a terminator, keeps embedded nulls.
  std::memcpy(&bytes, reinterpret_cast<const char*>(value.text) - sizeof bytes, sizeof bytes);
  return {value.text, bytes / sizeof(OLECHAR)};
}

VqKeyArgument::VqKeyArgument(const TVqSortedTreeKey& key) {
  // Sized once before parts_ is taken, because later growth would move the storage and leave
  // parts_ dangling.
  if (key.size() > kFewParts) many_.resize(key.size());
  parts_ = key.size() > kFewParts ? many_.data() : few_.data();
  for (const Variant& part : key) parts_[count_++] = Part(part);
}

VqKeyArgument::~VqKeyArgument() {
  // Only texts that did not fit the buffer are listed here; those inside texts_ must not reach
  // SysFreeString.
  for (BSTR text : allocated_) SysFreeString(text);
}

VqVariant VqKeyArgument::Part(const Variant& value) {
  // ToVqVariant would allocate a BSTR for every text, so texts take the buffer route instead.
  if (!value.IsText()) return ToVqVariant(value);
  VqVariant result{};
  result.vt = value.type();
  result.text = Text(value.text());
  return result;
}

BSTR VqKeyArgument::Text(std::string_view utf8) {
  // Each UTF-8 byte makes at most one UTF-16 unit; two more units hold the length prefix.
  const size_t start = texts_used_ + 2;
  // The extra unit is for the terminator. A text that may not fit becomes a real BSTR, remembered
  // for the destructor.
  if (start + utf8.size() + 1 > texts_.size()) {
    allocated_.push_back(AllocBstr(utf8));
    return allocated_.back();
  }
  size_t end = start;
  for (size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      texts_[end++] = byte;
      ++i;
      continue;
    }
    // Moves `i` past the whole sequence, which is why the loop has no step of its own.
    const char32_t code = unicode::NextCodePoint(utf8, i);
    if (code < 0x10000) {
      texts_[end++] = static_cast<OLECHAR>(code);
    } else {
      // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, which splits into
      // D83D and DE00.
      texts_[end++] = static_cast<OLECHAR>(0xD800 + ((code - 0x10000) >> 10));
      texts_[end++] = static_cast<OLECHAR>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  texts_[end] = 0;
  // Counts bytes without the terminator, as TextOfVqVariant expects. For "abc" at the start of the
  // buffer, the prefix fills units 0 and 1, the text 2 to 4, the terminator 5, and the next prefix
  // starts at 6.
  const auto bytes = static_cast<uint32_t>((end - start) * sizeof(OLECHAR));
  std::memcpy(&texts_[start - 2], &bytes, sizeof bytes);
  // The next text's prefix starts on an even unit.
  texts_used_ = (end + 2) & ~size_t{1};
  return &texts_[start];
}

TVqSortedTreeKey KeyFromVq(const VqVariant* parts, int32_t count) {
  TVqSortedTreeKey key;
  // A null pointer or a count of zero or less gives an empty key; the test also keeps a negative
  // count from turning into a huge reserve.
  if (parts == nullptr || count <= 0) return key;
  key.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) key.push_back(FromVqVariant(parts[i]));
  return key;
}

}  // namespace framework
