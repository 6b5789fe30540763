/*
 * Serialises a FormComponent tree into the binary form stream and, for a definition file, puts a
 * resource header in front of it. WriteComponent walks the tree depth first, WriteProperty adds a
 * name and WriteValue a tagged value, all appending to the one buffer out_. Lists carry no counts
 * but end in a zero byte, so the order of the writes is the format itself. What cannot be
 * represented throws EWriteError, and the caller then gets no bytes.
 */
#include "setup/dialogs/forms/form_writer.h"

#include <cstdint>
#include <cstring>

#include "setup/dialogs/forms/extended_float.h"
#include "setup/text/text.h"

namespace qex {

namespace {

class StreamWriter {
 public:
  std::string Finish(const FormComponent& root) {
    out_ = kFormSignature;
    WriteComponent(root);
    return std::move(out_);
  }

 private:
  void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }

  void LittleEndian(uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) Byte(static_cast<uint8_t>(value >> (8 * i)));
  }

  void Tag(TValueType type) { Byte(static_cast<uint8_t>(type)); }

  void ShortString(std::string_view text, const char* what) {
    if (text.size() > 255) throw EWriteError(std::string(what) + " longer than 255 bytes");
    Byte(static_cast<uint8_t>(text.size()));
    out_.append(text);
  }

  void Length(size_t length) {
    if (length > INT32_MAX) throw EWriteError("value longer than 2 GiB");
    LittleEndian(length, 4);
  }

  void Integer(TValueType type, int64_t value) {
    const size_t size = type == TValueType::vaInt8    ? 1
                        : type == TValueType::vaInt16 ? 2
                        : type == TValueType::vaInt32 ? 4
                                                      : 8;
    // The largest value of a signed integer of that size: 127 for one byte, so -128 to 127 pass.
    // Eight bytes are set apart because the shift and subtraction would overflow int64_t.
    const int64_t high = size == 8 ? INT64_MAX : (int64_t{1} << (8 * size - 1)) - 1;
    if (value < -high - 1 || value > high) {
      throw EWriteError("integer " + std::to_string(value) + " does not fit its tag");
    }
    Tag(type);
    LittleEndian(static_cast<uint64_t>(value), size);
  }

  void WriteComponent(const FormComponent& component) {
    if (component.filer_flags != 0) {
      // The prefix byte has its high half set to F and the flags in the low half. It is left out
      // when no flag is set, and a position follows it only with ffChildPos.
      Byte(static_cast<uint8_t>(0xF0 | (component.filer_flags & 0x0F)));
      if (component.filer_flags & ffChildPos) {
        const FormValue pos = IntegerValue(component.child_pos);
        if (pos.type == TValueType::vaInt64) throw EWriteError("child position out of range");
        Integer(pos.type, pos.integer);
      }
    }
    ShortString(component.class_name, "class name");
    ShortString(component.name, "component name");
    for (const FormProperty& property : component.properties) WriteProperty(property);
    // This zero ends the properties and the later one ends the children. Both are written even for
    // empty lists, so a component with neither ends in two zeros.
    Byte(0);
    for (const FormComponent& child : component.children) WriteComponent(child);
    Byte(0);
  }

  void WriteProperty(const FormProperty& property) {
    // An empty name would be written as a lone zero length, which reads as the end of the property
    // list.
    if (property.name.empty()) throw EWriteError("empty property name");
    ShortString(property.name, "property name");
    WriteValue(property.value);
  }

  void WriteValue(const FormValue& value) {
    switch (value.type) {
      case TValueType::vaNull:
        throw EWriteError("vaNull is no property value");
      case TValueType::vaList:
        Tag(value.type);
        for (const FormValue& item : value.list) WriteValue(item);
        Byte(0);
        break;
      case TValueType::vaInt8:
      case TValueType::vaInt16:
      case TValueType::vaInt32:
      case TValueType::vaInt64:
        Integer(value.type, value.integer);
        break;
      case TValueType::vaExtended: {
        Tag(value.type);
        const auto bytes = DoubleToExtended(value.real);
        out_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        break;
      }
      case TValueType::vaSingle: {
        Tag(value.type);
        const auto f = static_cast<float>(value.real);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        LittleEndian(bits, 4);
        break;
      }
      case TValueType::vaDate: {
        Tag(value.type);
        uint64_t bits;
        std::memcpy(&bits, &value.real, 8);
        LittleEndian(bits, 8);
        break;
      }
      case TValueType::vaCurrency:
        Tag(value.type);
        // The integer is already scaled by 10000, so 1.5 is held as 15000 and written as 98 3A and
        // six zeros. No range check is needed, since eight bytes hold any int64_t.
        LittleEndian(static_cast<uint64_t>(value.integer), 8);
        break;
      case TValueType::vaString:
        Tag(value.type);
        ShortString(value.text, "short string");
        break;
      case TValueType::vaIdent:
        Tag(value.type);
        ShortString(value.text, "identifier");
        break;
      case TValueType::vaLString:
      case TValueType::vaUTF8String:
      case TValueType::vaBinary:
        Tag(value.type);
        Length(value.text.size());
        out_.append(value.text);
        break;
      case TValueType::vaWString:
        Tag(value.type);
        // Counts 16-bit units, not bytes, so the data after it takes twice this length.
        Length(value.wide.size());
        for (char16_t unit : value.wide) LittleEndian(unit, 2);
        break;
      case TValueType::vaSet:
        Tag(value.type);
        for (const std::string& element : value.set) {
          if (element.empty()) throw EWriteError("empty set element");
          ShortString(element, "set element");
        }
        Byte(0);
        break;
      case TValueType::vaCollection:
        Tag(value.type);
        for (const FormCollectionItem& item : value.items) {
          // An order value, if set, comes before the item's vaList tag and is told apart by its
          // integer tag. This vaList holds name and value pairs, not the bare values of a list
          // property.
          if (item.order) {
            const FormValue order = IntegerValue(*item.order);
            if (order.type == TValueType::vaInt64) throw EWriteError("item order out of range");
            Integer(order.type, order.integer);
          }
          Tag(TValueType::vaList);
          for (const FormProperty& property : item.properties) WriteProperty(property);
          Byte(0);
        }
        Byte(0);
        break;
      case TValueType::vaFalse:
      case TValueType::vaTrue:
      case TValueType::vaNil:
        Tag(value.type);
        break;
    }
  }

  std::string out_;
};

}  // namespace

std::string WriteFormStream(const FormComponent& root) { return StreamWriter().Finish(root); }

std::string WriteFormResource(const FormComponent& root, std::string_view resource_name) {
  const std::string name = AsciiUpperCase(resource_name.empty() ? root.class_name : resource_name);
  // The name is stored zero-terminated, so a zero inside it would end it early and shift the
  // fields that follow.
  if (name.find('\0') != std::string::npos) throw EWriteError("resource name holds a zero byte");
  const std::string stream = WriteFormStream(root);
  // The explicit length keeps the zero byte, at which the literal would otherwise stop. FF
  // announces a numeric resource type, and 0A 00 is 10, RT_RCDATA.
  std::string file("\xFF\x0A\x00", 3);
  file += name;
  file.push_back('\0');
  file.append("\x30\x10", 2);  // memory flags: moveable, pure, discardable
  for (size_t i = 0; i < 4; ++i) file.push_back(static_cast<char>(stream.size() >> (8 * i)));
  file += stream;
  return file;
}

}  // namespace qex
