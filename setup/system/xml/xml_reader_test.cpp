/*
 * Feeds literal byte strings to ReadXmlDocument and compares the error text, the tree or the
 * encoding found. Trees are seen through the `Tree` helper, which writes the document back without
 * layout, so an expected string also carries the writer's escaping and its CR LF line ends, and a
 * failing case can lie on either side. The tests are tables whose rows share one fixture
 * converter. The names of encodings are checked apart from the reader, by calling EncodingForName
 * directly.
 */
#include "setup/system/xml/xml_reader.h"

#include <gtest/gtest.h>

#include "setup/system/xml/test_support/latin1_converter.h"
#include "setup/system/xml/xml_writer.h"

namespace qex {
namespace {

// ASCII text as UTF-16 bytes, little-endian.
std::string Utf16Le(std::string_view ascii) {
  // Holds for ASCII alone, where the high byte of each UTF-16 unit is zero. The braces append a
  // list of two characters, so the zero byte goes in as data and does not end a string: "<r"
  // becomes 3C 00 72 00.
  std::string bytes;
  for (char c : ascii) bytes += {c, '\0'};
  return bytes;
}

class XmlReaderTest : public ::testing::Test {
 protected:
  XmlReadResult Read(std::string_view bytes, bool preserve = false,
                     XmlRootRule root_rule = XmlRootRule::kRequired) {
    return ReadXmlDocument(bytes, preserve, converter, root_rule);
  }
  // The document written without layout, as the test's way to see the tree.
  std::string Tree(std::string_view bytes, bool preserve = false,
                   XmlRootRule root_rule = XmlRootRule::kRequired) {
    // A failed read comes back as "error: " and the message, so one column of a table can hold
    // trees and errors alike. The writer's result is used unchecked, so a row belongs here only if
    // its tree can be written again.
    const XmlReadResult result = Read(bytes, preserve, root_rule);
    if (!result.document) return "error: " + result.error;
    return *WriteXmlDocument(*result.document, XmlLayout::kNone, converter);
  }

