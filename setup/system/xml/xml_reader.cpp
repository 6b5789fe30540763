/*
 * Turns bytes into a document in stages: find the encoding, decode to UTF-8, normalize line ends,
 * check the characters, then parse by recursive descent. The stages depend on this order, since
 * the parser takes for granted that it gets checked UTF-8 with single line feeds. A fault at one
 * of these stages throws a ParseError, which ReadXmlDocument turns into the result's error text.
 * The declaration is read twice: from the raw bytes to learn the encoding when no mark or UTF-16
 * pattern tells it, and from the decoded text to become a node.
 */
#include "setup/system/xml/xml_reader.h"

#include <charconv>
#include <utility>

#include "unicode/utf8.h"

namespace qex {
namespace {

struct ParseError {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw ParseError{std::move(message)}; }

bool IsXmlChar(uint32_t c) {
  // Surrogates, U+FFFE, U+FFFF and control characters other than tab, LF and CR are left out.
  // Character references are held to the same set.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool AllSpace(std::string_view text) {
  for (char c : text) {
    if (!IsXmlSpace(c)) return false;
  }
  return true;
}

// Every CR LF and every lone CR becomes LF, as XML reads line ends.
std::string NormalizedLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Refuses characters XML does not allow (valid UTF-8 is given).
void CheckCharacters(std::string_view text) {
  // The result is used without a test, so the caller must pass valid UTF-8; DecodeText has made
  // sure of that.
  const auto wide = unicode::Utf8ToUtf16Strict(text);
  for (char16_t unit : *wide) {
    // In strictly converted text surrogates come in pairs, which stand for U+10000 to U+10FFFF,
    // and all of those are allowed.
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    if (!IsXmlChar(unit)) Fail("character not allowed in XML: " + std::to_string(unit));
  }
}

// The XML declaration at the start of a text.
struct DeclarationAtStart {
  // What follows "<?xml" and its white space, up to "?>".
  std::string_view data;
  // The encoding it names; empty for none.
  std::string encoding;
  // Where the text after the declaration starts.
  size_t end = 0;
};

// The declaration that starts the text, or nullopt when the text starts with none (a processing
// instruction whose target only begins with "xml" is none).
std::optional<DeclarationAtStart> ReadDeclarationAtStart(std::string_view text) {
  constexpr std::string_view kOpen = "<?xml";
  // The character after "<?xml" decides: "<?xml-stylesheet" is an ordinary processing instruction
  // and gives nullopt, while "<?xml?>" goes on and fails below as malformed.
  if (!text.starts_with(kOpen) ||
      (text.size() > kOpen.size() && IsXmlNameChar(text[kOpen.size()]))) {
    return std::nullopt;
  }
  const size_t close = text.find("?>", kOpen.size());
  if (close == std::string_view::npos) Fail("unterminated XML declaration");
  size_t start = kOpen.size();
  while (start < close && IsXmlSpace(text[start])) ++start;
  DeclarationAtStart declaration;
  declaration.data = text.substr(start, close - start);
  auto encoding = XmlDeclarationEncoding(declaration.data);
  // When `start` has not moved, no white space follows "<?xml".
  if (start == kOpen.size() || !encoding) Fail("malformed XML declaration");
  declaration.encoding = std::move(*encoding);
  declaration.end = close + 2;
  return declaration;
}

// The encoding named by the declaration at the start of bytes of an ASCII-compatible encoding;
// UTF-8 when there is no declaration or it names none.
XmlEncoding DeclaredEncoding(std::string_view bytes) {
  // Reading undecoded bytes works because the declaration is ASCII and such encodings keep ASCII
  // bytes as they are.
  const auto declaration = ReadDeclarationAtStart(bytes);
  if (!declaration || declaration->encoding.empty()) return XmlEncoding{};
  const std::string& name = declaration->encoding;
  const auto encoding = EncodingForName(name);
  if (!encoding) Fail("unknown encoding \"" + name + "\"");
  // The declaration was just read one byte per character, so the bytes cannot be UTF-16, whatever
  // the name says.
  if (encoding->kind == XmlEncoding::Kind::kUtf16Le ||
      encoding->kind == XmlEncoding::Kind::kUtf16Be) {
    Fail("UTF-16 declared for single-byte text");
  }
  return *encoding;
}

// The encoding of the bytes and the length of their byte-order mark.
std::pair<XmlEncoding, size_t> DetectEncoding(std::string_view bytes) {
  using Kind = XmlEncoding::Kind;
  // A mark settles the encoding by itself; the name in the declaration is then not looked at.
  if (bytes.starts_with("\xEF\xBB\xBF")) return {{Kind::kUtf8, 0, true}, 3};
  if (bytes.starts_with("\xFF\xFE")) return {{Kind::kUtf16Le, 0, true}, 2};
  if (bytes.starts_with("\xFE\xFF")) return {{Kind::kUtf16Be, 0, true}, 2};
  // Without a mark, UTF-16 is recognized only when the text begins with "<?". The length 4 is
  // given because the literal contains zero bytes, at which a plain C string would end.
  if (bytes.starts_with(std::string_view("<\0?\0", 4))) return {{Kind::kUtf16Le, 0, false}, 0};
  if (bytes.starts_with(std::string_view("\0<\0?", 4))) return {{Kind::kUtf16Be, 0, false}, 0};
  return {DeclaredEncoding(bytes), 0};
}

// Recursive descent over text that must outlive the parser, as `text_` is only a view; the nodes
// get their own copies. `pos_` moves forward past what was read and stays within the text, which
// Ahead's substr relies on.
class Parser {
 public:
  Parser(std::string_view text, bool preserve_white_space, XmlRootRule root_rule)
      : text_(text), preserve_(preserve_white_space), root_rule_(root_rule) {}

