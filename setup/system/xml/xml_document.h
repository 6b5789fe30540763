#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qex {

// The white space characters of XML.
inline bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The kinds of node the document model holds. The XML declaration is kept as the processing
// instruction "xml" at the start of the document.
enum class XmlNodeType { kElement, kText, kCData, kComment, kProcessingInstruction };

struct XmlAttribute {
  std::string name;
  std::string value;
};

// One node of a document. Texts are UTF-8; line ends inside texts are single line feeds, as the
// reader leaves them.
class XmlNode {
 public:
  XmlNode(XmlNodeType type, std::string name, std::string value = std::string())
      : type(type), name(std::move(name)), value(std::move(value)) {}

  XmlNodeType type;
  // Element name or processing-instruction target; empty for the other kinds.
  std::string name;
  // Text, CDATA, comment or processing-instruction data; empty for an element.
  std::string value;
  std::vector<XmlAttribute> attributes;
  std::vector<std::unique_ptr<XmlNode>> children;

  bool IsElement() const { return type == XmlNodeType::kElement; }
  // The texts and CDATA sections below the node, in document order.
  std::string Text() const;
  // Replaces the children by one text node (none for empty text).
  void SetText(std::string text);
  // nullptr when the element has no attribute of that name.
  const XmlAttribute* FindAttribute(std::string_view attribute_name) const;
  // Changes the value of the attribute, or adds it at the end.
  void SetAttribute(std::string_view attribute_name, std::string attribute_value);
  // True when there was one.
  bool RemoveAttribute(std::string_view attribute_name);
  // A new element at the end of the children.
  XmlNode& AppendElement(std::string element_name);

  bool operator==(const XmlNode& other) const;
};

// How a document's bytes are encoded: UTF-8, UTF-16 in either byte order, or a Windows code
// page.
struct XmlEncoding {
  enum class Kind { kUtf8, kUtf16Le, kUtf16Be, kCodePage };
  Kind kind = Kind::kUtf8;
  uint32_t code_page = 0;
  // A byte-order mark starts the bytes.
  bool byte_order_mark = false;

  bool operator==(const XmlEncoding&) const = default;
};

// A document: the nodes at its top level (declaration, comments, processing instructions and at
// most one element, the root) and the encoding it was read in.
class XmlDocument {
 public:
  std::vector<std::unique_ptr<XmlNode>> children;
  XmlEncoding encoding;

  // The root element; nullptr when there is none.
  XmlNode* Root() const;
  // Puts a new empty root of that name in place of the old one (or at the end) and returns it.
  XmlNode& ReplaceRoot(std::string root_name);
  void RemoveRoot();
  // The declaration's processing instruction; nullptr when the document has none.
  XmlNode* Declaration() const;

  bool operator==(const XmlDocument& other) const;
};

// Whether the text can stand as an element, attribute or processing-instruction name: a letter,
// "_", ":" or a non-ASCII character first, then also digits, "-" and ".".
bool IsXmlName(std::string_view name);
bool IsXmlNameStart(char c);
bool IsXmlNameChar(char c);
// "xml" in any case: the declaration's target, which no other processing instruction may have.
bool IsXmlDeclarationTarget(std::string_view name);

// The encoding an XML declaration names, empty when it names none. `data` is what follows
// "<?xml" and its white space, up to "?>", read as XML writes it: `version="1.x"`, then optionally
// `encoding="name"` and `standalone="yes"` or "no", in that order, each after white space, in
// double or single quotes. nullopt when the data is anything else: no declaration.
std::optional<std::string> XmlDeclarationEncoding(std::string_view data);

}  // namespace qex
