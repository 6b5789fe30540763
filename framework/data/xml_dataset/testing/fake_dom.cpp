/*
 * Parses XML text into a tree of shared nodes, edits it through DomNode handles and writes it back
 * as text. LoadBytes runs Parser, which builds a new tree under a document node, and FakeNode
 * wraps nodes of that tree, so an edit made through a handle shows in the next Save. A failed load
 * swaps in an empty document and keeps the error for ParseError. Handles from before a load keep
 * their old nodes alive but no longer reach the document. The schema cache and the factory build
 * on the same document class and record what was asked of them.
 */
#include "framework/data/xml_dataset/testing/fake_dom.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "framework/data/xml_dataset/file_replace.h"

namespace framework::data::testing {

// Ownership runs from parent to child only, with no link back, so shared pointers form no cycle. A
// handle on a child keeps that subtree alive, not its parent.
struct FakeDomDocument::Node {
  enum class Type { kDocument, kElement, kText, kComment, kProcessingInstruction };
  Type type = Type::kElement;
  std::string name;
  std::string text;  // text, comment or instruction data
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::shared_ptr<Node>> children;
};

namespace {

using Node = FakeDomDocument::Node;
using NodePtr = std::shared_ptr<Node>;

NodePtr NewNode(Node::Type type, std::string_view name, std::string_view text = {}) {
  auto node = std::make_shared<Node>();
  node->type = type;
  node->name = name;
  node->text = text;
  return node;
}

// Text, comments and instructions are left out, so indexes count elements alone: for the children
// text, A, comment, B, index 0 is A and 1 is B. The result is a separate list, unaffected by later
// changes to the children.
std::vector<NodePtr> Elements(const Node& node) {
  std::vector<NodePtr> elements;
  for (const auto& child : node.children) {
    if (child->type == Node::Type::kElement) elements.push_back(child);
  }
  return elements;
}

// A light handle: two handles on one element are different objects that share the node, so
// identity is the node pointer and not the handle.
class FakeNode : public DomNode {
 public:
  explicit FakeNode(NodePtr node) : node_(std::move(node)) {}

  // A null node gives a null handle, so the methods below can use node_ without a check.
  static std::unique_ptr<DomNode> Wrap(NodePtr node) {
    if (!node) return nullptr;
    return std::make_unique<FakeNode>(std::move(node));
  }

  DomNodeKind Kind() const override {
    switch (node_->type) {
      case Node::Type::kDocument:
        return DomNodeKind::kDocument;
      case Node::Type::kElement:
        return DomNodeKind::kElement;
      case Node::Type::kProcessingInstruction:
        return DomNodeKind::kProcessingInstruction;
      // Text and comments are not told apart here.
      default:
        return DomNodeKind::kOther;
    }
  }
  std::string Name() const override { return node_->name; }
  // Unlike ChildElement, this counts nodes of every type, so on a loaded document it may be the
  // XML declaration.
  std::unique_ptr<DomNode> FirstChild() const override {
    return node_->children.empty() ? nullptr : Wrap(node_->children.front());
  }
  int ChildElementCount() const override { return static_cast<int>(Elements(*node_).size()); }
  // An index out of range gives null, not an exception. The element list is rebuilt on each call,
  // so a walk by index costs quadratic time.
  std::unique_ptr<DomNode> ChildElement(int index) const override {
    auto elements = Elements(*node_);
    if (index < 0 || index >= static_cast<int>(elements.size())) return nullptr;
    return Wrap(elements[static_cast<size_t>(index)]);
  }
  std::unique_ptr<DomNode> FirstChildElement(std::string_view name) const override {
    for (const auto& child : Elements(*node_)) {
      if (child->name == name) return Wrap(child);
    }
    return nullptr;
  }
  // The new element goes behind all present children, comments and text included.
  std::unique_ptr<DomNode> AppendElement(std::string_view name) override {
    CheckCanHoldElement();
    node_->children.push_back(NewNode(Node::Type::kElement, name));
    return Wrap(node_->children.back());
  }
  std::unique_ptr<DomNode> InsertElementFirst(std::string_view name) override {
    CheckCanHoldElement();
    node_->children.insert(node_->children.begin(), NewNode(Node::Type::kElement, name));
    return Wrap(node_->children.front());
  }
  void RemoveChild(const DomNode& child) override {
    // The cast holds only for handles of this class. Comparing node pointers means that a twin
    // with the same name and content is not removed, and that a grandchild counts as not found.
    // The caller's handle still owns the removed node afterwards.
    const auto& target = static_cast<const FakeNode&>(child).node_;
    auto found = std::find(node_->children.begin(), node_->children.end(), target);
    if (found == node_->children.end()) throw EDomError("The node is not a child of this node");
    node_->children.erase(found);
  }
  std::vector<std::string> AttributeNames() const override {
    std::vector<std::string> names;
    for (const auto& [name, value] : node_->attributes) names.push_back(name);
    return names;
  }
  std::optional<std::string> Attribute(std::string_view name) const override {
    for (const auto& [key, value] : node_->attributes) {
      if (key == name) return value;
    }
    return std::nullopt;
  }
  // An existing attribute is changed in place and a new one goes to the end, so the written order
  // stays stable.
  void SetAttribute(std::string_view name, std::string_view value) override {
    for (auto& [key, current] : node_->attributes) {
      if (key == name) {
        current = value;
        return;
      }
    }
    node_->attributes.emplace_back(name, value);
  }
  void RemoveAttribute(std::string_view name) override {
    std::erase_if(node_->attributes, [&](const auto& item) { return item.first == name; });
  }
  std::string Text() const override { return TextOf(*node_); }
  // Replaces all children, elements too. Empty text adds no node, so the element is later written
  // as <A/>.
  void SetText(std::string_view text) override {
    node_->children.clear();
    if (!text.empty()) node_->children.push_back(NewNode(Node::Type::kText, "#text", text));
  }