  void ParseDocument(XmlDocument& document) {
    if (const auto declaration = ReadDeclarationAtStart(text_)) {
      document.children.push_back(std::make_unique<XmlNode>(XmlNodeType::kProcessingInstruction,
                                                            "xml", std::string(declaration->data)));
      pos_ = declaration->end;
    }
    bool root_seen = false;
    // White space at the top level is skipped even when white space is preserved, so it leaves no
    // nodes.
    while (true) {
      while (pos_ < text_.size() && IsXmlSpace(text_[pos_])) ++pos_;
      if (pos_ >= text_.size()) break;
      if (Ahead("<!--")) {
        document.children.push_back(Comment());
      } else if (Ahead("<?")) {
        document.children.push_back(ProcessingInstruction());
      } else if (Ahead("<!DOCTYPE")) {
        Fail("document type declarations are not accepted");
      } else if (Ahead("<") && !root_seen) {
        ++pos_;
        auto root = std::make_unique<XmlNode>(XmlNodeType::kElement, Name());
        ElementRest(*root, 1);
        document.children.push_back(std::move(root));
        root_seen = true;
      } else {
        Fail("content outside the root element");
      }
    }
    if (!root_seen && root_rule_ == XmlRootRule::kRequired) Fail("no root element");
  }

 private:
  bool Ahead(std::string_view what) const { return text_.substr(pos_).starts_with(what); }

  void Expect(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) Fail(std::string("expected '") + c + "'");
    ++pos_;
  }

  bool SkipSpace() {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsXmlSpace(text_[pos_])) ++pos_;
    return pos_ > start;
  }

