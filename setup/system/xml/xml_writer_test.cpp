/*
 * Checks the bytes WriteXmlDocument produces and the trees it refuses. Most documents come from
 * `Parse`, so that they carry a real encoding, and are then altered by hand where a test needs a
 * tree the reader would not return. Several tests read the output again, to show that layout,
 * encoding and split sections lose nothing.
 */
#include "setup/system/xml/xml_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "setup/system/xml/test_support/latin1_converter.h"
#include "setup/system/xml/xml_reader.h"

namespace qex {
namespace {

// UTF-8 text as UTF-16 bytes.
std::string Utf16Bytes(std::string_view utf8, bool little_endian) {
  // EncodeText asks for a converter, but the two UTF-16 kinds use no code page. No byte-order mark
  // is added; a test that expects one puts it in front itself.
  Latin1Converter unused;
  const XmlEncoding encoding{
      little_endian ? XmlEncoding::Kind::kUtf16Le : XmlEncoding::Kind::kUtf16Be, 0, false};
  return *EncodeText(utf8, encoding, unused);
}

class XmlWriterTest : public ::testing::Test {
 protected:
  // Reads under the default rule, so the bytes need a root element, and drops blank text unless
  // told otherwise. The result is not const so that the document can be moved out to the caller.
  XmlDocument Parse(std::string_view bytes, bool preserve = false) {
    XmlReadResult result = ReadXmlDocument(bytes, preserve, converter);
    EXPECT_TRUE(result.document) << result.error;
    return std::move(*result.document);
  }