  Latin1Converter converter;
};

TEST_F(XmlReaderTest, RefusesMalformedAndHostileDocuments) {
  // One level more than the limit, 257 with kMaxXmlDepth at 256. All the elements are closed, so
  // the depth is the one thing wrong with this document; LimitsSizeAndDepth reads the same shape
  // at exactly 256.
  std::string nested;
  for (int i = 0; i < kMaxXmlDepth + 1; ++i) nested += "<a>";
  for (int i = 0; i < kMaxXmlDepth + 1; ++i) nested += "</a>";
  // Each row has one fault and expects its exact message. Some are less plain: 0xC3 opens a
  // two-byte UTF-8 sequence that "<" cannot continue; 0xD800 is a surrogate and no character, even
  // as a reference; "\xFF\xFE<" is a little-endian mark followed by half a UTF-16 unit; and a
  // declaration legible as single bytes cannot truthfully name UTF-16.
  const struct {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///c:/boot.ini\">]><r>&x;</r>",
       "document type declarations are not accepted"},
      {"<r>&x;</r>", "undefined entity \"x\""},
      {"<r>&lt</r>", "unterminated reference"},
      {"<r>&#0;</r>", "bad character reference"},
      {"<r>&#xD800;</r>", "bad character reference"},
      {"<r>\x01</r>", "character not allowed in XML: 1"},
      {"<r><a></r>", "end tag does not match \"a\""},
      {"<r>", "element \"r\" not closed"},
      {"<r/><s/>", "content outside the root element"},
      {"text<r/>", "content outside the root element"},
      {"<r a='1' a='2'/>", "attribute \"a\" given twice"},
      {"<r a='1'b='2'/>", "space expected between attributes"},
      {"<r a='<'/>", "'<' in an attribute value"},
      {"<r a=1/>", "attribute value expected"},
      {"<r><!-- a -- b --></r>", "\"--\" inside a comment"},
      {"<r>]]></r>", "\"]]>\" in text"},
      {"<r><?xml version='1.0'?></r>", "misplaced XML declaration"},
      {"<r>\xC3</r>", "bytes do not fit the encoding"},
      {"<?xml version=\"1.0\" encoding=\"klingon\"?><r/>", "unknown encoding \"klingon\""},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>", "UTF-16 declared for single-byte text"},
      {"<?xml version=\"1.0\" encoding=\"cp1\"?><r/>", "unknown encoding \"cp1\""},
      {"\xFF\xFE<", "bytes do not fit the encoding"},
      {nested, "elements nested too deep"},
  };
  for (const auto& c : cases) {
    const XmlReadResult result = Read(c.bytes);
    // Both are checked, as a refused document must come with no tree as well as with the right
    // message.
    EXPECT_FALSE(result.document) << c.bytes;
    EXPECT_EQ(result.error, c.error) << c.bytes;
  }
}

TEST_F(XmlReaderTest, LimitsSizeAndDepth) {
  std::string nested;
  // Exactly kMaxXmlDepth open elements, the deepest nesting that still loads.
  for (int i = 0; i < kMaxXmlDepth; ++i) nested += "<a>";
  for (int i = 0; i < kMaxXmlDepth; ++i) nested += "</a>";
  EXPECT_TRUE(Read(nested).document);

  // The text alone fills the limit and the tags add 7 bytes, so the file is over by 7. It is
  // well-formed otherwise, which leaves the size as the only reason to refuse it.
  const std::string big = "<r>" + std::string(kMaxXmlBytes, 'x') + "</r>";
  EXPECT_EQ(Read(big).error, "file too large");
}

TEST_F(XmlReaderTest, ReplacesReferencesAndLineEnds) {
  // A literal CR LF, CR or LF reads as one line feed, and the writer makes CR LF of it. A carriage
  // return given as "&#13;" is kept and must be written as a reference again. In attributes a
  // literal tab or line end reads as one blank ("x\ty\r\nz" gives "x y z"), while the same
  // characters given as references stay themselves. For an instruction the blanks before its data
  // go and those behind it stay.
  const struct {
    const char* bytes;
    const char* tree;
  } cases[] = {
      {"<r>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x20AC;</r>",
       "<r>&lt;&gt;&amp;'\"AB\xE2\x82\xAC</r>"},
      {"<r>a\r\nb\rc\nd</r>", "<r>a\r\nb\r\nc\r\nd</r>"},
      {"<r>a&#13;&#10;b</r>", "<r>a&#13;\r\nb</r>"},
      {"<r a=\"x\ty\r\nz\" b='&#9;&#10;&#13;'/>", "<r a=\"x y z\" b=\"&#9;&#10;&#13;\"/>"},
      {"<r a='say \"hi\"'/>", "<r a=\"say &quot;hi&quot;\"/>"},
      {"<r><![CDATA[<&>]]></r>", "<r><![CDATA[<&>]]></r>"},
      {"<r><x:item xmlns:x=\"urn:a\" x:k=\"v\"/></r>",
       "<r><x:item xmlns:x=\"urn:a\" x:k=\"v\"/></r>"},
      {"<?xml version=\"1.0\"?>\n<!-- c -->\n<?pi  some data ?>\n<r></r>\n<!-- end -->",
       "<?xml version=\"1.0\"?><!-- c --><?pi some data ?><r/><!-- end -->"},
      {"<?xml-stylesheet href=\"a\"?><r/>", "<?xml-stylesheet href=\"a\"?><r/>"},
      {"<r\n  a = 'b' ></r >", "<r a=\"b\"/>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tree(c.bytes), c.tree) << c.bytes;
}

// The declaration stands only at the very start, and only as XML writes it; a processing
// instruction whose target merely begins with "xml" is none, and names no encoding.
TEST_F(XmlReaderTest, ReadsTheDeclarationOnlyAtTheStartAndAsXmlWritesIt) {
  // The data of an accepted declaration keeps its quotes and inner blanks; the white space after
  // the target shrinks to one blank. "1.1" is a good version, "2.0" and "1." are not. The name
  // "8859-1" is malformed and not merely unknown, because an encoding name starts with a letter.
  // `encoding` has to come before `standalone`, and a single blank or comment in front makes the
  // declaration misplaced.
  const struct {
    const char* bytes;
    const char* tree;
  } cases[] = {
      {"<?xml version='1.0' encoding='UTF-8' standalone='yes' ?><r/>",
       "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?><r/>"},
      {"<?xml\r\n version = \"1.1\"\tencoding=\"utf-8\"?><r/>",
       "<?xml version = \"1.1\"\tencoding=\"utf-8\"?><r/>"},
      {"<?xml version=\"1.0\" standalone=\"no\"?><r/>",
       "<?xml version=\"1.0\" standalone=\"no\"?><r/>"},
      {"<?xmlencoding  =\"iso-8859-\" ?><r/>", "<?xmlencoding =\"iso-8859-\" ?><r/>"},
      {"<?xml?><r/>", "error: malformed XML declaration"},
      {"<?xml ?><r/>", "error: malformed XML declaration"},
      {"<?xml encoding=\"UTF-8\"?><r/>", "error: malformed XML declaration"},
      {"<?xml version=\"2.0\"?><r/>", "error: malformed XML declaration"},
      {"<?xml version=\"1.\"?><r/>", "error: malformed XML declaration"},
      {"<?xml version=\"1.0'?><r/>", "error: malformed XML declaration"},
      {"<?xml version=\"1.0\"encoding=\"UTF-8\"?><r/>", "error: malformed XML declaration"},
      {"<?xml version=\"1.0\" encoding=\"\"?><r/>", "error: malformed XML declaration"},
      {"<?xml version=\"1.0\" encoding=\"8859-1\"?><r/>", "error: malformed XML declaration"},
      {"<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><r/>",
       "error: malformed XML declaration"},
      {"<?xml version=\"1.0\" standalone=\"maybe\"?><r/>", "error: malformed XML declaration"},
      {"<?xml version=\"1.0\" encoding standalone=\"no\"?><r/>",
       "error: malformed XML declaration"},
      {"<?xml version=\"1.0\" other=\"x\"?><r/>", "error: malformed XML declaration"},
      {"<?xml version=\"1.0\"", "error: unterminated XML declaration"},
      {" <?xml version=\"1.0\"?><r/>", "error: misplaced XML declaration"},
      {"<!--c--><?xml version=\"1.0\"?><r/>", "error: misplaced XML declaration"},
      {"<?XML version=\"1.0\"?><r/>", "error: misplaced XML declaration"},
      {"<r/><?xMl x?>", "error: misplaced XML declaration"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tree(c.bytes), c.tree) << c.bytes;
}

// XML wants a root element; the file statements also read a file without one. Either way what
// is written reads back to the same tree.
TEST_F(XmlReaderTest, RequiresTheRootElementUnlessOptional) {
  // The same bytes are read under both rules. `bytes` is a std::string because the last row is put
  // together from 16 tabs and an instruction; its target is no declaration, so the tabs before it
  // do no harm.
  const struct {
    std::string bytes;
    const char* required;
    const char* optional;
  } cases[] = {
      {"<r/>", "<r/>", "<r/>"},
      {"", "error: no root element", ""},
      {"  \r\n", "error: no root element", ""},
      {"<?xml version=\"1.0\"?>\r\n<!--c-->", "error: no root element",
       "<?xml version=\"1.0\"?><!--c-->"},
      {std::string(16, '\t') + "<?xmlencoding  =\"iso-8859-\" ?>", "error: no root element",
       "<?xmlencoding =\"iso-8859-\" ?>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tree(c.bytes), c.required) << c.bytes;
    const std::string optional = Tree(c.bytes, false, XmlRootRule::kOptional);
    EXPECT_EQ(optional, c.optional) << c.bytes;
    // Reads the written form once more: it must come out unchanged, so a file without a root
    // survives any number of rounds.
    EXPECT_EQ(Tree(optional, false, XmlRootRule::kOptional), optional) << c.bytes;
  }
}

TEST_F(XmlReaderTest, DropsBlankTextUnlessPreserved) {
  // Only text made up wholly of white space is dropped. " x " keeps its blanks, while <b> loses
  // its sole child and is then written as "<b/>". When preserved, the line feeds come back as CR
  // LF from the writer.
  const char bytes[] = "<r>\n  <a> x </a>\n  <b>  </b>\n</r>";
  EXPECT_EQ(Tree(bytes), "<r><a> x </a><b/></r>");
  EXPECT_EQ(Tree(bytes, true), "<r>\r\n  <a> x </a>\r\n  <b>  </b>\r\n</r>");
}

TEST_F(XmlReaderTest, ReadsEachEncoding) {
  using Kind = XmlEncoding::Kind;
  // The length is given because the literal is full of zero bytes and would end at the first one
  // otherwise: 8 characters of 2 bytes make 16. The euro sign U+20AC is AC 20 here and 20 AC in
  // the big-endian body.
  const std::string utf16le_body("<\0r\0>\0\xAC\x20<\0/\0r\0>\0", 16);
  const std::string utf16be_body("\0<\0r\0>\x20\xAC\0<\0/\0r\0>", 16);
  // There is no byte-order mark and the declaration names no encoding, so the little-endian order
  // can be told only from the bytes themselves.
  const std::string declared_le = Utf16Le("<?xml version='1.0'?>") + utf16le_body;
  const struct {
    std::string bytes;
    XmlEncoding encoding;
  } cases[] = {
      {"<r>\xE2\x82\xAC</r>", {Kind::kUtf8, 0, false}},
      {"\xEF\xBB\xBF<r>\xE2\x82\xAC</r>", {Kind::kUtf8, 0, true}},
      {"\xFF\xFE" + utf16le_body, {Kind::kUtf16Le, 0, true}},
      {"\xFE\xFF" + utf16be_body, {Kind::kUtf16Be, 0, true}},
      {declared_le, {Kind::kUtf16Le, 0, false}},
      {"<?xml version='1.0' encoding='ISO-8859-15'?><r>\xA4</r>", {Kind::kCodePage, 28605, false}},
      // No declaration: an instruction whose target begins with "xml" names no encoding.
      {"<?xml-x encoding='ISO-8859-15'?><r>\xE2\x82\xAC</r>", {Kind::kUtf8, 0, false}},
  };
  for (const auto& c : cases) {
    const XmlReadResult result = Read(c.bytes);
    // An assertion, since the lines below use the document and have nothing to look at without
    // one.
    ASSERT_TRUE(result.document) << result.error;
    EXPECT_EQ(result.document->encoding, c.encoding);
    // The fake converter reads every code page as Latin-1: 0xA4 is the currency sign there.
    const std::string expected = c.encoding.kind == Kind::kCodePage ? "\xC2\xA4" : "\xE2\x82\xAC";
    EXPECT_EQ(result.document->Root()->Text(), expected);
  }
}

TEST(XmlEncodingTest, NamesOfEncodings) {
  using Kind = XmlEncoding::Kind;
  // Names match in any case. A plain "UTF-16" means little-endian with a byte-order mark; the
  // writer relies on this and puts a big-endian file's order back itself. The ISO-8859 parts map
  // to 28590 plus the part number, so part 2 gives 28592 and part 15, used above, 28605. A prefix
  // without a number, as in "windows-", names nothing.
  const struct {
    const char* name;
    std::optional<XmlEncoding> encoding;
  } cases[] = {
      {"utf-8", XmlEncoding{Kind::kUtf8, 0, false}},
      {"UTF-16", XmlEncoding{Kind::kUtf16Le, 0, true}},
      {"UTF-16BE", XmlEncoding{Kind::kUtf16Be, 0, true}},
      {"Windows-1251", XmlEncoding{Kind::kCodePage, 1251, false}},
      {"ISO-8859-1", XmlEncoding{Kind::kCodePage, 28591, false}},
      {"iso-8859-2", XmlEncoding{Kind::kCodePage, 28592, false}},
      {"us-ascii", XmlEncoding{Kind::kCodePage, 20127, false}},
      {"cp850", XmlEncoding{Kind::kCodePage, 850, false}},
      {"Shift_JIS", XmlEncoding{Kind::kCodePage, 932, false}},
      {"", std::nullopt},
      {"iso-8859-17", std::nullopt},
      {"windows-", std::nullopt},
      {"utf-7", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodingForName(c.name), c.encoding) << c.name;
}

}  // namespace
}  // namespace qex
