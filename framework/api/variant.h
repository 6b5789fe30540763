#pragma once

// The framework's variant: one value of a fixed set of types, as sorted-tree keys hold them.
// Inside the program a variant is a Variant; across the binary interface it is a VqVariant,
// whose text is a BSTR.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/api/com_types.h"

namespace framework {

// Type codes of variants, as the binary interface carries them.
enum VarType : uint16_t {
  kVarEmpty = 0x0000,
  kVarNull = 0x0001,
  kVarSmallint = 0x0002,
  kVarInteger = 0x0003,
  kVarSingle = 0x0004,
  kVarDouble = 0x0005,
  kVarCurrency = 0x0006,
  kVarDate = 0x0007,
  kVarOleStr = 0x0008,
  kVarBoolean = 0x000B,
  kVarShortInt = 0x0010,
  kVarByte = 0x0011,
  kVarWord = 0x0012,
  kVarLongWord = 0x0013,
  kVarInt64 = 0x0014,
  kVarUInt64 = 0x0015,
  kVarString = 0x0100,  // 8-bit string: UTF-8 inside the program
  kVarArray = 0x200C,   // array of variants; never crosses the binary interface
};

// The name of a type code, as error texts show it ("Integer", "String", ...).
std::string VarTypeName(uint16_t type);

// Integer types: Boolean and Currency among them; Byte, Word, LongWord and UInt64 unsigned.
bool IsIntegerType(uint16_t type);
bool IsUnsignedType(uint16_t type);
inline bool IsTextType(uint16_t type) { return type == kVarString || type == kVarOleStr; }

class Variant {
 public:
  Variant() = default;  // Empty

  static Variant Null() { return Variant(kVarNull); }
  static Variant Boolean(bool value);
  static Variant ShortInt(int8_t value) { return Signed(kVarShortInt, value); }
  static Variant Smallint(int16_t value) { return Signed(kVarSmallint, value); }
  static Variant Integer(int32_t value) { return Signed(kVarInteger, value); }
  static Variant Int64(int64_t value) { return Signed(kVarInt64, value); }
  static Variant Byte(uint8_t value) { return Unsigned(kVarByte, value); }
  static Variant Word(uint16_t value) { return Unsigned(kVarWord, value); }
  static Variant LongWord(uint32_t value) { return Unsigned(kVarLongWord, value); }
  static Variant UInt64(uint64_t value) { return Unsigned(kVarUInt64, value); }
  static Variant Single(float value) { return Real(kVarSingle, value); }
  static Variant Double(double value) { return Real(kVarDouble, value); }
  static Variant Date(double value) { return Real(kVarDate, value); }
  // Currency: the amount times 10,000.
  static Variant Currency(int64_t scaled) { return Signed(kVarCurrency, scaled); }
  static Variant String(std::string utf8);
  static Variant OleStr(std::string utf8);
  // A type this program does not know, kept with its 8 value bytes; it orders like Empty.
  static Variant Other(uint16_t type, int64_t bits);
  static Variant Array(std::vector<Variant> items);

  uint16_t type() const { return type_; }
  bool IsNull() const { return type_ == kVarNull; }
  bool IsArray() const { return type_ == kVarArray; }
  bool IsText() const { return type_ == kVarString || type_ == kVarOleStr; }
  bool IsInteger() const;
  bool IsReal() const { return type_ == kVarSingle || type_ == kVarDouble || type_ == kVarDate; }

  int64_t signed_value() const { return integer_; }
  uint64_t unsigned_value() const { return static_cast<uint64_t>(integer_); }
  double real_value() const { return real_; }
  const std::string& text() const { return text_; }
  // The elements of an array; empty for any other type.
  const std::vector<Variant>& items() const;
  // The value as text (numbers in decimal, Boolean as True/False, Null and Empty empty).
  std::string ToText() const;
  // The value as a number, for comparing numbers of different types.
  long double ToNumber() const;

  // Same type and same value.
  bool operator==(const Variant& other) const;

 private:
  explicit Variant(uint16_t type) : type_(type) {}
  static Variant Signed(uint16_t type, int64_t value);
  static Variant Unsigned(uint16_t type, uint64_t value);
  static Variant Real(uint16_t type, double value);

  uint16_t type_ = kVarEmpty;
  int64_t integer_ = 0;  // integers, Boolean (0 or 1), Currency; unsigned ones bit for bit
  double real_ = 0;
  std::string text_;
  std::shared_ptr<const std::vector<Variant>> items_;  // arrays only; shared, never changed
};

// A sorted tree's key: one variant per position.
using TVqSortedTreeKey = std::vector<Variant>;

// A variant as the binary interface carries it: 16 bytes, the type code first. A text is a
// BSTR owned by whoever holds the VqVariant.
struct VqVariant {
  uint16_t vt;
  uint16_t reserved1;
  uint16_t reserved2;
  uint16_t reserved3;
  union {
    int64_t integer;
    double real;
    BSTR text;
  };
};
static_assert(sizeof(VqVariant) == 16);

// A new VqVariant holding a copy of `value` (a text gets a new BSTR).
VqVariant ToVqVariant(const Variant& value);
// The program's copy of a VqVariant.
Variant FromVqVariant(const VqVariant& value);
// Frees what a VqVariant owns and leaves it Empty.
void ClearVqVariant(VqVariant& value);

// The value as FromVqVariant reads it, in a VqVariant: an integer widened from its type's own
// bytes (Boolean 0 or 1), a Single rounded to its precision. A text stays the same BSTR.
VqVariant NormalizedVqVariant(const VqVariant& value);
// A new VqVariant holding a copy of `value` (a text gets a new BSTR of the same units).
VqVariant CopyVqVariant(const VqVariant& value);
// The units of a text part's BSTR, read from its length prefix; empty for a null BSTR.
std::basic_string_view<OLECHAR> TextOfVqVariant(const VqVariant& value);

// A key on its way across the interface: owns the VqVariants it made. The callee only reads
// them, so up to four parts, and texts while they fit a small buffer, are kept in the argument
// itself: a look-up of a short key allocates nothing. A text in the buffer has a BSTR's shape
// (its length in bytes before it, a zero character after it).
class VqKeyArgument {
 public:
  explicit VqKeyArgument(const TVqSortedTreeKey& key);
  VqKeyArgument(const VqKeyArgument&) = delete;
  VqKeyArgument& operator=(const VqKeyArgument&) = delete;
  ~VqKeyArgument();

  const VqVariant* data() const { return parts_; }
  int32_t size() const { return count_; }

 private:
  static constexpr size_t kFewParts = 4;
  static constexpr size_t kTextUnits = 128;

  VqVariant Part(const Variant& value);
  BSTR Text(std::string_view utf8);

  VqVariant* parts_ = nullptr;
  int32_t count_ = 0;
  std::array<VqVariant, kFewParts> few_{};
  std::vector<VqVariant> many_;
  // Length prefixes are 32-bit words: every text starts on an even unit.
  alignas(uint32_t) std::array<OLECHAR, kTextUnits> texts_{};
  size_t texts_used_ = 0;
  std::vector<BSTR> allocated_;  // texts that did not fit the buffer
};

TVqSortedTreeKey KeyFromVq(const VqVariant* parts, int32_t count);

}  // namespace framework
