/*
 * Parses a dialog definition by recursive descent over bytes in memory, with one cursor that only
 * moves forward. The resource reader strips the header and hands the data to the stream reader,
 * which checks the signature and then reads components, properties and values, recursing into
 * nested ones. Bytes are checked to be present before the cursor passes them, and a zero byte ends
 * the sequences that have no stored count: properties, children, lists, sets and collections. The
 * first failure throws with a position in the enclosing file, so a caller gets a complete tree or
 * an exception.
 */
#include "setup/dialogs/forms/form_reader.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "setup/dialogs/forms/extended_float.h"

namespace qex {

namespace {

std::string HexByte(uint8_t b) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", b);
  return buffer;
}

class StreamReader {
 public:
  StreamReader(std::string_view data, size_t base) : data_(data), base_(base) {}

  FormComponent ReadRoot() {
    if (data_.size() < 4 || data_.substr(0, 4) != kFormSignature) {
      Fail(0, "expected the signature \"TPF0\"");
    }
    pos_ = 4;
    return ReadComponent(0);
  }

 private:
  // Takes a position within data_ and adds base_ here, so callers must not add it themselves. With
  // base 11, position 4 is reported as offset 15.
  [[noreturn]] void Fail(size_t at, const std::string& what) const {
    throw EFormStreamError(base_ + at, what);
  }

  void Need(size_t count, const char* what) const {
    // The subtraction cannot wrap, because pos_ never passes the end: the code that advances it
    // has checked the bytes first. Comparing pos_ + count with the size instead could overflow for
    // a large count.
    if (data_.size() - pos_ < count)
      Fail(pos_, std::string("expected ") + what + ", found the end");
  }

  // Leaves the cursor in place, so a loop can test for the terminating zero and still let the next
  // reader consume the same byte as a length or tag.
  uint8_t PeekByte(const char* what) const {
    Need(1, what);
    return static_cast<uint8_t>(data_[pos_]);
  }

  uint8_t ReadByte(const char* what) {
    const uint8_t b = PeekByte(what);
    ++pos_;
    return b;
  }