 private:
  // Joins the text depth first and skips comments and instructions: <A>x<B>y</B><!--c-->z</A>
  // gives "xyz".
  static std::string TextOf(const Node& node) {
    if (node.type == Node::Type::kText) return node.text;
    std::string text;
    for (const auto& child : node.children) {
      if (child->type == Node::Type::kText || child->type == Node::Type::kElement) {
        text += TextOf(*child);
      }
    }
    return text;
  }
  // A document holds one element.
  void CheckCanHoldElement() const {
    // Callers run this before they add the child, so a refusal leaves the tree unchanged. Elements
    // may hold any number of elements.
    if (node_->type == Node::Type::kDocument && !Elements(*node_).empty()) {
      throw EDomError("Only one top level element is allowed in an XML document.");
    }
  }

  NodePtr node_;
};

// A small reader of well-formed XML: elements, attributes, text, comments, instructions and
// the five predefined entities.
class Parser {
 public:
  Parser(std::string_view text, bool preserve_white_space)
      : text_(text), preserve_(preserve_white_space) {}

  // Every syntax failure below is thrown as EDomError and ends here, where it becomes a null
  // result with code, reason and line filled in. The half-built tree is dropped.
  NodePtr Parse(DomParseError& error) {
    auto document = NewNode(Node::Type::kDocument, "#document");
    try {
      Content(*document);
      // Content stops at an end tag, and at document level no element is open, so leftover input
      // such as the </B> in <A/></B> is an error.
      if (pos_ < text_.size()) Fail("Unexpected end tag");
      // Content takes any number of top level elements, so none (also for empty input) and several
      // are both refused here.
      if (Elements(*document).size() != 1) Fail("The document needs one top level element");
      return document;
    } catch (const EDomError& failure) {
      error.error_code = -1072896760;
      error.reason = failure.what();
      error.line = 1 + static_cast<long>(std::count(text_.begin(), text_.begin() + pos_, '\n'));
      return nullptr;
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) { throw EDomError(reason); }

  // At the end of the text the rest is empty, so this is false and needs no bounds check. It
  // relies on pos_ never passing the end.
  bool At(std::string_view prefix) const { return text_.substr(pos_).starts_with(prefix); }

  // Returns the text before the mark and moves past the mark. On failure pos_ stays put, so an
  // unclosed comment is reported at the line where it starts.
  std::string_view Until(std::string_view end) {
    size_t found = text_.find(end, pos_);
    if (found == std::string_view::npos) Fail("Unexpected end of input");
    std::string_view part = text_.substr(pos_, found - pos_);
    pos_ = found + end.size();
    return part;
  }

  // Stops at white space or one of / > = ?, so <A/> gives "A" and leaves "/>" unread. A prefix
  // with its colon stays part of the name.
  std::string Name() {
    size_t start = pos_;
    while (pos_ < text_.size() &&
           std::string_view(" \t\r\n/>=?").find(text_[pos_]) == std::string_view::npos) {
      ++pos_;
    }
    if (pos_ == start) Fail("A name was expected");
    return std::string(text_.substr(start, pos_ - start));
  }

  void Spaces() {
    while (pos_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos) {
      ++pos_;
    }
  }

  // One pass, so results are not read again: "&amp;lt;" becomes "&lt;". Numeric references fail as
  // unknown entities.
  std::string Unescape(std::string_view raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      size_t end = raw.find(';', i);
      if (end == std::string_view::npos) Fail("Bad entity");
      std::string_view entity = raw.substr(i + 1, end - i - 1);
      if (entity == "lt")
        out += '<';
      else if (entity == "gt")
        out += '>';
      else if (entity == "amp")
        out += '&';
      else if (entity == "quot")
        out += '"';
      else if (entity == "apos")
        out += '\'';
      else
        Fail("Unknown entity");
      // The loop's own increment then steps over the semicolon.
      i = end;
    }
    return out;
  }

