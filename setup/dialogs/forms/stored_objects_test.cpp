/*
 * Checks the decoding of tree, picture and bitmap properties against bytes built by hand. The
 * helpers Int32 and Node produce the stored layout independently of the code under test, so a
 * mistake shared by reader and writer would still show. Malformed input is judged by the offset
 * and part of the message, not just by the fact that it throws.
 */
#include "setup/dialogs/forms/stored_objects.h"

#include <gtest/gtest.h>

#include "setup/dialogs/forms/dialog_form.h"
#include "setup/dialogs/forms/form_writer.h"

namespace qex {
namespace {

std::string Int32(int32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
  return out;
}

// One node record as a tree view writes it.
std::string Node(const std::string& text, int32_t children, int32_t image = -1) {
  // The record size leaves out its own four bytes: 24 for the numbers, one for the length and then
  // the text, so "Help" gives 29.
  return Int32(static_cast<int32_t>(25 + text.size())) + Int32(image) + Int32(-1) + Int32(-1) +
         Int32(-1) + Int32(0) + Int32(children) + static_cast<char>(text.size()) + text;
}

TEST(StoredObjectsTest, TreeItemsOfADialog) {
  // Depth first: $PRODUCT$ holds Program and Help, Help holds Manual, and Extras is the second
  // top-level node.
  const std::string data = Int32(2) + Node("$PRODUCT$", 2, 3) + Node("Program", 0) +
                           Node("Help", 1) + Node("Manual", 0) + Node("Extras", 0);
  // The tree view keeps the bytes; the view decodes them.
  FormComponent tree;
  tree.class_name = "TTreeView";
  tree.name = "TreeView1";
  FormValue bytes = EmptyValue(TValueType::vaBinary);
  bytes.text = data;
  tree.properties = {FormProperty{"Items.Data", bytes, 0}};
  FormComponent root;
  root.class_name = "TForm";
  root.children = {tree};
  // Writing and rereading the form shows that the property's bytes, zeros included, survive the
  // form resource.
  const auto form = TDialogForm::FromStream(ReadFormResource(WriteFormResource(root)));
  const std::optional<FormValue> stored =
      form->FindComponent("TreeView1")->PropertyValue("Items.Data");
  ASSERT_TRUE(stored.has_value());

  const std::vector<TreeNodeItem> nodes = ReadTreeNodes(stored->text);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].Text, "$PRODUCT$");
  EXPECT_EQ(nodes[0].ImageIndex, 3);
  EXPECT_EQ(nodes[0].SelectedIndex, -1);
  ASSERT_EQ(nodes[0].Children.size(), 2u);
  EXPECT_EQ(nodes[0].Children[1].Text, "Help");
  ASSERT_EQ(nodes[0].Children[1].Children.size(), 1u);
  EXPECT_EQ(nodes[0].Children[1].Children[0].Text, "Manual");
  EXPECT_EQ(nodes[1].Text, "Extras");
  EXPECT_EQ(WriteTreeNodes(nodes), data);
  EXPECT_TRUE(ReadTreeNodes(Int32(0)).empty());
}

TEST(StoredObjectsTest, MalformedTreeItemsNameTheOffset) {
  const std::string good = Int32(1) + Node("A", 0);
  struct Case {
    std::string data;
    size_t offset;
    std::string expected;
  };
  // Offsets count from the start of the property: the node count is at 0, the first record size at
  // 4, its child count at 28 and its text length at 32. The 30 zero bytes after size 24 let the
  // node count pass its own check, so that the record size is what fails. The cut 40-character
  // node states 65 bytes but has only 46 left.
  const Case cases[] = {
      {"", 0, "node count, found the end"},
      {Int32(-1), 0, "node count, found -1"},
      {Int32(1000), 0, "node count, found 1000"},
      {Int32(1) + Int32(24) + std::string(30, '\0'), 4, "node record size from 25"},
      {Int32(1) + Node("AB", 0).replace(28, 1, "\x05"), 32, "text of 2 bytes"},
      {Int32(1) + Node("A", 1), 28, "child count that fits"},
      {good + "x", good.size(), "end of the tree items"},
      {Int32(1) + Node(std::string(40, 't'), 0).substr(0, 50), 4, "node record size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    try {
      ReadTreeNodes(c.data);
      ADD_FAILURE() << "accepted";
    } catch (const EFormStreamError& error) {
      EXPECT_EQ(error.offset(), c.offset) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
  // Nesting is bounded: each node holds the next.
  std::string deep = Int32(1);
  // 200 levels go past the limit of 100, while each child count still fits the data, so the depth
  // check is what stops the reading.
  for (int i = 0; i < 200; ++i) deep += Node("n", 1);
  deep += Node("n", 0);
  EXPECT_THROW(ReadTreeNodes(deep), EFormStreamError);
}

TEST(StoredObjectsTest, Pictures) {
  const std::string bitmap = "BM\x10\x00\x00\x00 pixels";
  const StoredPicture picture =
      ReadPictureData("\x07TBitmap" + Int32(static_cast<int32_t>(bitmap.size())) + bitmap);
  EXPECT_EQ(picture.GraphicClass, "TBitmap");
  EXPECT_EQ(ReadBitmapData(picture.GraphicData), bitmap);
  EXPECT_EQ(ReadPictureData("\x09TPngImage\x89PNG").GraphicData, "\x89PNG");
  EXPECT_THROW(ReadPictureData(""), EFormStreamError);
  // A zero length byte, which is an empty class name; the literal "\0" alone would make an empty
  // string and test the missing byte instead.
  EXPECT_THROW(ReadPictureData(std::string(1, '\0')), EFormStreamError);
  EXPECT_THROW(ReadPictureData("\x09TBit"), EFormStreamError);
  EXPECT_THROW(ReadBitmapData(Int32(100) + "short"), EFormStreamError);
  EXPECT_THROW(ReadBitmapData(Int32(-1)), EFormStreamError);
}

}  // namespace
}  // namespace qex