  Latin1Converter converter;
};

TEST_F(XmlWriterTest, LaysOutInEachFormat) {
  // Mixes the cases that matter for layout: a childless element, one with text alone, nested
  // elements without text, and <m>, where text stands beside an element and everything must stay
  // on one line.
  const char source[] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!--c--><config><a k=\"1\"/>"
      "<b>text</b><c><d><e/></d></c><m>x<i>y</i>z</m></config>";
  // kNone has to return the source byte for byte. With kIndent <c>, <d> and <e> stand at 2, 4 and
  // 6 blanks, and each closing tag lines up with its opening one. The two laid-out forms end in CR
  // LF, kNone does not.
  const struct {
    XmlLayout layout;
    const char* bytes;
  } cases[] = {
      {XmlLayout::kNone, source},
      {XmlLayout::kFlat,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!--c-->\r\n<config>\r\n<a k=\"1\"/>\r\n"
       "<b>text</b>\r\n<c>\r\n<d>\r\n<e/>\r\n</d>\r\n</c>\r\n<m>x<i>y</i>z</m>\r\n</config>\r\n"},
      {XmlLayout::kIndent,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!--c-->\r\n<config>\r\n  <a k=\"1\"/>\r\n"
       "  <b>text</b>\r\n  <c>\r\n    <d>\r\n      <e/>\r\n    </d>\r\n  </c>\r\n"
       "  <m>x<i>y</i>z</m>\r\n</config>\r\n"},
  };
  const XmlDocument document = Parse(source);
  for (const auto& c : cases) {
    EXPECT_EQ(WriteXmlDocument(document, c.layout, converter), c.bytes)
        << static_cast<int>(c.layout);
    // Laying out changes no text: the tree read without white space is the same.
    EXPECT_EQ(Parse(*WriteXmlDocument(document, c.layout, converter)), document);
  }
}

TEST_F(XmlWriterTest, WritesInTheDeclaredEncoding) {
  // The declaration is added to the tree read from UTF-8.
  const struct {
    // `bytes` is a std::string because the UTF-16 row holds zero bytes, at which a plain C string
    // would end. In the Latin-1 row the first letter fits as the byte E9, while the euro sign
    // U+20AC becomes its decimal number, 8364.
    std::string declaration;
    std::string bytes;
  } cases[] = {
      {"", "<r a=\"\xC3\xA9\xE2\x82\xAC\">\xC3\xA9\xE2\x82\xAC</r>"},
      {"version=\"1.0\" encoding=\"UTF-8\"",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"\xC3\xA9\xE2\x82\xAC\">"
       "\xC3\xA9\xE2\x82\xAC</r>"},
      // The euro sign is not Latin-1: it becomes a character reference.
      {"version=\"1.0\" encoding=\"ISO-8859-1\"",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9&#8364;\">\xE9&#8364;</r>"},
      {"version=\"1.0\" encoding=\"UTF-16\"",
       "\xFF\xFE" + Utf16Bytes("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                               "<r a=\"\xC3\xA9\xE2\x82\xAC\">\xC3\xA9\xE2\x82\xAC</r>",
                               true)},
  };
  for (const auto& c : cases) {
    // Parsed anew for each row, since the insertion below changes the tree.
    XmlDocument document = Parse("<r a=\"\xC3\xA9\xE2\x82\xAC\">\xC3\xA9\xE2\x82\xAC</r>");
    // Without a declaration the tree goes out in the encoding it was read in, UTF-8 here.
    if (!c.declaration.empty()) {
      document.children.insert(
          document.children.begin(),
          std::make_unique<XmlNode>(XmlNodeType::kProcessingInstruction, "xml", c.declaration));
    }
    const auto bytes = WriteXmlDocument(document, XmlLayout::kNone, converter);
    ASSERT_TRUE(bytes) << c.declaration;
    EXPECT_EQ(*bytes, c.bytes) << c.declaration;
    // The trees must be equal although one was read from UTF-8 and the other from the encoding
    // just written.
    EXPECT_EQ(Parse(*bytes), document) << c.declaration;
  }
}

TEST_F(XmlWriterTest, KeepsTheByteOrderMarkAndOrderItWasReadWith) {
  const std::string utf8 = "\xEF\xBB\xBF<r/>";
  // No declaration here, so the encoding of the document is used as it stands, mark included.
  EXPECT_EQ(WriteXmlDocument(Parse(utf8), XmlLayout::kNone, converter), utf8);
  // The name "UTF-16" alone means little-endian; the file comes back big-endian only because the
  // writer takes the order from the document read.
  const std::string utf16be =
      "\xFE\xFF" + Utf16Bytes("<?xml version='1.0' encoding='UTF-16'?><r/>", false);
  EXPECT_EQ(WriteXmlDocument(Parse(utf16be), XmlLayout::kNone, converter),
            "\xFE\xFF" + Utf16Bytes("<?xml version='1.0' encoding='UTF-16'?><r/>", false));
}

TEST_F(XmlWriterTest, RefusesWhatXmlOrTheEncodingCannotHold) {
  // Trees a program made that XML cannot stand for.
  const std::function<void(XmlNode&)> spoilers[] = {
      [](XmlNode& root) { root.name = "my root"; },
      [](XmlNode& root) { root.SetAttribute("1st", "x"); },
      [](XmlNode& root) { root.SetText("bell\x07"); },
      [](XmlNode& root) { root.SetAttribute("a", "\x01"); },
      [](XmlNode& root) {
        // The two hyphens would end the comment's content early for an XML reader, and a comment
        // has no way to escape them.
        root.children.push_back(std::make_unique<XmlNode>(XmlNodeType::kComment, "", "a--b"));
      },
      [](XmlNode& root) {
        // Data that holds the closing mark would cut the instruction short.
        root.children.push_back(
            std::make_unique<XmlNode>(XmlNodeType::kProcessingInstruction, "pi", "?>"));
      },
      [](XmlNode& root) {
        // The name is reserved in any case of its letters, and an instruction inside the root
        // cannot be the declaration.
        root.children.push_back(
            std::make_unique<XmlNode>(XmlNodeType::kProcessingInstruction, "XML", "x"));
      },
  };
  for (const auto& spoil : spoilers) {
    // A fresh tree for each change, so that every refusal comes from one fault alone.
    XmlDocument document = Parse("<r/>");
    spoil(*document.Root());
    EXPECT_FALSE(WriteXmlDocument(document, XmlLayout::kNone, converter));
  }

  // Declarations that name an unknown encoding or are no declaration.
  for (const char* data : {"version=\"1.0\" encoding=\"klingon\"", "", "encoding=\"UTF-8\"",
                           "version=\"1.0\" encoding=\"\""}) {
    // "klingon" stands in a well-formed declaration and fails when the name is looked up. The
    // others break the grammar: the version is missing or the encoding name is empty.
    XmlDocument declared = Parse("<r/>");
    declared.children.insert(
        declared.children.begin(),
        std::make_unique<XmlNode>(XmlNodeType::kProcessingInstruction, "xml", data));
    EXPECT_FALSE(WriteXmlDocument(declared, XmlLayout::kNone, converter)) << data;
  }
  // A declaration after anything else is misplaced.
  XmlDocument late = Parse("<!--c--><r/>");
  // Put between the comment and the root. There it does not count as the declaration, so the
  // writer meets it as an ordinary instruction with a reserved name.
  late.children.insert(
      late.children.begin() + 1,
      std::make_unique<XmlNode>(XmlNodeType::kProcessingInstruction, "xml", "version=\"1.0\""));
  EXPECT_FALSE(WriteXmlDocument(late, XmlLayout::kNone, converter));

  // An element name outside Latin-1 has no character reference.
  XmlDocument name = Parse("<\xE2\x82\xAC/>");
  // `Parse` accepts the element name, and it could be written in UTF-8. The declaration added here
  // asks for Latin-1, which has no euro sign, and a reference cannot stand in a name.
  name.children.insert(name.children.begin(),
                       std::make_unique<XmlNode>(XmlNodeType::kProcessingInstruction, "xml",
                                                 "version=\"1.0\" encoding=\"ISO-8859-1\""));
  EXPECT_FALSE(WriteXmlDocument(name, XmlLayout::kNone, converter));
}

TEST_F(XmlWriterTest, SplitsCDataAroundItsEnd) {
  XmlDocument document = Parse("<r/>");
  // Built by hand, because a single section holding "]]>" cannot be written in source text.
  document.Root()->children.push_back(std::make_unique<XmlNode>(XmlNodeType::kCData, "", "a]]>b"));
  const auto bytes = WriteXmlDocument(document, XmlLayout::kNone, converter);
  // The first section holds "a]]" and its own end mark follows, which gives four brackets in a
  // row; the ">" opens the second section.
  EXPECT_EQ(bytes, "<r><![CDATA[a]]]]><![CDATA[>b]]></r>");
  // Compares the text and not the tree, as what counts is that the two sections together give the
  // old value.
  EXPECT_EQ(Parse(*bytes).Root()->Text(), "a]]>b");
}

}  // namespace
}  // namespace qex