  // Fills parent up to an end tag, which is left for Element to check, or up to the end of input,
  // which is legal only for the document. Content and Element call each other, so the recursion is
  // as deep as the nesting.
  void Content(Node& parent) {
    while (pos_ < text_.size()) {
      // The longer marks must be tested before the plain "<" that they all begin with.
      if (At("</")) return;
      if (At("<!--")) {
        pos_ += 4;
        parent.children.push_back(NewNode(Node::Type::kComment, "#comment", Until("-->")));
      } else if (At("<?")) {
        pos_ += 2;
        std::string target = Name();
        // White space after the target is dropped; Write puts a single space back. The XML
        // declaration is stored as an instruction like others.
        Spaces();
        parent.children.push_back(NewNode(Node::Type::kProcessingInstruction, target, Until("?>")));
      } else if (At("<")) {
        Element(parent);
      } else {
        size_t end = text_.find('<', pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view raw = text_.substr(pos_, end - pos_);
        pos_ = end;
        // Blank runs inside elements are kept only on request, and between top level nodes not at
        // all. Other text keeps its surrounding white space.
        bool blank = raw.find_first_not_of(" \t\r\n") == std::string_view::npos;
        if (!blank && parent.type == Node::Type::kDocument) Fail("Text outside the element");
        if (!blank || (preserve_ && parent.type != Node::Type::kDocument)) {
          parent.children.push_back(NewNode(Node::Type::kText, "#text", Unescape(raw)));
        }
      }
    }
    if (parent.type != Node::Type::kDocument) Fail("Unexpected end of input");
  }

  // Expects pos_ on the "<" and leaves it behind the end tag, or behind "/>" for an empty element.
  void Element(Node& parent) {
    ++pos_;
    auto element = NewNode(Node::Type::kElement, Name());
    parent.children.push_back(element);
    for (;;) {
      Spaces();
      if (At("/>")) {
        pos_ += 2;
        return;
      }
      if (At(">")) break;
      std::string name = Name();
      Spaces();
      if (!At("=")) Fail("'=' was expected");
      ++pos_;
      Spaces();
      if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
        Fail("A quote was expected");
      }
      // The same quote must close the value, so 'a"b' is read as a"b.
      char quote = text_[pos_++];
      element->attributes.emplace_back(name, Unescape(Until(std::string_view(&quote, 1))));
    }
    ++pos_;
    Content(*element);
    // Content returned without throwing, so "</" is known to be next.
    pos_ += 2;
    if (Name() != element->name) Fail("End tag does not match the start tag");
    Spaces();
    if (!At(">")) Fail("'>' was expected");
    ++pos_;
  }