  std::string Name() {
    const size_t start = pos_;
    if (pos_ >= text_.size() || !IsXmlNameStart(text_[pos_])) Fail("name expected");
    while (pos_ < text_.size() && IsXmlNameChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // Text up to `end`, which is consumed.
  std::string_view Until(std::string_view end, const char* what) {
    const size_t found = text_.find(end, pos_);
    if (found == std::string_view::npos) Fail(std::string("unterminated ") + what);
    const std::string_view part = text_.substr(pos_, found - pos_);
    pos_ = found + end.size();
    return part;
  }

  std::unique_ptr<XmlNode> Comment() {
    pos_ += 4;
    const std::string_view body = Until("-->", "comment");
    // The search stops at the first "-->", so "<!--a--->" gives the body "a-". The test for a
    // final "-" refuses that, and the other one refuses "--" further inside.
    if (body.find("--") != std::string_view::npos || body.ends_with("-")) {
      Fail("\"--\" inside a comment");
    }
    return std::make_unique<XmlNode>(XmlNodeType::kComment, "", std::string(body));
  }

  // The data of a processing instruction whose target was read.
  std::string PiData() {
    const std::string target = Name();
    const bool spaced = SkipSpace();
    // White space may be missing only when the instruction ends at once, as in "<?a?>", whose data
    // is then empty.
    if (!spaced && !Ahead("?>")) Fail("space expected after \"" + target + "\"");
    return std::string(Until("?>", "processing instruction"));
  }

  std::unique_ptr<XmlNode> ProcessingInstruction() {
    pos_ += 2;
    const size_t target_start = pos_;
    const std::string target = Name();
    if (IsXmlDeclarationTarget(target)) Fail("misplaced XML declaration");
    // The target was read ahead only to check it. PiData reads the name again itself, so the
    // position has to go back.
    pos_ = target_start;
    std::string data = PiData();
    return std::make_unique<XmlNode>(XmlNodeType::kProcessingInstruction, target, std::move(data));
  }

  // A reference after its '&'.
  void Reference(std::string& out) {
    // A bare '&' takes in everything up to the next ';', and so fails as an undefined entity, or
    // as unterminated when no ';' follows.
    const std::string_view name = Until(";", "reference");
    if (name == "lt") {
      out += '<';
    } else if (name == "gt") {
      out += '>';
    } else if (name == "amp") {
      out += '&';
    } else if (name == "apos") {
      out += '\'';
    } else if (name == "quot") {
      out += '"';
    } else if (name.starts_with("#")) {
      // Only a small "x" marks hexadecimal: "#x41" and "#65" both give 'A', while "#X41" is read
      // as decimal and fails at the "X".
      const bool hex = name.starts_with("#x");
      const std::string_view digits = name.substr(hex ? 2 : 1);
      uint32_t code_point = 0;
      auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), code_point, hex ? 16 : 10);
      // from_chars stops at the first character that is no digit and reports overflow, so "#65a"
      // and numbers beyond 32 bits are refused. "#0" parses but is not an XML character.
      if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
          !IsXmlChar(code_point)) {
        Fail("bad character reference");
      }
      unicode::AppendUtf8(out, code_point);
    } else {
      Fail("undefined entity \"" + std::string(name) + "\"");
    }
  }

  std::string AttributeValue() {
    if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
      Fail("attribute value expected");
    }
    const char quote = text_[pos_++];
    std::string value;
    while (true) {
      if (pos_ >= text_.size()) Fail("unterminated attribute value");
      const char c = text_[pos_++];
      if (c == quote) return value;
      // This sees only literal characters; "&lt;" goes through Reference and can put a '<' into
      // the value.
      if (c == '<') Fail("'<' in an attribute value");
      if (c == '&') {
        Reference(value);
      } else {
        // A literal tab or line feed becomes a space, but one written as a reference, such as
        // "&#10;", is kept, because Reference appends it directly.
        value += IsXmlSpace(c) ? ' ' : c;
      }
    }
  }

  // An element after its name: attributes and content.
  void ElementRest(XmlNode& element, int depth) {
    // ElementRest and Content call each other once per level, so this limit also bounds the use of
    // the stack. The root has depth 1.
    if (depth > kMaxXmlDepth) Fail("elements nested too deep");
    while (true) {
      const bool spaced = SkipSpace();
      if (Ahead("/>")) {
        pos_ += 2;
        return;
      }
      if (Ahead(">")) {
        ++pos_;
        break;
      }
      // The space counts only when another attribute follows: <a b="1"> passes, <a b="1"c="2">
      // fails. At the end of the text Name fails instead.
      if (!spaced) Fail("space expected between attributes");
      std::string name = Name();
      SkipSpace();
      Expect('=');
      SkipSpace();
      std::string value = AttributeValue();
      if (element.FindAttribute(name)) Fail("attribute \"" + name + "\" given twice");
      element.attributes.push_back({std::move(name), std::move(value)});
    }
    Content(element, depth);
  }

  void AddText(XmlNode& element, std::string text) {
    // The test sees text with its references already replaced, so "&#32;" alone counts as white
    // space and is dropped too unless white space is preserved.
    if (text.empty() || (!preserve_ && AllSpace(text))) return;
    element.children.push_back(std::make_unique<XmlNode>(XmlNodeType::kText, "", std::move(text)));
  }

  void Content(XmlNode& element, int depth) {
    // Collects characters and references until the next '<', so "a&amp;b" becomes one text node. A
    // comment or CDATA section in between splits the text into two.
    std::string text;
    while (true) {
      if (pos_ >= text_.size()) Fail("element \"" + element.name + "\" not closed");
      const char c = text_[pos_];
      if (c == '&') {
        ++pos_;
        Reference(text);
        continue;
      }
      if (c != '<') {
        if (Ahead("]]>")) Fail("\"]]>\" in text");
        text += c;
        ++pos_;
        continue;
      }
      AddText(element, std::move(text));
      // A moved-from string has no specified content, so it must be cleared before the next run of
      // text.
      text.clear();
      if (Ahead("</")) {
        pos_ += 2;
        if (Name() != element.name) Fail("end tag does not match \"" + element.name + "\"");
        SkipSpace();
        Expect('>');
        return;
      }
      if (Ahead("<!--")) {
        element.children.push_back(Comment());
      } else if (Ahead("<![CDATA[")) {
        pos_ += 9;
        // CDATA does not pass through AddText, so an empty or all-space section keeps its node
        // even when white space is stripped.
        element.children.push_back(std::make_unique<XmlNode>(
            XmlNodeType::kCData, "", std::string(Until("]]>", "CDATA section"))));
      } else if (Ahead("<?")) {
        element.children.push_back(ProcessingInstruction());
      } else if (Ahead("<!")) {
        // Comments and CDATA sections were tested before, so what gets here is other "<!" markup,
        // such as a document type declaration inside an element.
        Fail("markup not accepted in content");
      } else {
        ++pos_;
        // The reference stays good during the recursion: the child lies on the heap, and the
        // recursion adds to the child's own lists, not to this one.
        XmlNode& child = element.AppendElement(Name());
        ElementRest(child, depth + 1);
      }
    }
  }

  std::string_view text_;
  bool preserve_;
  XmlRootRule root_rule_;
  size_t pos_ = 0;
};

}  // namespace

XmlReadResult ReadXmlDocument(std::string_view bytes, bool preserve_white_space,
                              CodePageConverter& converter, XmlRootRule root_rule) {
  XmlReadResult result;
  // Tested before decoding, so an oversized input costs no copies.
  if (bytes.size() > kMaxXmlBytes) {
    result.error = "file too large";
    return result;
  }
  try {
    const auto [encoding, mark] = DetectEncoding(bytes);
    const auto decoded = DecodeText(bytes.substr(mark), encoding, converter);
    if (!decoded) Fail("bytes do not fit the encoding");
    // This covers the whole text, comments and CDATA included. A carriage return written as
    // "&#13;" survives, because references are replaced only later, in the parser.
    const std::string text = NormalizedLineEnds(*decoded);
    CheckCharacters(text);
    XmlDocument document;
    document.encoding = encoding;
    Parser(text, preserve_white_space, root_rule).ParseDocument(document);
    // The document is handed over only after the whole parse, so a failure leaves it unset and the
    // half-built tree is dropped. Other exceptions, such as a failed allocation, pass through to
    // the caller.
    result.document = std::move(document);
  } catch (const ParseError& error) {
    result.error = error.message;
  }
  return result;
}

}  // namespace qex
