#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qex::app_host_server {

// The types of the configuration's attributes that the IIS 7 libraries touch.
enum class ValueType { kString, kBool, kUint, kTimeSpan, kEnum, kFlags };

struct AttributeSchema {
  std::wstring name;
  ValueType type = ValueType::kString;
  // As the configuration file writes it.
  std::wstring default_value;
  // Must be set before the element is added to its collection.
  bool required = false;
  // Part of the key that tells the entries of a collection apart.
  bool key = false;
  // The names and numbers of an enumeration's values or of the flags.
  std::vector<std::pair<std::wstring, uint32_t>> names;
};

// An element of a section: its attributes, its child elements and, when it has a collection,
// the element its entries are ("site", "binding", "add", ...); the methods it answers.
struct ElementSchema {
  std::wstring name;
  std::vector<AttributeSchema> attributes;
  std::vector<ElementSchema> children;
  // None or one: the entries of its collection.
  std::vector<ElementSchema> entry;
  std::vector<std::wstring> methods;

  // nullptr when the element has none of that name (compared without regard to case).
  const AttributeSchema* Attribute(const std::wstring& attribute) const;
  const ElementSchema* Child(const std::wstring& child) const;
  const ElementSchema* Entry() const { return entry.empty() ? nullptr : &entry.front(); }
};

// The schema of the section ("system.applicationHost/sites", ...); nullptr when unknown.
const ElementSchema* SectionSchema(const std::wstring& section);

// Whether the section may be set only for the server as a whole, not at a site's location.
bool ServerOnlySection(const std::wstring& section);

bool SameText(const std::wstring& a, const std::wstring& b);

}  // namespace qex::app_host_server
