#include "setup/system/xml/xml_document.h"

#include <algorithm>

namespace qex {
namespace {

void AppendText(const XmlNode& node, std::string& out) {
  for (const auto& child : node.children) {
    if (child->type == XmlNodeType::kText || child->type == XmlNodeType::kCData) {
      out += child->value;
    } else if (child->IsElement()) {
      AppendText(*child, out);
    }
  }
}

bool SameChildren(const std::vector<std::unique_ptr<XmlNode>>& a,
                  const std::vector<std::unique_ptr<XmlNode>>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const auto& x, const auto& y) { return *x == *y; });
}

}  // namespace

std::string XmlNode::Text() const {
  std::string text;
  AppendText(*this, text);
  return text;
}

void XmlNode::SetText(std::string text) {
  children.clear();
  if (!text.empty()) {
    children.push_back(std::make_unique<XmlNode>(XmlNodeType::kText, "", std::move(text)));
  }
}

const XmlAttribute* XmlNode::FindAttribute(std::string_view attribute_name) const {
  for (const XmlAttribute& attribute : attributes) {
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
  if (children.empty()) return nullptr;
  XmlNode& first = *children.front();
  return first.type == XmlNodeType::kProcessingInstruction && first.name == "xml" ? &first
                                                                                  : nullptr;
}

std::string XmlDocument::DeclaredEncoding() const {
  const XmlNode* declaration = Declaration();
  return declaration ? PseudoAttribute(declaration->value, "encoding") : std::string();
}

bool XmlDocument::operator==(const XmlDocument& other) const {
  return SameChildren(children, other.children);
}

bool IsXmlNameStart(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || byte >= 0x80;
}

bool IsXmlNameChar(char c) {
  return IsXmlNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsXmlName(std::string_view name) {
  return !name.empty() && IsXmlNameStart(name.front()) &&
         std::all_of(name.begin() + 1, name.end(), IsXmlNameChar);
}

std::string PseudoAttribute(std::string_view data, std::string_view name) {
  size_t at = 0;
  while (at < data.size()) {
    while (at < data.size() && IsXmlSpace(data[at])) ++at;
    const size_t name_start = at;
    while (at < data.size() && !IsXmlSpace(data[at]) && data[at] != '=') ++at;
    const std::string_view found = data.substr(name_start, at - name_start);
    while (at < data.size() && IsXmlSpace(data[at])) ++at;
    if (found.empty() || at >= data.size() || data[at] != '=') return std::string();
    ++at;
    while (at < data.size() && IsXmlSpace(data[at])) ++at;
    if (at >= data.size() || (data[at] != '"' && data[at] != '\'')) return std::string();
    const char quote = data[at++];
    const size_t end = data.find(quote, at);
    if (end == std::string_view::npos) return std::string();
    if (found == name) return std::string(data.substr(at, end - at));
    at = end + 1;
  }
  return std::string();
}

}  // namespace qex
