/*
 * Checks the form stream from three sides: the writer against the reader, the reader against
 * damaged bytes, and the text compiler against expected values and error lines. Small helpers
 * build component trees by hand; the tests turn them into bytes, read these back and compare.
 * Round trips compare the bytes of a second write as well as fields, which also catches
 * differences in parts that no field check names. The failure tests look at the reported position
 * and at a fragment of the message, so rewording messages in the reader or compiler can break
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/dialogs/forms/form_reader.h"
#include "setup/dialogs/forms/form_text.h"
#include "setup/dialogs/forms/form_writer.h"

namespace qex {
namespace {

// The offset is 0 because nothing was read from a file. The comparisons below leave offsets out,
// since those of the read side differ.
FormProperty Prop(std::string name, FormValue value) {
  return FormProperty{std::move(name), std::move(value), 0};
}

FormComponent Component(std::string class_name, std::string name) {
  FormComponent component;
  component.class_name = std::move(class_name);
  component.name = std::move(name);
  return component;
}

// Sets the tag by hand, since the library has no constructor for wide strings.
FormValue WideValue(std::u16string units) {
  FormValue v = EmptyValue(TValueType::vaWString);
  v.wide = std::move(units);
  return v;
}

// Pairs any tag with raw bytes, for the kinds that StringValue would not choose, such as vaBinary
// and vaUTF8String.
FormValue Typed(TValueType type, std::string text) {
  FormValue v = EmptyValue(type);
  v.text = std::move(text);
  return v;
}

// Compares what the reader gives back with what was written, field by field for the tag.
void ExpectSameValue(const FormValue& read, const FormValue& written, const std::string& where) {
  SCOPED_TRACE(where);
  // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
  // property.
  ASSERT_EQ(read.type, written.type);
  EXPECT_EQ(read.integer, written.integer);
  // Compared exactly, without a tolerance, so test values must be representable in their stored
  // type. 0.25 suits vaSingle; 0.1 would come back changed.
  EXPECT_EQ(read.real, written.real);
  EXPECT_EQ(read.text, written.text);
  EXPECT_EQ(read.wide, written.wide);
  EXPECT_EQ(read.set, written.set);
  // The sizes must match before the loop, which indexes both vectors by the length of one. The
  // same holds for the items and their properties below.
  ASSERT_EQ(read.list.size(), written.list.size());
  for (size_t i = 0; i < read.list.size(); ++i)
    ExpectSameValue(read.list[i], written.list[i], where);
  ASSERT_EQ(read.items.size(), written.items.size());
  for (size_t i = 0; i < read.items.size(); ++i) {
    EXPECT_EQ(read.items[i].order, written.items[i].order);
    ASSERT_EQ(read.items[i].properties.size(), written.items[i].properties.size());
    for (size_t j = 0; j < read.items[i].properties.size(); ++j) {
      EXPECT_EQ(read.items[i].properties[j].name, written.items[i].properties[j].name);
      ExpectSameValue(read.items[i].properties[j].value, written.items[i].properties[j].value,
                      where);
    }
  }
}

// Covers the tags a property may carry, with values at the edges: the lowest 8-bit and 16-bit
// integers and the highest 32-bit one. -9007199254740993 is -(2^53 + 1), which a double cannot
// hold, so a detour through floating point would show.
TEST(FormStreamTest, EveryValueKindSurvivesWriterAndReader) {
  FormValue list = EmptyValue(TValueType::vaList);
  list.list = {StringValue("first"), IntegerValue(7), EmptyValue(TValueType::vaNil)};
  FormValue set = EmptyValue(TValueType::vaSet);
  set.set = {"akLeft", "akTop"};
  FormValue collection = EmptyValue(TValueType::vaCollection);
  // Three shapes of item: without an order, with order 3, and without any properties. The last is
  // just a start tag followed at once by its terminator.
  collection.items = {{std::nullopt, {Prop("Caption", StringValue("one"))}},
                      {3, {Prop("Width", IntegerValue(300)), Prop("Visible", BooleanValue(false))}},
                      {std::nullopt, {}}};
  const std::vector<FormProperty> properties = {
      Prop("List", list),
      Prop("Int8", TypedInteger(TValueType::vaInt8, -128)),
      Prop("Int16", TypedInteger(TValueType::vaInt16, -32768)),
      Prop("Int32", TypedInteger(TValueType::vaInt32, 2147483647)),
      Prop("Int64", TypedInteger(TValueType::vaInt64, -9007199254740993)),
      Prop("Extended", RealValue(TValueType::vaExtended, -1234.5625)),
      Prop("ExtendedTiny", RealValue(TValueType::vaExtended, 1e-300)),
      Prop("String", StringValue("caf\xE9 'x'")),
      Prop("Ident", IdentValue("alClient")),
      Prop("False", BooleanValue(false)),
      Prop("True", BooleanValue(true)),
      Prop("Picture.Data", Typed(TValueType::vaBinary, std::string("\x07TBitmap\0\xFF", 10))),
      Prop("Set", set),
      Prop("EmptySet", EmptyValue(TValueType::vaSet)),
      Prop("LString", StringValue(std::string(300, 'L'))),
      Prop("Nil", EmptyValue(TValueType::vaNil)),
      Prop("Columns", collection),
      Prop("Single", RealValue(TValueType::vaSingle, 0.25)),
      Prop("Currency", TypedInteger(TValueType::vaCurrency, 123456789)),
      Prop("Date", RealValue(TValueType::vaDate, 45000.75)),
      Prop("WString", WideValue(u"\u20ACuro")),
      Prop("UTF8String", Typed(TValueType::vaUTF8String, "\xE2\x82\xAC")),
  };
  FormComponent grandchild = Component("TRzCheckBox", "CheckBox1");
  grandchild.properties = {Prop("Checked", BooleanValue(true))};
  FormComponent child = Component("TPanel", "Panel1");
  // Both flags together give the byte 0xF3. Position 300 does not fit 8 bits, so the integer after
  // the flags is a 16-bit one.
  child.filer_flags = ffInherited | ffChildPos;
  child.child_pos = 300;
  child.children = {grandchild};
  // An empty component name is valid, unlike an empty class name.
  FormComponent unnamed = Component("TBevel", "");
  unnamed.filer_flags = ffInline;
  FormComponent root = Component("TWelcome", "Welcome");
  root.properties = properties;
  root.children = {child, unnamed};

  const std::string file = WriteFormResource(root);
  const FormComponent read = ReadFormResource(file);

  EXPECT_EQ(read.class_name, "TWelcome");
  EXPECT_EQ(read.name, "Welcome");
  ASSERT_EQ(read.properties.size(), properties.size());
  for (size_t i = 0; i < properties.size(); ++i) {
    EXPECT_EQ(read.properties[i].name, properties[i].name);
    ExpectSameValue(read.properties[i].value, properties[i].value, properties[i].name);
  }
  ASSERT_EQ(read.children.size(), 2u);
  EXPECT_EQ(read.children[0].filer_flags, ffInherited | ffChildPos);
  EXPECT_EQ(read.children[0].child_pos, 300);
  EXPECT_EQ(read.children[0].name, "Panel1");
  ASSERT_EQ(read.children[0].children.size(), 1u);
  EXPECT_EQ(read.children[0].children[0].class_name, "TRzCheckBox");
  EXPECT_EQ(read.children[0].children[0].properties[0].value.type, TValueType::vaTrue);
  EXPECT_EQ(read.children[1].filer_flags, ffInline);
  EXPECT_EQ(read.children[1].name, "");
  // Offsets name places in the file: the root's class name follows the header and "TPF0".
  EXPECT_EQ(file.substr(read.offset + 1, 8), "TWelcome");
  EXPECT_EQ(file.substr(read.properties[1].offset + 1, 4), "Int8");
  // Writing the tree just read must give the same bytes, which also covers fields not compared
  // above.
  EXPECT_EQ(WriteFormResource(read), file);
}

// Pins the exact bytes, since a round trip alone would pass if writer and reader shared the same
// mistake. The explicit lengths keep embedded zeros in the strings, and "Form1" is a separate
// literal because \x05F would be read as one hex escape.
TEST(FormStreamTest, BytesOfASmallDialog) {
  FormComponent root = Component("TForm1", "Form1");
  root.properties = {Prop("Tag", IntegerValue(5)), Prop("Left", IntegerValue(300)),
                     Prop("Scale", RealValue(TValueType::vaExtended, 1.5))};
  const std::string stream =
      std::string(
          "TPF0\x06TForm1\x05"
          "Form1",
          17) +
      std::string("\x03Tag\x02\x05", 6) + std::string("\x04Left\x03\x2C\x01", 8) +
      std::string("\x05Scale\x05\0\0\0\0\0\0\0\xC0\xFF\x3F", 17) + std::string("\0\0", 2);
  EXPECT_EQ(WriteFormStream(root), stream);
  // Without a name argument the resource is named after the class in upper case. The stream has 50
  // bytes, so the size fits the first of its four bytes and the other three are zero.
  const std::string header = std::string("\xFF\x0A\x00TFORM1\x00\x30\x10", 12) +
                             std::string(1, static_cast<char>(stream.size())) +
                             std::string(3, '\0');
  EXPECT_EQ(WriteFormResource(root), header + stream);
}

TEST(FormStreamTest, MalformedFilesNameTheOffsetAndWhatWasExpected) {
  // A valid file, then each case breaks one thing in a copy of it.
  FormValue collection = EmptyValue(TValueType::vaCollection);
  collection.items = {{std::nullopt, {Prop("W", IntegerValue(1))}}};
  FormComponent child = Component("TButton", "B");
  child.filer_flags = ffChildPos;
  child.child_pos = 1;
  FormComponent root = Component("TForm", "F");
  root.properties = {Prop("P1", TypedInteger(TValueType::vaInt16, 300)),
                     Prop("S", StringValue(std::string(300, 's'))), Prop("C", collection)};
  root.children = {child};
  const std::string valid = WriteFormResource(root, "X");
  ASSERT_NO_THROW(ReadFormResource(valid));
  const size_t data_at = 11;  // $FF 0A 00 'X' 00 30 10 and the 4-byte size
  // The match starts at the name's length byte; 3 skips that byte and the two letters and lands on
  // the tag.
  const size_t p1_tag = valid.find("\x02P1") + 3;
  // Here 3 skips the length byte, the letter and tag 0x0C (vaLString), so this is the first byte
  // of the 32-bit length.
  const size_t s_length = valid.find("\x01S\x0C") + 3;
  // Lands just after the collection tag, on the 0x01 that opens the first item, because that item
  // has no order value. The literal is split so that the C is not taken as part of the hex escape.
  const size_t item_start = valid.find(
                                "\x01"
                                "C\x0E") +
                            3;
  // 0xF2 is the child's flags byte with ffChildPos; the tag of its position comes next.
  const size_t child_pos_tag = valid.find('\xF2') + 1;

  // Overwrites as many bytes as it is given, so the file keeps its length and the offsets computed
  // above stay valid.
  const auto with = [&](size_t at, std::string bytes) {
    std::string file = valid;
    file.replace(at, bytes.size(), bytes);
    return file;
  };
  struct Case {
    std::string file;
    size_t offset;
    std::string expected;
  };
  // The expected offset is where the faulty item starts, not where reading stopped. A file cut to
  // 7 bytes ends before the size, and the report names 5, where the flags begin. FF FF FF 7F is
  // the largest positive length, and four FF bytes read as -1, so both ends of the length check
  // are covered.
  const Case cases[] = {
      {with(0, "X"), 0, "resource header"},
      {std::string("\xFF\x0A\x00NAME", 7), 3, "zero byte"},
      {valid.substr(0, 7), 5, "flags and data size"},
      {valid.substr(0, valid.size() - 1), 7, "data size within the file"},
      {with(data_at, "TPFX"), data_at, "signature \"TPF0\""},
      {with(p1_tag, "\x63"), p1_tag, "value tag (1 to 20), found 0x63"},
      {with(s_length, "\xFF\xFF\xFF\x7F"), s_length, "length of a long string, found 2147483647"},
      {with(s_length, "\xFF\xFF\xFF\xFF"), s_length, "length of a long string, found -1"},
      {with(item_start, "\x09"), item_start, "start of a collection item (tag 0x01), found 0x09"},
      {with(child_pos_tag, "\x07"), child_pos_tag, "integer value for the child position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    try {
      ReadFormResource(c.file);
      ADD_FAILURE() << "accepted";
    } catch (const EFormStreamError& error) {
      EXPECT_EQ(error.offset(), c.offset) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
      // The colon ends the number, so an expected 1 does not match a reported 11.
      EXPECT_NE(std::string(error.what()).find("offset " + std::to_string(c.offset) + ":"),
                std::string::npos);
    }
  }

  // A stream that ends early says what it still expected.
  const std::string stream = valid.substr(data_at);
  const size_t p1_in_stream = p1_tag - data_at;
  struct Cut {
    size_t length;
    std::string expected;
  };
  // The second cut keeps only the length byte of "P1". The third keeps the tag and one of its two
  // value bytes. The last drops just the final zero, which ends the root's children.
  const Cut cuts[] = {
      {2, "signature"},
      {p1_in_stream - 2, "a property name, found the end"},
      {p1_in_stream + 2, "a 16-bit integer, found the end"},
      {stream.size() - 1, "child component or the end of the children, found the end"},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.expected);
    try {
      ReadFormStream(stream.substr(0, cut.length), data_at);
      ADD_FAILURE() << "accepted";
    } catch (const EFormStreamError& error) {
      EXPECT_NE(std::string(error.what()).find(cut.expected), std::string::npos) << error.what();
    }
  }

  FormComponent unnamed_class = Component("", "N");
  // The writer has to accept the empty class name here: an EWriteError from it would fail this
  // check, which wants the reader's exception.
  EXPECT_THROW(ReadFormStream(WriteFormStream(unnamed_class)), EFormStreamError);
}

TEST(FormStreamTest, NestingBeyondTheLimitIsRefused) {
  // Lists inside lists, deeper than the reader follows.
  std::string stream = std::string("TPF0\x01T\x01N\x01P", 10);
  // Pushes 102 list tags. The first value is at depth 0, so the last is at 101, the first depth
  // beyond the limit.
  for (int i = 0; i <= kMaxFormNesting + 1; ++i) stream.push_back('\x01');
  // 104 zeros would close the lists, the properties and the children; 105 are given. The stream is
  // thus complete, and only its depth can be the reason for the refusal.
  stream.append(static_cast<size_t>(kMaxFormNesting) + 5, '\0');
  EXPECT_THROW(ReadFormStream(stream), EFormStreamError);
}

// One case for each kind of limit: a name longer than a length byte can state, a value one above
// the 8-bit range, and a tag that only marks an end.
TEST(FormStreamTest, WriterRefusesWhatTheFormatCannotHold) {
  EXPECT_THROW(WriteFormStream(Component(std::string(256, 'T'), "")), EWriteError);
  FormComponent bad_int = Component("T", "");
  bad_int.properties = {Prop("P", TypedInteger(TValueType::vaInt8, 128))};
  EXPECT_THROW(WriteFormStream(bad_int), EWriteError);
  FormComponent null_value = Component("T", "");
  null_value.properties = {Prop("P", EmptyValue(TValueType::vaNull))};
  EXPECT_THROW(WriteFormStream(null_value), EWriteError);
}

TEST(FormTextTest, ValuesGetTheirTags) {
  struct Case {
    std::string text;
    TValueType type;
    int64_t integer;
    double real;
    std::string bytes;
  };
  // Decimal integers take the narrowest tag, so -129 needs 16 bits. $FF is 255 and needs 16 bits
  // too, while $FFFFFFFF is taken as the 32-bit pattern of -1 and fits 8. The suffixes s, c and d
  // choose single, currency and date; 1.5c is stored as 15000. Words such as true and nil get tags
  // of their own, whatever their case, and other words become identifiers.
  const Case cases[] = {
      {"12", TValueType::vaInt8, 12, 0, ""},
      {"-129", TValueType::vaInt16, -129, 0, ""},
      {"40000", TValueType::vaInt32, 40000, 0, ""},
      {"5000000000", TValueType::vaInt64, 5000000000, 0, ""},
      {"$FF", TValueType::vaInt16, 255, 0, ""},
      {"$FFFFFFFF", TValueType::vaInt8, -1, 0, ""},
      {"1.5", TValueType::vaExtended, 0, 1.5, ""},
      {"2E3", TValueType::vaExtended, 0, 2000, ""},
      {"0.25s", TValueType::vaSingle, 0, 0.25, ""},
      {"1.5c", TValueType::vaCurrency, 15000, 0, ""},
      {"45000.5d", TValueType::vaDate, 0, 45000.5, ""},
      {"'it''s'#9'x' + 'y'", TValueType::vaString, 0, 0,
       "it's\tx"
       "y"},
      {"#233", TValueType::vaString, 0, 0, "\xE9"},
      {"alClient", TValueType::vaIdent, 0, 0, "alClient"},
      {"Form1.Button1", TValueType::vaIdent, 0, 0, "Form1.Button1"},
      {"true", TValueType::vaTrue, 0, 0, ""},
      {"False", TValueType::vaFalse, 0, 0, ""},
      {"nil", TValueType::vaNil, 0, 0, ""},
      {"{0A1b 2C}", TValueType::vaBinary, 0, 0, "\x0A\x1B\x2C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Wraps the value in the smallest valid form, so the only property is the one under test.
    const FormComponent root = CompileFormText("object F: TForm\n  P = " + c.text + "\nend\n");
    ASSERT_EQ(root.properties.size(), 1u);
    const FormValue& value = root.properties[0].value;
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(value.integer, c.integer);
    EXPECT_EQ(value.real, c.real);
    EXPECT_EQ(value.text, c.bytes);
  }
}

TEST(FormTextTest, StructuredValuesAndComponents) {
  // The raw string is interrupted to insert 300 letters, enough to go past the short string limit.
  const FormComponent root = CompileFormText(R"(object Welcome: TPoolTemplate
  Caption = 'A long' +
    ' caption'
  Anchors = [akLeft, akTop]
  Empty = []
  Items.Strings = (
    'one'
    'two')
  Wide = 'x'#8364
  Long = ')" + std::string(300, 'a') + R"('
  Columns = <
    item
      Width = 10
    end
    item [4]
    end>
  object Panel1: TPanel [2]
    inherited CheckBox1: TRzCheckBox
    end
  end
  inline TBevel
  end
end)");
  EXPECT_EQ(root.name, "Welcome");
  EXPECT_EQ(root.class_name, "TPoolTemplate");
  ASSERT_EQ(root.properties.size(), 7u);
  EXPECT_EQ(root.properties[0].value.text, "A long caption");
  EXPECT_EQ(root.properties[1].value.set, (std::vector<std::string>{"akLeft", "akTop"}));
  EXPECT_TRUE(root.properties[2].value.set.empty());
  ASSERT_EQ(root.properties[3].value.list.size(), 2u);
  EXPECT_EQ(root.properties[3].value.list[1].text, "two");
  EXPECT_EQ(root.properties[4].value.type, TValueType::vaWString);
  // 8364 is 0x20AC, which does not fit one byte, so the whole string becomes wide, including its
  // plain x.
  EXPECT_EQ(root.properties[4].value.wide, u"x\u20AC");
  EXPECT_EQ(root.properties[5].value.type, TValueType::vaLString);
  const auto& items = root.properties[6].value.items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FALSE(items[0].order.has_value());
  EXPECT_EQ(items[0].properties[0].name, "Width");
  EXPECT_EQ(items[1].order, 4);
  ASSERT_EQ(root.children.size(), 2u);
  // The [2] after the class sets ffChildPos; the word `object` adds no flag itself, whereas
  // `inherited` and `inline` set theirs.
  EXPECT_EQ(root.children[0].filer_flags, ffChildPos);
  EXPECT_EQ(root.children[0].child_pos, 2);
  EXPECT_EQ(root.children[0].children[0].filer_flags, ffInherited);
  EXPECT_EQ(root.children[1].filer_flags, ffInline);
  // A single identifier after the keyword is the class, and the component then has no name.
  EXPECT_EQ(root.children[1].class_name, "TBevel");
  // The compiled form writes and reads back unchanged.
  const std::string file = WriteFormResource(root);
  EXPECT_EQ(WriteFormResource(ReadFormResource(file)), file);
}

TEST(FormTextTest, ErrorsNameTheLine) {
  struct Case {
    std::string text;
    int line;
    std::string message;
  };
  const Case cases[] = {
      {"thing F: TForm\nend", 1, "`object`"},
      {"object F: TForm\n  P 1\nend", 2, "'='"},
      {"object F: TForm\n  P = 'open\nend", 2, "closing quote"},
      {"object F: TForm\n\n  P = {ABC}\nend", 3, "even number"},
      {"object F: TForm\n  P = [a b]\nend", 2, "',' or ']'"},
      {"object F: TForm\n  P = 99999999999999999999\nend", 2, "out of range"},
      {"object F: TForm\n  object C: TButton\n  end\n  P = 1\nend", 4, "child component"},
      {"object F: TForm\nend\nend", 3, "end of the text"},
      {"object F: TForm\n  P = <item>\nend", 2, "property name or `end`"},
      {"object F: TForm\n  P = 12abc\nend", 2, "end of the number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      CompileFormText(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const EFormTextError& error) {
      EXPECT_EQ(error.line(), c.line) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace qex
