/*
 * Turns a document into bytes in two steps: `Writer` walks the tree and builds the whole text in
 * UTF-8, then EncodeText converts it to the target encoding and the byte-order mark goes in front.
 * TargetEncoding has to run first, because `Writer` must know while escaping which characters need
 * a reference. A fault in the tree does not stop the walk; it sets a flag that WriteXmlDocument
 * checks before it uses the text.
 */
#include "setup/system/xml/xml_writer.h"

#include <map>

#include "unicode/utf8.h"

namespace qex {
namespace {

// Serves one document: the text, the flag and the known declaration are never reset. It keeps
// references to the encoding and the converter, so both must outlive it.
class Writer {
 public:
  Writer(XmlLayout layout, const XmlEncoding& encoding, CodePageConverter& converter)
      : layout_(layout), encoding_(encoding), converter_(converter) {}

  void Document(const XmlDocument& document) {
    // Set before the walk, because `Inline` compares each processing instruction with it to tell
    // the declaration from a misplaced one.
    declaration_ = document.Declaration();
    for (const auto& child : document.children) Node(*child, 0);
    if (layout_ != XmlLayout::kNone) out_ += "\r\n";
  }

  std::string& Out() { return out_; }
  // Something could not be written as XML: a bad name, a control character, a comment with "--".
  bool Invalid() const { return invalid_; }

 private:
  void LineStart(int depth) {
    // Nothing goes before the first node: a declaration is valid only at the very start. With
    // kIndent a node at depth 2 gets CR LF and four blanks.
    if (layout_ == XmlLayout::kNone || out_.empty()) return;
    out_ += "\r\n";
    if (layout_ == XmlLayout::kIndent) out_.append(2 * static_cast<size_t>(depth), ' ');
  }

  // Whether a character can stand as it is; the answer of the converter is kept per character.
  bool Encodable(std::string_view character) {
    // The Unicode encodings hold every character, so only code pages need the converter.
    // try_emplace adds an entry just for a character not met before, and EncodeText then runs once
    // for it.
    if (encoding_.kind != XmlEncoding::Kind::kCodePage) return true;
    auto [it, added] = encodable_.try_emplace(std::string(character), false);
    if (added) it->second = EncodeText(character, encoding_, converter_).has_value();
    return it->second;
  }

  // Text or an attribute value with the markup characters escaped.
  void Escaped(std::string_view text, bool attribute) {
    for (size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte >= 0x80) {
        // The lead byte tells the length of the UTF-8 sequence: 0xE2 of the euro sign (E2 82 AC)
        // gives 3. This counts on the text being UTF-8; for a sequence cut short at the end,
        // substr returns what is left.
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        const std::string_view character = text.substr(i, length);
        if (Encodable(character)) {
          out_ += character;
        } else {
          const auto wide = unicode::Utf8ToUtf16Strict(character);
          // A reference names the code point, so a surrogate pair is joined first: D83D DE00 gives
          // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written "&#128512;". Bytes that do not
          // convert become U+FFFD.
          uint32_t code_point = wide && !wide->empty() ? (*wide)[0] : 0xFFFD;
          if (wide && wide->size() == 2) {
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + ((*wide)[1] - 0xDC00);
          }
          out_ += "&#" + std::to_string(code_point) + ";";
        }
        i += length;
        continue;
      }
      const char c = text[i++];
      // XML 1.0 has no form for these characters, not even a reference. The character is still
      // appended below, but the flag makes WriteXmlDocument drop the text.
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        invalid_ = true;
      }
      switch (c) {
        case '&':
          out_ += "&amp;";
          break;
        case '<':
          out_ += "&lt;";
          break;
        // Escaped everywhere, so that "]]>" can never arise in a text.
        case '>':
          out_ += "&gt;";
          break;
        case '"':
          out_ += attribute ? "&quot;" : "\"";
          break;
        // A bare carriage return would read back as a line feed, so it needs a reference. A line
        // feed in a text may become CR LF, which reads as one line feed again; in an attribute it
        // would turn into a blank, as would a tab, hence the references there.
        case '\r':
          out_ += "&#13;";
          break;
        case '\n':
          out_ += attribute ? "&#10;" : "\r\n";
          break;
        case '\t':
          out_ += attribute ? "&#9;" : "\t";
          break;
        default:
          out_ += c;
      }
    }
  }

  // Looks at direct children only. Text of any kind counts, blank text too, since line breaks put
  // beside it would become part of the content.
  static bool HoldsText(const XmlNode& element) {
    for (const auto& child : element.children) {
      if (child->type == XmlNodeType::kText || child->type == XmlNodeType::kCData) return true;
    }
    return false;
  }

  void Node(const XmlNode& node, int depth) {
    LineStart(depth);
    Inline(node, depth, layout_ != XmlLayout::kNone);
  }

