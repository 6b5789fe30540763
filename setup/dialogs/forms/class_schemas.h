#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qex {

// What a published property holds, which decides its text (see property_text.h).
enum class PropertyKind {
  kInteger,       // decimal
  kBoolean,       // False / True
  kEnumeration,   // one identifier of `identifiers`
  kSet,           // [a,b]: identifiers of `identifiers`, in their order
  kString,        // the text itself
  kChar,          // one character, or #n for one outside #33..#127
  kNamedInteger,  // an identifier of `named_values`, else decimal (colours: $ and 8 hex digits)
  kFloat,         // decimal number
  kEvent,         // the name of a handler of the host form, empty when unbound
  kComponent,     // the name of another component of the dialog, empty for none
  kName,          // the component's own name; not writable
  kClass,         // a nested object ("(TFont)"); its own properties are dotted ("Font.Style")
  kStrings,       // lines of a string list (stored as a list of strings)
  kBinary,        // bytes written by the object itself (pictures, tree items)
  kCollection,    // items of a collection
};

struct NamedValue {
  const char* ident;
  int32_t value;
};

struct PropertyType {
  PropertyKind kind;
  // Enumeration or set type name, class name of a kClass; "" where the kind says it all.
  const char* type_name;
  // kEnumeration, kSet: the identifiers in ordinal order. Empty for a property that a dialog file
  // stores but no schema describes: then any identifier is taken.
  std::span<const char* const> identifiers = {};
  // kNamedInteger: the identifiers that stand for numbers.
  std::span<const NamedValue> named_values = {};
  // kNamedInteger: numbers without an identifier are shown as $ and 8 hex digits (colours).
  bool hex_text = false;
};

struct PropertySchema {
  // Published name; nested properties are dotted ("Font.Style").
  const char* name;
  const PropertyType* type;
  // Text of the value when the dialog file does not store it; nullptr for kinds without a value
  // of their own (kClass, kStrings, kBinary, kCollection).
  const char* default_text;
};

struct ClassSchema {
  const char* name;
  // Base class among the schemas ("TBitBtn" is a "TButton"), nullptr for none.
  const char* base;
  // Published properties in groups: the class's own first, then shared ones. A name listed
  // twice takes its first entry, so a class overrides a shared default.
  std::span<const std::span<const PropertySchema>> groups;
};

// The class of the host form that the root component of a dialog file is read into.
const ClassSchema& FormClassSchema();

// A class a dialog file may contain (the registered control classes and the host form's own
// component classes), found by name in any case. nullptr when it is not registered.
const ClassSchema* FindClassSchema(std::string_view class_name);

// Every registered control class, in registration order.
std::span<const ClassSchema* const> RegisteredClasses();

// The published handlers of the host form that event properties may name, in method-table order.
std::span<const char* const> PoolTemplateHandlers();
// The handler's name as published, or nullptr when the form has none of that name (any case).
const char* FindPoolTemplateHandler(std::string_view name);

// `schema` is `ancestor` or derives from it (names compared in any case).
bool InheritsFrom(const ClassSchema& schema, std::string_view ancestor);

// The published properties of a class, every name once, in the order of its groups.
std::vector<const PropertySchema*> PublishedProperties(const ClassSchema& schema);

// The property of the owner form that a published property of the class shows (its getter
// reads the form's, its setter sets both), or nullptr for a property of the component's own:
// the glass component's margins and sheet of glass are the form's glass frame.
const char* FormPropertyShown(const ClassSchema& schema, std::string_view property);

}  // namespace qex
