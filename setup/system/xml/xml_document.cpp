/*
 * Implements the tree that XML is read into: lookup and changes on nodes, the top level of a
 * document, deep comparison, and the character rules for names. Nodes own their children through
 * unique_ptr, so a node stays at its address while its siblings' vector grows, until it is itself
 * removed or replaced. The strict parse of a declaration's data is here too, and works on plain
 * text without a tree.
 */
#include "setup/system/xml/xml_document.h"

#include <algorithm>

namespace qex {
namespace {

void AppendText(const XmlNode& node, std::string& out) {
  for (const auto& child : node.children) {
    if (child->type == XmlNodeType::kText || child->type == XmlNodeType::kCData) {
      out += child->value;
    } else if (child->IsElement()) {
      // Recursion goes as deep as the elements are nested. Comments and processing instructions
      // add nothing: <a>x<!--c--><b>y</b></a> gives "xy".
      AppendText(*child, out);
    }
  }
}

bool SameChildren(const std::vector<std::unique_ptr<XmlNode>>& a,
                  const std::vector<std::unique_ptr<XmlNode>>& b) {
  // The form with both ends also compares the lengths, so a list that is only the start of the
  // other is unequal. The pointers are followed, so nodes are compared by content.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const auto& x, const auto& y) { return *x == *y; });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "1." and digits.
bool IsVersionNumber(std::string_view text) {
  // The size test refuses a bare "1.", for which all_of would pass on an empty range. "1.0" and
  // "1.10" pass, "2.0" does not.
  return text.size() > 2 && text.starts_with("1.") &&
         std::all_of(text.begin() + 2, text.end(), IsDigit);
}

// A letter, then letters, digits, ".", "_" and "-".
bool IsEncodingName(std::string_view text) {
  return !text.empty() && IsAsciiLetter(text.front()) &&
         std::all_of(text.begin() + 1, text.end(), [](char c) {
           return IsAsciiLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '-';
         });
}

bool IsYesOrNo(std::string_view text) { return text == "yes" || text == "no"; }

}  // namespace

std::string XmlNode::Text() const {
  std::string text;
  AppendText(*this, text);
  return text;
}

void XmlNode::SetText(std::string text) {
  // This destroys the old children, elements included, so pointers to them end here.
  children.clear();
  if (!text.empty()) {
    children.push_back(std::make_unique<XmlNode>(XmlNodeType::kText, "", std::move(text)));
  }
}

const XmlAttribute* XmlNode::FindAttribute(std::string_view attribute_name) const {
  for (const XmlAttribute& attribute : attributes) {
    // The pointer goes into the attributes vector, so adding or removing an attribute can make it
    // invalid.
    if (attribute.name == attribute_name) return &attribute;
  }
  return nullptr;
}

void XmlNode::SetAttribute(std::string_view attribute_name, std::string attribute_value) {
  for (XmlAttribute& attribute : attributes) {
    if (attribute.name == attribute_name) {
      attribute.value = std::move(attribute_value);
      return;
    }
  }
  attributes.push_back({std::string(attribute_name), std::move(attribute_value)});
}

bool XmlNode::RemoveAttribute(std::string_view attribute_name) {
  return std::erase_if(attributes, [&](const XmlAttribute& attribute) {
           return attribute.name == attribute_name;
         }) > 0;
}

XmlNode& XmlNode::AppendElement(std::string element_name) {
  children.push_back(std::make_unique<XmlNode>(XmlNodeType::kElement, std::move(element_name)));
  return *children.back();
}

bool XmlNode::operator==(const XmlNode& other) const {
  if (type != other.type || name != other.name || value != other.value) return false;
  // Attribute order counts: a="1" b="2" differs from b="2" a="1".
  if (!std::equal(attributes.begin(), attributes.end(), other.attributes.begin(),
                  other.attributes.end(), [](const XmlAttribute& a, const XmlAttribute& b) {
                    return a.name == b.name && a.value == b.value;
                  })) {
    return false;
  }
  return SameChildren(children, other.children);
}

XmlNode* XmlDocument::Root() const {
  for (const auto& child : children) {
    if (child->IsElement()) return child.get();
  }
  return nullptr;
}

XmlNode& XmlDocument::ReplaceRoot(std::string root_name) {
  auto root = std::make_unique<XmlNode>(XmlNodeType::kElement, std::move(root_name));
  for (auto& child : children) {
    if (child->IsElement()) {
      // The new root takes the old one's place, so comments before and after it keep their
      // positions. The old root is destroyed, and pointers into it with it.
      child = std::move(root);
      return *child;
    }
  }
  children.push_back(std::move(root));
  return *children.back();
}

void XmlDocument::RemoveRoot() {
  std::erase_if(children, [](const auto& child) { return child->IsElement(); });
}

XmlNode* XmlDocument::Declaration() const {
  // Only the first node can be the declaration, so a node put in front of it hides it from this
  // lookup.
  if (children.empty()) return nullptr;
  XmlNode& first = *children.front();
  return first.type == XmlNodeType::kProcessingInstruction && first.name == "xml" ? &first
                                                                                  : nullptr;
}

bool XmlDocument::operator==(const XmlDocument& other) const {
  // The encoding is left out: the same tree read from UTF-8 and from UTF-16 compares equal.
  return SameChildren(children, other.children);
}

bool IsXmlNameStart(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Each byte from 0x80 up counts as a name character, so a UTF-8 sequence passes byte by byte
  // without being decoded.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || byte >= 0x80;
}

bool IsXmlNameChar(char c) {
  return IsXmlNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsXmlName(std::string_view name) {
  return !name.empty() && IsXmlNameStart(name.front()) &&
         std::all_of(name.begin() + 1, name.end(), IsXmlNameChar);
}

bool IsXmlDeclarationTarget(std::string_view name) {
  // Setting bit 0x20 folds ASCII capitals to small letters: 'X' is 0x58 and becomes 0x78, 'x'.
  return name.size() == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' &&
         (name[2] | 0x20) == 'l';
}

// Walks `at` once through the data. For `version="1.0" encoding="utf-8"` it stands at 13 after the
// version, at 14 after the space and at 30, the size, after the encoding.
std::optional<std::string> XmlDeclarationEncoding(std::string_view data) {
  size_t at = 0;
  auto skip_space = [&] {
    const size_t start = at;
    while (at < data.size() && IsXmlSpace(data[at])) ++at;
    return at > start;
  };
  auto at_name = [&](std::string_view name) { return data.substr(at).starts_with(name); };
  // The quoted value after `name` (which is at `at`) and "="; nullopt when it does not pass
  // `valid` or is not there.
  auto value_of = [&](std::string_view name,
                      bool (*valid)(std::string_view)) -> std::optional<std::string> {
    at += name.size();
    skip_space();
    if (at >= data.size() || data[at] != '=') return std::nullopt;
    ++at;
    skip_space();
    if (at >= data.size() || (data[at] != '"' && data[at] != '\'')) return std::nullopt;
    // The value ends at the same kind of quote that opened it, so the other kind can stand inside
    // as far as this search goes; `valid` then refuses it.
    const size_t end = data.find(data[at], at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view value = data.substr(at + 1, end - at - 1);
    if (!valid(value)) return std::nullopt;
    at = end + 1;
    return std::string(value);
  };

  if (!at_name("version") || !value_of("version", IsVersionNumber)) return std::nullopt;
  // Each further pseudo-attribute follows white space.
  bool spaced = skip_space();
  std::string encoding;
  if (spaced && at_name("encoding")) {
    auto named = value_of("encoding", IsEncodingName);
    if (!named) return std::nullopt;
    encoding = std::move(*named);
    spaced = skip_space();
  }
  if (spaced && at_name("standalone")) {
    if (!value_of("standalone", IsYesOrNo)) return std::nullopt;
    skip_space();
  }
  // What is left over refuses the whole data. This also catches a missing space, as in
  // `version="1.0"encoding="utf-8"`, where `spaced` is false and both optional parts are passed
  // over, and parts in the wrong order.
  if (at != data.size()) return std::nullopt;
  return encoding;
}

}  // namespace qex