  uint64_t ReadLittleEndian(size_t size, const char* what) {
    Need(size, what);
    uint64_t value = 0;
    // Runs from the last byte to the first, so the bytes 2C 01 give 0x012C, which is 300. The
    // result is unsigned; callers cast it to the stored width to get the sign back.
    for (size_t i = size; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(data_[pos_ + i]);
    pos_ += size;
    return value;
  }

  std::string ReadBytes(size_t count, const char* what) {
    Need(count, what);
    std::string bytes(data_.substr(pos_, count));
    pos_ += count;
    return bytes;
  }

  // A length byte and that many bytes.
  std::string ReadShortString(const char* what) {
    const size_t length = ReadByte(what);
    return ReadBytes(length, what);
  }

  // A 32-bit length (in units of `unit` bytes) that must fit in what is left.
  size_t ReadLength(size_t unit, const char* what) {
    const size_t at = pos_;
    const auto length = static_cast<int32_t>(ReadLittleEndian(4, what));
    // Checked before anything is allocated, so a damaged length cannot ask for more memory than
    // the input could fill. The product is taken in 64 bits, where a 31-bit length times 2 cannot
    // overflow.
    if (length < 0 || static_cast<uint64_t>(length) * unit > data_.size() - pos_) {
      Fail(at, std::string("expected the length of ") + what + ", found " + std::to_string(length) +
                   " (beyond the end)");
    }
    return static_cast<size_t>(length);
  }

  // Bounds the recursion, and with it the stack that nested input can use. The root is at depth 0;
  // depth 100 still passes and 101 is refused.
  void CheckDepth(int depth) const {
    if (depth > kMaxFormNesting) {
      Fail(pos_, "expected at most " + std::to_string(kMaxFormNesting) + " nested levels");
    }
  }

  int64_t ReadIntegerValue(const char* what) {
    const size_t at = pos_;
    const uint8_t tag = ReadByte(what);
    switch (static_cast<TValueType>(tag)) {
      case TValueType::vaInt8:
        // The cast to the signed type of the stored width extends the sign: byte 0xFF becomes -1,
        // not 255.
        return static_cast<int8_t>(ReadLittleEndian(1, what));
      case TValueType::vaInt16:
        return static_cast<int16_t>(ReadLittleEndian(2, what));
      case TValueType::vaInt32:
        return static_cast<int32_t>(ReadLittleEndian(4, what));
      default:
        Fail(at,
             std::string("expected an integer value for ") + what + ", found tag " + HexByte(tag));
    }
  }

  FormComponent ReadComponent(int depth) {
    CheckDepth(depth);
    FormComponent component;
    const uint8_t first = PeekByte("a component");
    // The flags byte is optional. 0xF2 gives flags 2 (ffChildPos), so a tagged integer follows;
    // any byte below 0xF0 is already the length of the class name and must stay unread.
    if ((first & 0xF0) == 0xF0) {
      ++pos_;
      component.filer_flags = first & 0x0F;
      if (component.filer_flags & ffChildPos) {
        component.child_pos = ReadIntegerValue("the child position");
      }
    }
    // Taken after the flags and child position, so it points at the length byte of the class name.
    component.offset = base_ + pos_;
    const size_t class_at = pos_;
    component.class_name = ReadShortString("a class name");
    if (component.class_name.empty()) Fail(class_at, "expected a class name, found an empty one");
    component.name = ReadShortString("a component name");
    // The zero that ends the properties stands where the next name's length would be, so a
    // property name read here is never empty.
    while (PeekByte("a property name or the end of the properties") != 0) {
      component.properties.push_back(ReadProperty(depth));
    }
    ++pos_;
    // A child starts with a flags byte or a nonzero class name length, so zero can only mean the
    // end. This is why an empty class name is refused above, while an empty component name is
    // accepted.
    while (PeekByte("a child component or the end of the children") != 0) {
      component.children.push_back(ReadComponent(depth + 1));
    }
    ++pos_;
    return component;
  }

  FormProperty ReadProperty(int depth) {
    FormProperty property;
    property.offset = base_ + pos_;
    property.name = ReadShortString("a property name");
    property.value = ReadValue(depth);
    return property;
  }

  FormValue ReadValue(int depth) {
    CheckDepth(depth);
    FormValue value;
    const size_t at = pos_;
    const uint8_t tag = ReadByte("a value tag");
    // Refuses 0, which only serves as a terminator, and anything above the last tag. After this
    // check the cast yields a declared enumerator, so the switch needs no default.
    if (tag == 0 || tag > kLastValueType) {
      Fail(at, "expected a value tag (1 to " + std::to_string(kLastValueType) + "), found " +
                   HexByte(tag));
    }
    value.type = static_cast<TValueType>(tag);
    switch (value.type) {
      case TValueType::vaList:
        // Items are bare values without names, and the zero that ends them stands where a tag
        // would be.
        while (PeekByte("a list item or the end of the list") != 0) {
          value.list.push_back(ReadValue(depth + 1));
        }
        ++pos_;
        break;
      case TValueType::vaInt8:
        value.integer = static_cast<int8_t>(ReadLittleEndian(1, "an 8-bit integer"));
        break;
      case TValueType::vaInt16:
        value.integer = static_cast<int16_t>(ReadLittleEndian(2, "a 16-bit integer"));
        break;
      case TValueType::vaInt32:
        value.integer = static_cast<int32_t>(ReadLittleEndian(4, "a 32-bit integer"));
        break;
      case TValueType::vaInt64:
        value.integer = static_cast<int64_t>(ReadLittleEndian(8, "a 64-bit integer"));
        break;
      case TValueType::vaExtended: {
        Need(10, "a 10-byte extended number");
        std::array<uint8_t, 10> bytes;
        // Copied in stored order, since the conversion expects the least significant byte first.
        std::memcpy(bytes.data(), data_.data() + pos_, 10);
        pos_ += 10;
        value.real = ExtendedToDouble(bytes);
        break;
      }
      case TValueType::vaSingle: {
        const auto bits = static_cast<uint32_t>(ReadLittleEndian(4, "a 4-byte single number"));
        float f;
        // Reinterprets the bits as a float; widening that to double is exact.
        std::memcpy(&f, &bits, 4);
        value.real = f;
        break;
      }
      case TValueType::vaDate: {
        const uint64_t bits = ReadLittleEndian(8, "an 8-byte date");
        std::memcpy(&value.real, &bits, 8);
        break;
      }
      // Kept as the scaled integer, so no decimal digits are lost to a floating-point conversion:
      // 1.5 stays 15000.
      case TValueType::vaCurrency:
        value.integer = static_cast<int64_t>(ReadLittleEndian(8, "an 8-byte currency"));
        break;
      case TValueType::vaString:
        value.text = ReadShortString("a short string");
        break;
      case TValueType::vaIdent:
        value.text = ReadShortString("an identifier");
        break;
      case TValueType::vaLString:
      case TValueType::vaUTF8String:
        value.text = ReadBytes(ReadLength(1, "a long string"), "a long string");
        break;
      case TValueType::vaWString: {
        // The length counts 2-byte units, so 5 needs 10 bytes left. That is checked before the
        // resize.
        const size_t count = ReadLength(2, "a wide string");
        value.wide.resize(count);
        for (size_t i = 0; i < count; ++i) {
          value.wide[i] = static_cast<char16_t>(ReadLittleEndian(2, "a wide string"));
        }
        break;
      }
      case TValueType::vaBinary:
        value.text = ReadBytes(ReadLength(1, "binary data"), "binary data");
        break;
      case TValueType::vaSet:
        for (;;) {
          std::string element = ReadShortString("a set element or the end of the set");
          // The empty string is the terminator, already consumed by the read, so no extra step
          // past it is needed here.
          if (element.empty()) break;
          value.set.push_back(std::move(element));
        }
        break;
      case TValueType::vaCollection:
        ReadCollection(value, depth);
        break;
      case TValueType::vaNull:
      case TValueType::vaFalse:
      case TValueType::vaTrue:
      case TValueType::vaNil:
        break;
    }
    return value;
  }

  void ReadCollection(FormValue& value, int depth) {
    while (PeekByte("a collection item or the end of the collection") != 0) {
      // Items count as a nesting level of their own, one below the collection, and their
      // properties are read at that same level.
      CheckDepth(depth + 1);
      FormCollectionItem item;
      const uint8_t next = PeekByte("a collection item");
      // An order value is optional. Its integer tags (2 to 4) differ from the list tag (1) that
      // opens an item, so one peeked byte decides; any other byte fails the start check below.
      if (next == static_cast<uint8_t>(TValueType::vaInt8) ||
          next == static_cast<uint8_t>(TValueType::vaInt16) ||
          next == static_cast<uint8_t>(TValueType::vaInt32)) {
        item.order = ReadIntegerValue("a collection item's order");
      }
      const size_t at = pos_;
      const uint8_t start = ReadByte("the start of a collection item");
      if (start != static_cast<uint8_t>(TValueType::vaList)) {
        Fail(at, "expected the start of a collection item (tag 0x01), found " + HexByte(start));
      }
      while (PeekByte("a property name or the end of the collection item") != 0) {
        item.properties.push_back(ReadProperty(depth + 1));
      }
      ++pos_;
      value.items.push_back(std::move(item));
    }
    ++pos_;
  }

  std::string_view data_;
  size_t base_;
  size_t pos_ = 0;
};

}  // namespace

EFormStreamError::EFormStreamError(size_t offset, const std::string& message)
    : EReadError("Invalid dialog definition at offset " + std::to_string(offset) + ": " + message),
      offset_(offset) {}

FormComponent ReadFormStream(std::string_view stream, size_t base_offset) {
  return StreamReader(stream, base_offset).ReadRoot();
}

FormComponent ReadFormResource(std::string_view file) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(file[i]); };
  if (file.size() < 3 || byte(0) != 0xFF || byte(1) != 10 || byte(2) != 0) {
    throw EFormStreamError(0, "expected a resource header ($FF, type 10)");
  }
  const size_t name_end = file.find('\0', 3);
  if (name_end == std::string_view::npos) {
    throw EFormStreamError(3, "expected a resource name ended by a zero byte, found the end");
  }
  // With the name "X" the zero byte is at 4, so the size field is at 7 and the data at 11.
  const size_t size_at = name_end + 3;  // after the name's zero byte and the 2-byte flags
  if (file.size() < size_at + 4) {
    throw EFormStreamError(name_end + 1,
                           "expected the resource flags and data size, found the end");
  }
  uint32_t size = 0;
  for (size_t i = 4; i-- > 0;) size = (size << 8) | byte(size_at + i);
  const size_t data_at = size_at + 4;
  // The subtraction cannot wrap, because the size field was found to lie within the file above.
  if (size > file.size() - data_at) {
    throw EFormStreamError(size_at, "expected a data size within the file (" +
                                        std::to_string(file.size() - data_at) +
                                        " bytes left), found " + std::to_string(size));
  }
  // Only the declared data is passed on, so bytes after it are ignored; data_at as the base keeps
  // error offsets relative to the whole file.
  return ReadFormStream(file.substr(data_at, size), data_at);
}

}  // namespace qex