  // A node; with `laid_out` its children each start a line.
  void Inline(const XmlNode& node, int depth, bool laid_out) {
    switch (node.type) {
      case XmlNodeType::kText:
        Escaped(node.value, false);
        break;
      case XmlNodeType::kCData: {
        // "]]>" cannot stand inside one section: it is split over two.
        std::string_view rest = node.value;
        size_t end;
        // The cut falls behind the two brackets, so neither half holds the full end mark: "a]]>b"
        // becomes the sections "a]]" and ">b".
        while ((end = rest.find("]]>")) != std::string_view::npos) {
          out_ += "<![CDATA[" + std::string(rest.substr(0, end + 2)) + "]]>";
          rest.remove_prefix(end + 2);
        }
        out_ += "<![CDATA[" + std::string(rest) + "]]>";
        break;
      }
      case XmlNodeType::kComment:
        // A "-" at the end counts too, as it would run into the closing mark and give "--->".
        if (node.value.find("--") != std::string::npos || node.value.ends_with("-")) {
          invalid_ = true;
        }
        out_ += "<!--" + node.value + "-->";
        break;
      case XmlNodeType::kProcessingInstruction:
        // "?>" in the data would end the instruction early. The declaration is known by its
        // address, so a second instruction with the same name and data is still refused.
        if (!IsXmlName(node.name) || node.value.find("?>") != std::string::npos ||
            (&node != declaration_ && IsXmlDeclarationTarget(node.name))) {
          invalid_ = true;
        }
        out_ += "<?" + node.name + (node.value.empty() ? "" : " " + node.value) + "?>";
        break;
      case XmlNodeType::kElement:
        Element(node, depth, laid_out);
        break;
    }
  }

  void Element(const XmlNode& element, int depth, bool laid_out) {
    if (!IsXmlName(element.name)) invalid_ = true;
    out_ += "<" + element.name;
    for (const XmlAttribute& attribute : element.attributes) {
      if (!IsXmlName(attribute.name)) invalid_ = true;
      out_ += " " + attribute.name + "=\"";
      Escaped(attribute.value, true);
      out_ += "\"";
    }
    // An element without children takes the short form, so "<r></r>" is written as "<r/>".
    if (element.children.empty()) {
      out_ += "/>";
      return;
    }
    out_ += ">";
    // Once an element holds text, its whole subtree is written inline, because `false` is handed
    // down: in "<m>x<i>y</i>z</m>" neither <i> nor anything below it starts a line.
    const bool lines = laid_out && !HoldsText(element);
    for (const auto& child : element.children) {
      if (lines) {
        Node(*child, depth + 1);
      } else {
        Inline(*child, depth + 1, false);
      }
    }
    if (lines) LineStart(depth);
    out_ += "</" + element.name + ">";
  }

  XmlLayout layout_;
  const XmlEncoding& encoding_;
  CodePageConverter& converter_;
  // The answers fit one encoding and one converter, which stay the same for the life of the
  // writer.
  std::map<std::string, bool> encodable_;
  const XmlNode* declaration_ = nullptr;
  std::string out_;
  bool invalid_ = false;
};

// The encoding to write: the declared one, else the one the document was read in. nullopt when
// the declaration is malformed or names an encoding this model does not know.
std::optional<XmlEncoding> TargetEncoding(const XmlDocument& document) {
  const XmlNode* declaration = document.Declaration();
  if (!declaration) return document.encoding;
  // nullopt stands for a malformed declaration, an empty name for a good one without an encoding;
  // the latter falls back to the encoding of the file read.
  const auto declared = XmlDeclarationEncoding(declaration->value);
  if (!declared) return std::nullopt;
  if (declared->empty()) return document.encoding;
  auto encoding = EncodingForName(*declared);
  if (!encoding) return std::nullopt;
  if (encoding->kind == XmlEncoding::Kind::kUtf8) {
    // The name "UTF-8" does not tell whether a mark is wanted, so the mark is kept only if the
    // file was UTF-8 and had one. A UTF-16 file now declared as UTF-8 gets none.
    encoding->byte_order_mark =
        document.encoding.kind == XmlEncoding::Kind::kUtf8 && document.encoding.byte_order_mark;
  } else if (encoding->kind == XmlEncoding::Kind::kUtf16Le &&
             document.encoding.kind == XmlEncoding::Kind::kUtf16Be) {
    // "UTF-16" keeps the byte order the file had.
    encoding->kind = XmlEncoding::Kind::kUtf16Be;
  }
  return encoding;
}

}  // namespace

std::optional<std::string> WriteXmlDocument(const XmlDocument& document, XmlLayout layout,
                                            CodePageConverter& converter) {
  const auto encoding = TargetEncoding(document);
  if (!encoding) return std::nullopt;
  Writer writer(layout, *encoding, converter);
  writer.Document(document);
  if (writer.Invalid()) return std::nullopt;
  // Names, comments, instructions and CDATA did not go through `Escaped`, so a character the code
  // page lacks there makes this step fail and the whole write with it.
  auto bytes = EncodeText(writer.Out(), *encoding, converter);
  if (!bytes) return std::nullopt;
  // Added after the conversion, since these are finished bytes and not text to encode.
  if (encoding->byte_order_mark) {
    switch (encoding->kind) {
      case XmlEncoding::Kind::kUtf8:
        bytes->insert(0, "\xEF\xBB\xBF");
        break;
      case XmlEncoding::Kind::kUtf16Le:
        bytes->insert(0, "\xFF\xFE");
        break;
      case XmlEncoding::Kind::kUtf16Be:
        bytes->insert(0, "\xFE\xFF");
        break;
      case XmlEncoding::Kind::kCodePage:
        break;
    }
  }
  return bytes;
}

}  // namespace qex