  // Only a view: the caller's bytes must outlive the parser. The nodes hold copies.
  std::string_view text_;
  bool preserve_;
  size_t pos_ = 0;
};

// Write puts attribute values in double quotes, so only there must a double quote be escaped;
// apostrophes can stay as they are.
std::string Escape(std::string_view text, bool attribute) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// depth is the number of tabs before the node. Indenting is passed down only while no text is
// among the children, because added white space would become part of that text.
void Write(const Node& node, std::string& out, int depth, bool indent) {
  std::string pad = indent ? std::string(static_cast<size_t>(depth), '\t') : std::string();
  switch (node.type) {
    case Node::Type::kDocument:
      for (const auto& child : node.children) {
        Write(*child, out, 0, indent);
        out += "\r\n";
      }
      return;
    case Node::Type::kText:
      out += Escape(node.text, false);
      return;
    case Node::Type::kComment:
      out += pad + "<!--" + node.text + "-->";
      return;
    case Node::Type::kProcessingInstruction:
      out += pad + "<?" + node.name + " " + node.text + "?>";
      return;
    case Node::Type::kElement:
      break;
  }
  out += pad + "<" + node.name;
  for (const auto& [name, value] : node.attributes) {
    out += " " + name + "=\"" + Escape(value, true) + "\"";
  }
  // An element read as <A></A> is therefore written as <A/>.
  if (node.children.empty()) {
    out += "/>";
    return;
  }
  out += ">";
  // <A><B/></A> puts B on its own line one tab deeper, while <A>x<B/></A> stays on one line with
  // everything below it. Blank text nodes that were preserved also switch indenting off.
  bool elements_only =
      indent && std::all_of(node.children.begin(), node.children.end(),
                            [](const NodePtr& child) { return child->type != Node::Type::kText; });
  for (const auto& child : node.children) {
    if (elements_only) out += "\r\n";
    Write(*child, out, depth + 1, elements_only);
  }
  if (elements_only) out += "\r\n" + pad;
  out += "</" + node.name + ">";
}

}  // namespace

FakeDomDocument::FakeDomDocument() : document_(NewNode(Node::Type::kDocument, "#document")) {}
FakeDomDocument::~FakeDomDocument() = default;

std::unique_ptr<DomNode> FakeDomDocument::Root() { return FakeNode::Wrap(document_); }

bool FakeDomDocument::Load(const std::string& file_name) {
  // Binary mode keeps line ends as they are in the file.
  std::ifstream in(Utf8Path(file_name), std::ios::binary);
  if (!in) {
    // LoadBytes is not reached for a file that cannot be opened, so the old tree and error are
    // replaced here.
    document_ = NewNode(Node::Type::kDocument, "#document");
    parse_error_ = DomParseError{
        -2146697210, "The system cannot locate the object specified.", file_name, 0, 0, "", 0,
        nullptr};
    return false;
  }
  return LoadBytes(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The white space setting is read at this point, so it must be set before the load. The tree is
// replaced on failure too.
bool FakeDomDocument::LoadBytes(std::string_view bytes) {
  parse_error_ = DomParseError();
  NodePtr parsed = Parser(bytes, preserve_white_space_).Parse(parse_error_);
  document_ = parsed ? parsed : NewNode(Node::Type::kDocument, "#document");
  return parsed != nullptr;
}

// Existing instructions move back one place; none is replaced.
void FakeDomDocument::InsertProcessingInstructionFirst(std::string_view target,
                                                       std::string_view data) {
  document_->children.insert(document_->children.begin(),
                             NewNode(Node::Type::kProcessingInstruction, target, data));
}

std::string FakeDomDocument::Save() {
  if (fail_saves) throw EDomError("Saving failed");
  std::string out;
  Write(*document_, out, 0, false);
  return out;
}

void FakeDomDocument::SaveToFile(const std::string& file_name) {
  // Save runs before the write starts, so a save told to fail leaves the file untouched.
  WriteFileBytes(file_name, Save());
}

std::string FakeDomDocument::SaveIndented() {
  if (fail_saves) throw EDomError("Saving failed");
  std::string out = "<?xml version=\"1.0\" encoding=\"windows-1250\" standalone=\"no\"?>\r\n";
  for (const auto& child : document_->children) {
    // The declaration above stands in for the loaded one, which would otherwise appear twice.
    // Other top level instructions are dropped as well; those inside elements stay.
    if (child->type == Node::Type::kProcessingInstruction) continue;
    Write(*child, out, 0, true);
    out += "\r\n";
  }
  return out;
}

// Nothing is checked: the call is recorded and the prepared answer returned. The cache is kept as
// a plain pointer, so it must outlive any use of validated_with.
DomParseError FakeDomDocument::ValidateAgainst(DomSchemaCache& schemas) {
  validated_with = &schemas;
  validate_on_parse = true;
  return validation_error.value_or(DomParseError());
}

std::string FakeDomDocument::TransformToBytes(DomDocument& source) {
  if (fail_transforms) throw EDomError("Transformation failed");
  // The result is the source unchanged, and a source told to fail its saves throws from here too.
  return source.Save();
}

// The file must parse and have a top level element named exactly "schema". Only its name is kept,
// and a second file for the same namespace replaces the first.
void FakeSchemaCache::Add(std::string_view target_namespace, const std::string& file_name) {
  FakeDomDocument schema;
  if (!schema.Load(file_name) || !schema.Root()->FirstChildElement("schema")) {
    throw EDomError("Not a schema: " + file_name);
  }
  schemas[std::string(target_namespace)] = file_name;
}

void FakeSchemaCache::Remove(std::string_view target_namespace) {
  // The map's transparent comparison allows a lookup by view. An unknown namespace is ignored.
  auto found = schemas.find(target_namespace);
  if (found != schemas.end()) schemas.erase(found);
}

std::unique_ptr<DomDocument> FakeDomFactory::CreateDocument() {
  auto document = std::make_unique<FakeDomDocument>();
  // The caller owns the document, so this pointer is valid only while the caller keeps it.
  documents.push_back(document.get());
  return document;
}

// Stylesheets therefore also appear in documents, in the order of creation.
std::unique_ptr<DomDocument> FakeDomFactory::CreateStylesheetDocument() { return CreateDocument(); }

std::unique_ptr<DomSchemaCache> FakeDomFactory::CreateSchemaCache() {
  auto cache = std::make_unique<FakeSchemaCache>();
  last_schema_cache = cache.get();
  return cache;
}

}  // namespace framework::data::testing
