#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace framework::data {

// A failed document operation (the COM error of the real document).
class EDomError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class DomNodeKind { kDocument, kElement, kProcessingInstruction, kOther };

// One node of a document (the data document, or a caller's document whose node is handed in):
// what the XML adapter needs of it. Elements a node makes belong to its own document. Text is
// UTF-8. Children
// counted by index are the node's element children: text and comment nodes between rows are
// never rows.
class DomNode {
 public:
  virtual ~DomNode() = default;
  virtual DomNodeKind Kind() const = 0;
  virtual std::string Name() const = 0;
  // The first child of any kind; nullptr when there is none.
  virtual std::unique_ptr<DomNode> FirstChild() const = 0;
  virtual int ChildElementCount() const = 0;
  // Element child number `index` (0-based); nullptr when out of range.
  virtual std::unique_ptr<DomNode> ChildElement(int index) const = 0;
  virtual std::unique_ptr<DomNode> FirstChildElement(std::string_view name) const = 0;
  virtual std::unique_ptr<DomNode> AppendElement(std::string_view name) = 0;
  // A new element before the first child of any kind.
  virtual std::unique_ptr<DomNode> InsertElementFirst(std::string_view name) = 0;
  virtual void RemoveChild(const DomNode& child) = 0;

  virtual std::vector<std::string> AttributeNames() const = 0;
  virtual std::optional<std::string> Attribute(std::string_view name) const = 0;
  // Sets an existing attribute's text, or adds a new attribute at the end.
  virtual void SetAttribute(std::string_view name, std::string_view value) = 0;
  virtual void RemoveAttribute(std::string_view name) = 0;
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
};

// The system's own object behind a value of the seam (MSXML's parse-error object), kept so that
// it can be handed out as it is. The in-memory document has none.
class DomSystemObject {
 public:
  virtual ~DomSystemObject() = default;
};

struct DomParseError {
  long error_code = 0;
  std::string reason;
  std::string url;
  long line = 0;
  long line_position = 0;
  std::string source_text;
  long file_position = 0;
  std::shared_ptr<const DomSystemObject> system_object;
};

// Schemas for validation, each under its target namespace.
class DomSchemaCache {
 public:
  virtual ~DomSchemaCache() = default;
  // Reads the schema file; throws EDomError when it cannot be read or is no schema.
  virtual void Add(std::string_view target_namespace, const std::string& file_name) = 0;
  virtual void Remove(std::string_view target_namespace) = 0;
};

// The data document. Saved bytes are in the encoding its declaration names.
class DomDocument {
 public:
  virtual ~DomDocument() = default;
  virtual std::unique_ptr<DomNode> Root() = 0;  // the document node
  // Replaces the content by the file's; false (content unspecified) with ParseError set.
  virtual bool Load(const std::string& file_name) = 0;
  virtual bool LoadBytes(std::string_view bytes) = 0;
  virtual DomParseError ParseError() const = 0;
  virtual void InsertProcessingInstructionFirst(std::string_view target, std::string_view data) = 0;
  // The document as it saves itself to a stream.
  virtual std::string Save() = 0;
  // The document saves itself to the file, in the encoding its declaration names.
  virtual void SaveToFile(const std::string& file_name) = 0;
  // The document written by an XML writer with indentation in Windows-1250.
  virtual std::string SaveIndented() = 0;
  virtual void SetPreserveWhiteSpace(bool value) = 0;
  virtual void SetValidateOnParse(bool value) = 0;
  // Validates the document against the schemas (which it keeps as its own, with validation
  // on parse on); error code 0 when it is valid.
  virtual DomParseError ValidateAgainst(DomSchemaCache& schemas) = 0;
  // Transforms `source` with this document as the XSLT stylesheet and returns the output
  // bytes; throws EDomError when the transformation fails.
  virtual std::string TransformToBytes(DomDocument& source) = 0;
};

// Makes empty documents (DOM 6.0, XPath selection, synchronous loading) and schema caches.
class DomFactory {
 public:
  virtual ~DomFactory() = default;
  virtual std::unique_ptr<DomDocument> CreateDocument() = 0;
  // A document for stylesheets: free-threaded, as the transformation template requires, and
  // resolving no external references.
  virtual std::unique_ptr<DomDocument> CreateStylesheetDocument() = 0;
  virtual std::unique_ptr<DomSchemaCache> CreateSchemaCache() = 0;
};

}  // namespace framework::data
