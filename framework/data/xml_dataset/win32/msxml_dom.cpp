/*
 * Puts MSXML 6 behind the program's DOM interfaces: a factory creates documents and schema caches,
 * documents hand out node handles, and text crosses the border as UTF-8 outside and UTF-16 inside.
 * COM calls go mostly through a common check that turns a failure code into an EDomError. A node
 * keeps a plain reference to its document wrapper, so the wrapper has to live longer than the
 * node. The two share the document's index of element children, which methods that alter the
 * element structure clear before they touch the tree. The functions at the end wrap COM objects
 * supplied by a caller and look for installed MSXML versions.
 */
#include "framework/data/xml_dataset/win32/msxml_dom.h"

#include <msxml2.h>
#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "framework/data/xml_dataset/msxml_versions.h"
#include "platform/win32/com_pointer.h"
#include "platform/win32/wide_text.h"

namespace framework::data {
namespace {

// MSXML 6 classes (msxml6.dll).
constexpr CLSID kDomDocument60 = {
    0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
constexpr CLSID kSaxXmlReader60 = {
    0x88d96a0c, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
constexpr CLSID kMxXmlWriter60 = {
    0x88d96a0f, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
constexpr CLSID kFreeThreadedDomDocument60 = {
    0x88d96a06, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
constexpr CLSID kXmlSchemaCache60 = {
    0x88d96a07, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
constexpr CLSID kXslTemplate60 = {
    0x88d96a08, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};

// Interfaces of MSXML whose identifiers the import libraries lack.
constexpr IID kIXMLDOMDocument2 = {
    0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
constexpr IID kISAXXMLReader = {
    0xa4f96ed0, 0xf829, 0x476e, {0x81, 0xc0, 0xcd, 0xc7, 0xbd, 0x2a, 0x08, 0x02}};
constexpr IID kISAXContentHandler = {
    0x1545cdfa, 0x9e4e, 0x4497, {0xa8, 0xa4, 0x2b, 0xf7, 0xd0, 0x11, 0x2c, 0x44}};
constexpr IID kISAXDTDHandler = {
    0xe15c1baf, 0xafb3, 0x4d60, {0x8c, 0x36, 0x19, 0xa8, 0xc4, 0x5d, 0xef, 0xed}};
constexpr IID kISAXErrorHandler = {
    0xa60511c4, 0xccf5, 0x479e, {0x98, 0xa3, 0xdc, 0x8d, 0xc5, 0x45, 0xb7, 0xd0}};
constexpr IID kIMXWriter = {
    0x4d7ff4ba, 0x1565, 0x4ea8, {0x94, 0xe1, 0x6e, 0x72, 0x4a, 0x46, 0xf9, 0x8d}};
constexpr IID kIXMLDOMSchemaCollection = {
    0x373984c8, 0xb845, 0x449b, {0x91, 0xe7, 0x45, 0xac, 0x83, 0x03, 0x6a, 0xde}};
constexpr IID kIXSLTemplate = {
    0x2933bf93, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

template <typename Interface>
using Com = platform::ComPointer<Interface>;

// Converts in two passes: the first call has no buffer and returns the byte count, the second
// fills a string of that size. The length counts UTF-16 units without a terminator, so a lone "ł"
// goes in as 1 and comes out as 2 bytes. Zero has to return early, because WideCharToMultiByte
// treats a zero length as an error.
std::string ToUtf8(const wchar_t* text, int length) {
  if (length <= 0) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// The description the failed COM call left for this thread, if any.
std::string ErrorDescription() {
  // GetErrorInfo passes its reference to the caller and clears the thread's error object. The text
  // can therefore be fetched once per failure, and the object must be released below.
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return std::string();
  BSTR description = nullptr;
  std::string text;
  if (SUCCEEDED(info->GetDescription(&description)) && description != nullptr) {
    text = ToUtf8(description, static_cast<int>(SysStringLen(description)));
    SysFreeString(description);
  }
  info->Release();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Throws only for failure codes. S_FALSE passes, and callers depend on that: MSXML returns it with
// a null pointer for a missing child or sibling. E_FAIL from a load gives "IXMLDOMDocument::load
// failed (0x80004005)", followed by the description if there is one.
void Check(HRESULT result, const char* call) {
  if (FAILED(result)) {
    char code[16];
    wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
    std::string description = ErrorDescription();
    throw EDomError(std::string(call) + " failed (" + code + ")" +
                    (description.empty() ? "" : ": " + description));
  }
}

// An owned BSTR.
class Bstr {
 public:
  Bstr() = default;
  // Allocates by length, so null characters inside the text survive and an empty text gives a
  // real, non-null BSTR. A null result can then only mean that memory ran out.
  explicit Bstr(std::string_view utf8) {
    std::wstring wide = platform::ToWide(utf8, CP_UTF8);
    value_ = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (value_ == nullptr) throw EDomError("Out of memory for a string");
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(value_); }
  BSTR get() const { return value_; }
  // Frees the held string first, since a COM out parameter overwrites the pointer without looking
  // at what it held.
  BSTR* put() {
    SysFreeString(value_);
    value_ = nullptr;
    return &value_;
  }
  // SysStringLen gives 0 for a null BSTR, so a string that was never filled reads as empty.
  std::string Utf8() const { return ToUtf8(value_, static_cast<int>(SysStringLen(value_))); }

 private:
  BSTR value_ = nullptr;
};

// An owned VARIANT.
class Var {
 public:
  Var() { VariantInit(&value_); }
  // A text variant.
  explicit Var(std::string_view utf8) {
    VariantInit(&value_);
    V_VT(&value_) = VT_BSTR;
    V_BSTR(&value_) = SysAllocString(platform::ToWide(utf8, CP_UTF8).c_str());
  }
  Var(const Var&) = delete;
  Var& operator=(const Var&) = delete;
  // VariantClear acts on the type tag: it frees a BSTR and releases an interface pointer. Whatever
  // is stored in the variant must therefore be owned by it.
  ~Var() { VariantClear(&value_); }
  VARIANT& get() { return value_; }
  // Clearing leaves the variant as VT_EMPTY, ready to be an out parameter or to receive a new type
  // tag and value.
  VARIANT* put() {
    VariantClear(&value_);
    return &value_;
  }

 private:
  VARIANT value_;
};

// Lends the object to a call: no reference is added, and the variant must not be cleared. The
// caller keeps its own pointer alive until the call returns.
VARIANT UnknownArgument(IUnknown* unknown) {
  VARIANT value;
  VariantInit(&value);
  V_VT(&value) = VT_UNKNOWN;
  V_UNKNOWN(&value) = unknown;
  return value;
}

// Turns a borrowed pointer into an owned one. The added reference balances the release by the
// returned pointer, so the lender's own reference stays intact. Null gives an empty pointer.
template <typename Interface>
Com<Interface> Share(Interface* pointer) {
  Com<Interface> shared;
  if (pointer != nullptr) {
    pointer->AddRef();
    *shared.put() = pointer;
  }
  return shared;
}

// QueryInterface adds the reference that the returned pointer owns. An object without the
// interface ends in an EDomError that starts with the text in `call`.
template <typename Target, typename Source>
Com<Target> Query(Source* source, const IID& iid, const char* call) {
  Com<Target> target;
  Check(source->QueryInterface(iid, reinterpret_cast<void**>(target.put())), call);
  return target;
}

// With a null handle the stream allocates its own memory, and TRUE makes it free that memory on
// its last release. The bytes must be copied out while the stream is still held.
Com<IStream> NewMemoryStream() {
  Com<IStream> stream;
  Check(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), "CreateStreamOnHGlobal");
  return stream;
}

// Copies straight from the stream's memory block, so the current seek position does not matter.
std::string StreamBytes(IStream* stream) {
  HGLOBAL memory = nullptr;
  Check(GetHGlobalFromStream(stream, &memory), "GetHGlobalFromStream");
  STATSTG stat = {};
  // The length comes from the stream and not from the memory block, because the block can be
  // larger than the data written to it.
  Check(stream->Stat(&stat, STATFLAG_NONAME), "IStream::Stat");
  auto size = static_cast<size_t>(stat.cbSize.QuadPart);
  std::string bytes(size, '\0');
  if (size > 0) {
    void* data = GlobalLock(memory);
    if (data == nullptr) throw EDomError("GlobalLock failed");
    memcpy(bytes.data(), data, size);
    GlobalUnlock(memory);
  }
  return bytes;
}

// Inserts `child` before the first child of `parent` (at the end when it has none).
Com<IXMLDOMNode> InsertFirst(IXMLDOMNode* parent, IXMLDOMNode* child) {
  Com<IXMLDOMNode> first;
  Check(parent->get_firstChild(first.put()), "IXMLDOMNode::get_firstChild");
  // Left as VT_EMPTY when there is no first child, which insertBefore takes as a request to
  // append.
  Var before;
  if (first) {
    V_VT(before.put()) = VT_UNKNOWN;
    V_UNKNOWN(&before.get()) = first.get();
    // The variant releases this pointer when it is destroyed, and so does `first`. Without the
    // extra reference the node would be released once too often.
    first->AddRef();
  }
  Com<IXMLDOMNode> inserted;
  Check(parent->insertBefore(child, before.get(), inserted.put()), "IXMLDOMNode::insertBefore");
  return inserted;
}

std::string NodeName(IXMLDOMNode* node) {
  Bstr name;
  Check(node->get_nodeName(name.put()), "IXMLDOMNode::get_nodeName");
  return name.Utf8();
}

// Nodes call into the document and the document creates nodes, so the node methods that need the
// document's definition come after both classes.
class MsxmlDocument;

// MSXML's parse-error object, kept for the caller who asks for it.
class MsxmlParseErrorObject : public DomSystemObject {
 public:
  explicit MsxmlParseErrorObject(Com<IXMLDOMParseError> error) : error_(std::move(error)) {}
  IXMLDOMParseError* get() const { return error_.get(); }

 private:
  Com<IXMLDOMParseError> error_;
};

DomParseError ParseErrorOf(IXMLDOMParseError* error) {
  DomParseError result;
  // Adds a reference for the kept object, because the caller's pointer still releases its own.
  // MsxmlParseErrorOf later hands this same object out.
  result.system_object = std::make_shared<MsxmlParseErrorObject>(Share(error));
  Bstr reason;
  Bstr url;
  Bstr source_text;
  error->get_errorCode(&result.error_code);
  error->get_reason(reason.put());
  error->get_url(url.put());
  error->get_srcText(source_text.put());
  error->get_line(&result.line);
  error->get_linepos(&result.line_position);
  error->get_filepos(&result.file_position);
  // A text the error object did not supply is still a null BSTR here and becomes an empty string.
  result.reason = reason.Utf8();
  result.url = url.Utf8();
  result.source_text = source_text.Utf8();
  return result;
}

// A node handle. Nodes carry the path they were reached by (names and row numbers from the
// document), which keys the document's index of element children: COM hands out a fresh
// object for a node on every access, so the object is no key.
class MsxmlNode : public DomNode {
 public:
  MsxmlNode(MsxmlDocument& owner, Com<IXMLDOMNode> node, std::string path)
      : owner_(owner), node_(std::move(node)), path_(std::move(path)) {}

  DomNodeKind Kind() const override;
  std::string Name() const override { return NodeName(node_.get()); }
  std::unique_ptr<DomNode> FirstChild() const override;
  int ChildElementCount() const override;
  std::unique_ptr<DomNode> ChildElement(int index) const override;
  std::unique_ptr<DomNode> FirstChildElement(std::string_view name) const override;
  std::unique_ptr<DomNode> AppendElement(std::string_view name) override;
  std::unique_ptr<DomNode> InsertElementFirst(std::string_view name) override;
  void RemoveChild(const DomNode& child) override;
  std::vector<std::string> AttributeNames() const override;
  std::optional<std::string> Attribute(std::string_view name) const override;
  void SetAttribute(std::string_view name, std::string_view value) override;
  void RemoveAttribute(std::string_view name) override;
  std::string Text() const override;
  void SetText(std::string_view text) override;

  IXMLDOMNode* get() const { return node_.get(); }

 private:
  // Makes the handle for a node reached from this one, with its own reference to the COM object
  // and the path extended by one step.
  std::unique_ptr<DomNode> Wrap(IXMLDOMNode* node, std::string step) const {
    return std::make_unique<MsxmlNode>(owner_, Share(node), path_ + "/" + step);
  }
  // Fails with an EDomError when the node is not an element, so the methods that read or change a
  // single attribute throw on a document or text node. AttributeNames does not come through here.
  Com<IXMLDOMElement> Element() const {
    return Query<IXMLDOMElement>(node_.get(), IID_IXMLDOMElement, "IXMLDOMElement");
  }
  Com<IXMLDOMNode> NewElement(std::string_view name) const;

  // Not owned: the document wrapper must outlive this handle.
  MsxmlDocument& owner_;
  Com<IXMLDOMNode> node_;
  // The document node has the path "", its first element child by index "/0", and the first "row"
  // element below that "/0/row". An XML name can neither start with a digit nor contain
  // parentheses, so a step by name cannot be mistaken for an index or for "first()".
  std::string path_;
};

class MsxmlDocument : public DomDocument {
 public:
  explicit MsxmlDocument(Com<IXMLDOMDocument2> document) : document_(std::move(document)) {}

  // Returns the document node and not the top element, which is one of its children. A processing
  // instruction ahead of that element is a child here too.
  std::unique_ptr<DomNode> Root() override {
    return std::make_unique<MsxmlNode>(
        *this, Query<IXMLDOMNode>(document_.get(), IID_IXMLDOMNode, "IXMLDOMNode"), "");
  }

  // XML that does not parse gives false, and ParseError then tells the reason. An exception is
  // thrown only when the COM call itself returns a failure code. The index goes first, since
  // loading replaces the tree.
  bool Load(const std::string& file_name) override {
    Changed();
    Var source(file_name);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    Check(document_->load(source.get(), &loaded), "IXMLDOMDocument::load");
    return loaded == VARIANT_TRUE;
  }

  bool LoadBytes(std::string_view bytes) override {
    Changed();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (bytes.empty()) {
      // Empties the document: a stream without bytes is refused as a load error instead.
      Check(document_->loadXML(Bstr("").get(), &loaded), "IXMLDOMDocument::loadXML");
      return false;
    }
    // The bytes go in as a stream so that the parser works out the encoding from the byte order
    // mark or the XML declaration. A BSTR would be read as UTF-16.
    Com<IStream> stream = NewMemoryStream();
    ULONG written = 0;
    Check(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written),
          "IStream::Write");
    // Writing left the position at the end of the stream. Without the seek the parser would start
    // there and find nothing.
    LARGE_INTEGER start = {};
    Check(stream->Seek(start, STREAM_SEEK_SET, nullptr), "IStream::Seek");
    Check(document_->load(UnknownArgument(stream.get()), &loaded), "IXMLDOMDocument::load");
    return loaded == VARIANT_TRUE;
  }

  DomParseError ParseError() const override {
    Com<IXMLDOMParseError> error;
    Check(document_->get_parseError(error.put()), "IXMLDOMDocument::get_parseError");
    return ParseErrorOf(error.get());
  }

  void InsertProcessingInstructionFirst(std::string_view target, std::string_view data) override {
    Changed();
    Com<IXMLDOMProcessingInstruction> instruction;
    Check(document_->createProcessingInstruction(Bstr(target).get(), Bstr(data).get(),
                                                 instruction.put()),
          "IXMLDOMDocument::createProcessingInstruction");
    // Both queried pointers are temporaries that live until the end of this statement, so the raw
    // pointers stay valid throughout InsertFirst.
    InsertFirst(Query<IXMLDOMNode>(document_.get(), IID_IXMLDOMNode, "IXMLDOMNode").get(),
                Query<IXMLDOMNode>(instruction.get(), IID_IXMLDOMNode, "IXMLDOMNode").get());
  }

  std::string Save() override {
    Com<IStream> stream = NewMemoryStream();
    Check(document_->save(UnknownArgument(stream.get())), "IXMLDOMDocument::save");
    return StreamBytes(stream.get());
  }

  void SaveToFile(const std::string& file_name) override {
    Var target(file_name);
    Check(document_->save(target.get()), "IXMLDOMDocument::save");
  }

  // A SAX reader parses the document into an XML writer with indentation in Windows-1250.
  std::string SaveIndented() override {
    Com<ISAXXMLReader> reader;
    Check(CoCreateInstance(kSaxXmlReader60, nullptr, CLSCTX_INPROC_SERVER, kISAXXMLReader,
                           reinterpret_cast<void**>(reader.put())),
          "CoCreateInstance(SAXXMLReader60)");
    Com<IMXWriter> writer;
    Check(CoCreateInstance(kMxXmlWriter60, nullptr, CLSCTX_INPROC_SERVER, kIMXWriter,
                           reinterpret_cast<void**>(writer.put())),
          "CoCreateInstance(MXXMLWriter60)");
    // A stream as the output makes the writer emit encoded bytes. With string output the encoding
    // set below would have no effect on the result, which would be UTF-16.
    Com<IStream> stream = NewMemoryStream();
    Check(writer->put_indent(VARIANT_TRUE), "IMXWriter::put_indent");
    Check(writer->put_encoding(Bstr("windows-1250").get()), "IMXWriter::put_encoding");
    Check(writer->put_output(UnknownArgument(stream.get())), "IMXWriter::put_output");
    // One writer object plays all the handler roles: the reader walks the document and reports its
    // content, DTD and error events to the writer, which turns them into text.
    auto content =
        Query<ISAXContentHandler>(writer.get(), kISAXContentHandler, "ISAXContentHandler");
    auto dtd = Query<ISAXDTDHandler>(writer.get(), kISAXDTDHandler, "ISAXDTDHandler");
    auto errors = Query<ISAXErrorHandler>(writer.get(), kISAXErrorHandler, "ISAXErrorHandler");
    Check(reader->putContentHandler(content.get()), "ISAXXMLReader::putContentHandler");
    Check(reader->putDTDHandler(dtd.get()), "ISAXXMLReader::putDTDHandler");
    Check(reader->putErrorHandler(errors.get()), "ISAXXMLReader::putErrorHandler");
    // The result is kept instead of checked at once, so that the handlers and the stream are
    // detached below even when parsing fails.
    HRESULT parsed = reader->parse(UnknownArgument(document_.get()));
    // The writer buffers its output, so it must be flushed before the stream's bytes are read.
    if (SUCCEEDED(parsed)) parsed = writer->flush();
    reader->putContentHandler(nullptr);
    reader->putDTDHandler(nullptr);
    reader->putErrorHandler(nullptr);
    VARIANT none;
    VariantInit(&none);
    // An empty variant detaches the writer from the stream.
    writer->put_output(none);
    // Reports a failed parse or, when the parse went well, a failed flush.
    Check(parsed, "ISAXXMLReader::parse");
    return StreamBytes(stream.get());
  }

  void SetPreserveWhiteSpace(bool value) override {
    Check(document_->put_preserveWhiteSpace(value ? VARIANT_TRUE : VARIANT_FALSE),
          "IXMLDOMDocument::put_preserveWhiteSpace");
  }

  void SetValidateOnParse(bool value) override {
    Check(document_->put_validateOnParse(value ? VARIANT_TRUE : VARIANT_FALSE),
          "IXMLDOMDocument::put_validateOnParse");
  }

  DomParseError ValidateAgainst(DomSchemaCache& schemas) override;
  std::string TransformToBytes(DomDocument& source) override;

  IXMLDOMDocument2* get() const { return document_.get(); }

  // The element children of the node reached by `path`, indexed once until the next change.
  const std::vector<Com<IXMLDOMNode>>& ElementsOf(IXMLDOMNode* node, const std::string& path) {
    // A hit is returned without looking at `node`, so the path alone decides the answer. The index
    // keeps a loop over ChildElement cheap: walking the siblings again for each of 1000 rows would
    // take about 500,000 steps, while one walk takes 1000.
    auto found = elements_.find(path);
    if (found != elements_.end()) return found->second;
    // At most 8 paths are indexed. A ninth drops them all before it is added, which also ends the
    // references returned earlier, so a caller must not hold one across another call.
    if (elements_.size() >= kIndexedNodes) elements_.clear();
    std::vector<Com<IXMLDOMNode>> elements;
    Com<IXMLDOMNode> child;
    Check(node->get_firstChild(child.put()), "IXMLDOMNode::get_firstChild");
    while (child) {
      DOMNodeType type = NODE_INVALID;
      Check(child->get_nodeType(&type), "IXMLDOMNode::get_nodeType");
      Com<IXMLDOMNode> next;
      // The next sibling is fetched while `child` is still held, because the move below gives that
      // reference up.
      Check(child->get_nextSibling(next.put()), "IXMLDOMNode::get_nextSibling");
      if (type == NODE_ELEMENT) elements.push_back(Share(child.get()));
      child = std::move(next);
    }
    return elements_.emplace(path, std::move(elements)).first->second;
  }

  // Every change of the tree drops the index.
  void Changed() { elements_.clear(); }

 private:
  static constexpr size_t kIndexedNodes = 8;
  Com<IXMLDOMDocument2> document_;
  // Adding an entry to a std::map does not move the others, so a returned vector stays in place
  // until the map is cleared.
  std::map<std::string, std::vector<Com<IXMLDOMNode>>> elements_;
};

// A schema cache 6.0.
class MsxmlSchemaCache : public DomSchemaCache {
 public:
  explicit MsxmlSchemaCache(Com<IXMLDOMSchemaCollection> cache) : cache_(std::move(cache)) {}

  void Add(std::string_view target_namespace, const std::string& file_name) override {
    // The schema is named by its location, and MSXML reads the file itself during `add`.
    Var location(file_name);
    Check(cache_->add(Bstr(target_namespace).get(), location.get()),
          "IXMLDOMSchemaCollection::add");
  }

  void Remove(std::string_view target_namespace) override {
    Check(cache_->remove(Bstr(target_namespace).get()), "IXMLDOMSchemaCollection::remove");
  }

  IXMLDOMSchemaCollection* get() const { return cache_.get(); }

 private:
  Com<IXMLDOMSchemaCollection> cache_;
};

DomParseError MsxmlDocument::ValidateAgainst(DomSchemaCache& schemas) {
  VARIANT cache;
  VariantInit(&cache);
  V_VT(&cache) = VT_DISPATCH;
  // The cast is unchecked, so the cache must be one made by CreateSchemaCache of this factory. The
  // variant only borrows the pointer and is not cleared.
  V_DISPATCH(&cache) = static_cast<MsxmlSchemaCache&>(schemas).get();
  Check(document_->putref_schemas(cache), "IXMLDOMDocument2::putref_schemas");
  // Stays on after this call, so later loads into this document are validated as well. The call to
  // validate below checks the tree that is already loaded.
  SetValidateOnParse(true);
  Com<IXMLDOMParseError> error;
  Check(document_->validate(error.put()), "IXMLDOMDocument2::validate");
  // An invalid document is described by the returned error object and does not throw. Without an
  // object the result is a default DomParseError.
  return error ? ParseErrorOf(error.get()) : DomParseError();
}

// An XSL template takes this document as its stylesheet; its processor writes the
// transformed source into a memory stream.
std::string MsxmlDocument::TransformToBytes(DomDocument& source) {
  Com<IXSLTemplate> xsl_template;
  Check(CoCreateInstance(kXslTemplate60, nullptr, CLSCTX_INPROC_SERVER, kIXSLTemplate,
                         reinterpret_cast<void**>(xsl_template.put())),
        "CoCreateInstance(XSLTemplate60)");
  // The template accepts only a free-threaded document as its stylesheet, so this document has to
  // come from CreateStylesheetDocument and not from CreateDocument.
  Check(xsl_template->putref_stylesheet(
            Query<IXMLDOMNode>(document_.get(), IID_IXMLDOMNode, "IXMLDOMNode").get()),
        "IXSLTemplate::putref_stylesheet");
  Com<IXSLProcessor> processor;
  Check(xsl_template->createProcessor(processor.put()), "IXSLTemplate::createProcessor");
  // The cast is unchecked: the source must be a document of this implementation too.
  Check(processor->put_input(UnknownArgument(static_cast<MsxmlDocument&>(source).get())),
        "IXSLProcessor::put_input");
  // Output to a stream lets the encoding named in the stylesheet's xsl:output take effect, which
  // string output would not.
  Com<IStream> stream = NewMemoryStream();
  Check(processor->put_output(UnknownArgument(stream.get())), "IXSLProcessor::put_output");
  VARIANT_BOOL done = VARIANT_FALSE;
  Check(processor->transform(&done), "IXSLProcessor::transform");
  // The call can succeed and still leave `done` false when the transformation has not finished.
  // The bytes in the stream would then be incomplete.
  if (done != VARIANT_TRUE) throw EDomError("Błąd w trakcie transformacji dokumentu.");
  return StreamBytes(stream.get());
}

DomNodeKind MsxmlNode::Kind() const {
  DOMNodeType type = NODE_INVALID;
  Check(node_->get_nodeType(&type), "IXMLDOMNode::get_nodeType");
  switch (type) {
    case NODE_DOCUMENT:
      return DomNodeKind::kDocument;
    case NODE_ELEMENT:
      return DomNodeKind::kElement;
    case NODE_PROCESSING_INSTRUCTION:
      return DomNodeKind::kProcessingInstruction;
    // Text, comments, CDATA sections and the other node types are not told apart.
    default:
      return DomNodeKind::kOther;
  }
}

// Returns a child of whatever kind, including text or a processing instruction, unlike
// FirstChildElement. A node without children gives null.
std::unique_ptr<DomNode> MsxmlNode::FirstChild() const {
  Com<IXMLDOMNode> child;
  Check(node_->get_firstChild(child.put()), "IXMLDOMNode::get_firstChild");
  if (!child) return nullptr;
  return Wrap(child.get(), "first()");
}

int MsxmlNode::ChildElementCount() const {
  return static_cast<int>(owner_.ElementsOf(node_.get(), path_).size());
}

// Counts element children only, from 0: with text, element, text, element below the node, index 1
// is the second element and index 2 gives null. It uses the same index as ChildElementCount, so
// the two agree.
std::unique_ptr<DomNode> MsxmlNode::ChildElement(int index) const {
  const auto& elements = owner_.ElementsOf(node_.get(), path_);
  if (index < 0 || index >= static_cast<int>(elements.size())) return nullptr;
  return Wrap(elements[static_cast<size_t>(index)].get(), std::to_string(index));
}

// Walks the siblings directly and stops at the first match, so a lookup by name does not build or
// evict an index.
std::unique_ptr<DomNode> MsxmlNode::FirstChildElement(std::string_view name) const {
  Bstr wanted(name);
  Com<IXMLDOMNode> child;
  Check(node_->get_firstChild(child.put()), "IXMLDOMNode::get_firstChild");
  while (child) {
    DOMNodeType type = NODE_INVALID;
    Check(child->get_nodeType(&type), "IXMLDOMNode::get_nodeType");
    if (type == NODE_ELEMENT) {
      Bstr child_name;
      Check(child->get_nodeName(child_name.put()), "IXMLDOMNode::get_nodeName");
      // With no flags the comparison respects case, so "Row" does not match "row". The node name
      // includes its prefix: an element written as "a:row" is found only under that full name.
      if (VarBstrCmp(child_name.get(), wanted.get(), LOCALE_INVARIANT, 0) == VARCMP_EQ) {
        return Wrap(child.get(), std::string(name));
      }
    }
    Com<IXMLDOMNode> next;
    Check(child->get_nextSibling(next.put()), "IXMLDOMNode::get_nextSibling");
    child = std::move(next);
  }
  return nullptr;
}

// Creates the element without attaching it. Dropping the index here serves both AppendElement and
// InsertElementFirst, which attach the element next without reading the index in between.
Com<IXMLDOMNode> MsxmlNode::NewElement(std::string_view name) const {
  owner_.Changed();
  Com<IXMLDOMElement> element;
  Check(owner_.get()->createElement(Bstr(name).get(), element.put()),
        "IXMLDOMDocument::createElement");
  return Query<IXMLDOMNode>(element.get(), IID_IXMLDOMNode, "IXMLDOMNode");
}

std::unique_ptr<DomNode> MsxmlNode::AppendElement(std::string_view name) {
  Com<IXMLDOMNode> element = NewElement(name);
  Com<IXMLDOMNode> appended;
  Check(node_->appendChild(element.get(), appended.put()), "IXMLDOMNode::appendChild");
  return Wrap(appended.get(), "new()");
}

std::unique_ptr<DomNode> MsxmlNode::InsertElementFirst(std::string_view name) {
  Com<IXMLDOMNode> inserted = InsertFirst(node_.get(), NewElement(name).get());
  return Wrap(inserted.get(), "new()");
}

// `child` must be a handle of this implementation, since the cast is unchecked, and a direct child
// of this node, or the COM call fails. The removed node lives on as long as its handle holds a
// reference.
void MsxmlNode::RemoveChild(const DomNode& child) {
  owner_.Changed();
  Com<IXMLDOMNode> removed;
  Check(node_->removeChild(static_cast<const MsxmlNode&>(child).get(), removed.put()),
        "IXMLDOMNode::removeChild");
}

std::vector<std::string> MsxmlNode::AttributeNames() const {
  Com<IXMLDOMNamedNodeMap> attributes;
  Check(node_->get_attributes(attributes.put()), "IXMLDOMNode::get_attributes");
  std::vector<std::string> names;
  // Only elements have an attribute map. Other nodes give an empty list instead of an error.
  if (!attributes) return names;
  long length = 0;
  Check(attributes->get_length(&length), "IXMLDOMNamedNodeMap::get_length");
  for (long i = 0; i < length; ++i) {
    Com<IXMLDOMNode> attribute;
    Check(attributes->get_item(i, attribute.put()), "IXMLDOMNamedNodeMap::get_item");
    names.push_back(NodeName(attribute.get()));
  }
  return names;
}

std::optional<std::string> MsxmlNode::Attribute(std::string_view name) const {
  Com<IXMLDOMElement> element = Element();
  Var value;
  Check(element->getAttribute(Bstr(name).get(), value.put()), "IXMLDOMElement::getAttribute");
  // A missing attribute comes back as a null variant and gives nullopt, while an attribute with an
  // empty value gives an empty string.
  if (V_VT(&value.get()) != VT_BSTR) return std::nullopt;
  Bstr text;
  *text.put() = V_BSTR(&value.get());
  // The string now belongs to `text`. Without this reset the variant's destructor would free it a
  // second time.
  V_VT(&value.get()) = VT_EMPTY;
  return text.Utf8();
}

// Creates the attribute or replaces its value. The index holds only element children, so neither
// this method nor RemoveAttribute needs to drop it.
void MsxmlNode::SetAttribute(std::string_view name, std::string_view value) {
  Com<IXMLDOMElement> element = Element();
  Var text(value);
  Check(element->setAttribute(Bstr(name).get(), text.get()), "IXMLDOMElement::setAttribute");
}

void MsxmlNode::RemoveAttribute(std::string_view name) {
  Check(Element()->removeAttribute(Bstr(name).get()), "IXMLDOMElement::removeAttribute");
}

// For an element this is the text of the whole subtree joined together, not just of its direct
// text children.
std::string MsxmlNode::Text() const {
  Bstr text;
  Check(node_->get_text(text.put()), "IXMLDOMNode::get_text");
  return text.Utf8();
}

// Replaces all the node's children with the text, so child elements disappear too. That is why the
// index is dropped.
void MsxmlNode::SetText(std::string_view text) {
  owner_.Changed();
  Check(node_->put_text(Bstr(text).get()), "IXMLDOMNode::put_text");
}

// A caller's node with the wrapper of its own document, which makes the node's new elements.
// Declared first, the document wrapper outlives the node.
struct MsxmlOwnerDocument {
  std::unique_ptr<MsxmlDocument> owner;
};

class MsxmlCallerNode : private MsxmlOwnerDocument, public MsxmlNode {
 public:
  // The path starts with "caller", so the first element child is "caller/0". The private document
  // wrapper has an index of its own, which handles made by other wrappers do not use.
  MsxmlCallerNode(std::unique_ptr<MsxmlDocument> owner_document, Com<IXMLDOMNode> node)
      : MsxmlOwnerDocument{std::move(owner_document)},
        MsxmlNode(*owner, std::move(node), "caller") {}
};

// Enters a COM apartment for the factory's lifetime on this thread.
class MsxmlDomFactory : public DomFactory {
 public:
  // Success includes S_FALSE, returned when the thread has already entered the same kind of
  // apartment, and that also needs a matching CoUninitialize. If the thread is already in the
  // other kind, the call fails and there is nothing to undo.
  MsxmlDomFactory() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~MsxmlDomFactory() override {
    // Has to run on the thread that created the factory, after its documents and caches are
    // released, because the last CoUninitialize on a thread shuts COM down there.
    if (initialized_) CoUninitialize();
  }

  std::unique_ptr<DomDocument> CreateDocument() override {
    return std::make_unique<MsxmlDocument>(NewDocument(kDomDocument60, "DOMDocument60"));
  }

  // Makes the free-threaded kind of document that TransformToBytes needs for the stylesheet.
  std::unique_ptr<DomDocument> CreateStylesheetDocument() override {
    Com<IXMLDOMDocument2> document =
        NewDocument(kFreeThreadedDomDocument60, "FreeThreadedDOMDocument60");
    // Keeps the parser from resolving external definitions, such as an external DTD subset, while
    // the stylesheet loads.
    Check(document->put_resolveExternals(VARIANT_FALSE), "IXMLDOMDocument::put_resolveExternals");
    return std::make_unique<MsxmlDocument>(std::move(document));
  }

  std::unique_ptr<DomSchemaCache> CreateSchemaCache() override {
    Com<IXMLDOMSchemaCollection> cache;
    Check(CoCreateInstance(kXmlSchemaCache60, nullptr, CLSCTX_INPROC_SERVER,
                           kIXMLDOMSchemaCollection, reinterpret_cast<void**>(cache.put())),
          "CoCreateInstance(XMLSchemaCache60)");
    return std::make_unique<MsxmlSchemaCache>(std::move(cache));
  }

 private:
  // A document of the class, prepared: XPath selection, scripts and document() allowed in
  // stylesheets, synchronous loading.
  static Com<IXMLDOMDocument2> NewDocument(const CLSID& class_id, const char* name) {
    Com<IXMLDOMDocument2> document;
    Check(CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER, kIXMLDOMDocument2,
                           reinterpret_cast<void**>(document.put())),
          (std::string("CoCreateInstance(") + name + ")").c_str());
    Var xpath("XPath");
    Var on;
    V_VT(on.put()) = VT_BOOL;
    // VARIANT_TRUE is -1 and not 1, so a C++ true cannot simply be stored in its place.
    V_BOOL(&on.get()) = VARIANT_TRUE;
    SetProperty(document.get(), "SelectionLanguage", xpath);
    SetProperty(document.get(), "AllowXsltScript", on);
    SetProperty(document.get(), "AllowDocumentFunction", on);
    // Load and LoadBytes return their result straight after the call. With asynchronous loading
    // they could return before parsing had finished.
    Check(document->put_async(VARIANT_FALSE), "IXMLDOMDocument::put_async");
    return document;
  }

  // The property name becomes part of the error text, which shows which of the settings was
  // refused.
  static void SetProperty(IXMLDOMDocument2* document, const char* name, Var& value) {
    Check(document->setProperty(Bstr(name).get(), value.get()),
          (std::string("IXMLDOMDocument2::setProperty ") + name).c_str());
  }

  bool initialized_;
};

}  // namespace

std::unique_ptr<DomFactory> CreateMsxmlDomFactory() { return std::make_unique<MsxmlDomFactory>(); }

// Wraps the caller's own document without copying it, so changes show on both sides. The wrapper
// takes its own reference and leaves the caller's alone. Settings such as asynchronous loading
// stay as the caller made them.
std::shared_ptr<DomDocument> WrapMsxmlDocument(IUnknown* document) {
  if (document == nullptr) throw EDomError("Interface not supported: no DOM document");
  Com<IXMLDOMDocument2> dom;
  if (FAILED(document->QueryInterface(kIXMLDOMDocument2, reinterpret_cast<void**>(dom.put())))) {
    throw EDomError("Interface not supported: not a DOM document");
  }
  return std::make_shared<MsxmlDocument>(std::move(dom));
}

// The returned handle owns a new wrapper for the node's document, so it can be kept without any
// other DomDocument. The tree itself is shared with the caller.
std::unique_ptr<DomNode> WrapMsxmlNode(IUnknown* node) {
  if (node == nullptr) throw EDomError("Interface not supported: no DOM node");
  Com<IXMLDOMNode> dom;
  if (FAILED(node->QueryInterface(IID_IXMLDOMNode, reinterpret_cast<void**>(dom.put())))) {
    throw EDomError("Interface not supported: not a DOM node");
  }
  // A document node has no owner document: it is its own.
  Com<IXMLDOMDocument> owner;
  Check(dom->get_ownerDocument(owner.put()), "IXMLDOMNode::get_ownerDocument");
  // Both branches are cast to IUnknown because the conditional needs one common type. For a
  // document node the query goes to the node itself.
  Com<IXMLDOMDocument2> document = Query<IXMLDOMDocument2>(
      owner ? static_cast<IUnknown*>(owner.get()) : static_cast<IUnknown*>(dom.get()),
      kIXMLDOMDocument2, "IXMLDOMDocument2");
  return std::make_unique<MsxmlCallerNode>(std::make_unique<MsxmlDocument>(std::move(document)),
                                           std::move(dom));
}

// Returns an added reference that the caller must release. Null means that the error holds no
// MSXML object, as with a default DomParseError.
IXMLDOMParseError* MsxmlParseErrorOf(const DomParseError& error) {
  const auto* object = dynamic_cast<const MsxmlParseErrorObject*>(error.system_object.get());
  if (object == nullptr || object->get() == nullptr) return nullptr;
  object->get()->AddRef();
  return object->get();
}

XmlJournal::Encoder AnsiJournalEncoding() {
  // Goes by way of UTF-16, because Windows converts between code pages only through wide text.
  return [](std::string_view utf8) { return platform::ToAnsi(platform::ToWide(utf8, CP_UTF8)); };
}

std::vector<std::string> FindInstalledMSXMLVersions() {
  wchar_t folder[200];
  UINT length = GetSystemDirectoryW(folder, 200);
  // On success the length leaves out the terminator: "C:\Windows\System32" gives 19. If the buffer
  // is too small, the call returns the size it needs, such as 210, and the folder is not filled
  // in, so 200 or more means no usable path.
  if (length == 0 || length >= 200) return {};
  std::string utf8_folder = ToUtf8(folder, static_cast<int>(length));
  return InstalledMSXMLVersions(utf8_folder, [](const std::string& path) {
    // Tests only whether something exists at the path; the file is neither opened nor loaded.
    return GetFileAttributesW(platform::ToWide(path, CP_UTF8).c_str()) != INVALID_FILE_ATTRIBUTES;
  });
}

}  // namespace framework::data
