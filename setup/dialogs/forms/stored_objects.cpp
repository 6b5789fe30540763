/*
 * Turns the binary properties of tree views, pictures and bitmaps into plain structs and strings,
 * and writes tree nodes back to bytes. Each read function puts a ByteReader over its input and
 * takes fields strictly in order, since the reader's position is the only shared state. Any size,
 * count or length that does not fit the remaining bytes raises EFormStreamError with an offset, so
 * a partial result is not returned.
 */
#include "setup/dialogs/forms/stored_objects.h"

#include <cstdint>

namespace qex {

namespace {

constexpr size_t kNodeRecordFixed = 6 * 4;  // four indexes, data and child count
constexpr int kMaxTreeDepth = 100;

class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : data_(data) {}

  size_t pos() const { return pos_; }
  size_t left() const { return data_.size() - pos_; }

  int32_t Int32(const char* what) {
    Need(4, what);
    uint32_t value = 0;
    // Low byte first: the loop runs from the fourth byte down to the first, so 01 02 00 00 gives
    // 0x201, or 513.
    for (size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(data_[pos_ + i]);
    pos_ += 4;
    return static_cast<int32_t>(value);
  }

  std::string Bytes(size_t count, const char* what) {
    Need(count, what);
    std::string bytes(data_.substr(pos_, count));
    pos_ += count;
    return bytes;
  }

  [[noreturn]] void Fail(size_t at, const std::string& message) const {
    throw EFormStreamError(at, message);
  }

 private:
  void Need(size_t count, const char* what) const {
    // Comparing with left() avoids a sum that could overflow for a huge count. Since pos_ moves
    // only after this check, it never passes the end.
    if (left() < count) Fail(pos_, std::string("expected ") + what + ", found the end");
  }

  // Not owned: the bytes must outlive the reader.
  std::string_view data_;
  size_t pos_ = 0;
};

// A count that cannot exceed what is left when every item takes at least `item_size` bytes.
int32_t ReadCount(ByteReader& in, size_t item_size, const char* what) {
  // Taken before the read, so that an error points at the count and not behind it.
  const size_t at = in.pos();
  const int32_t count = in.Int32(what);
  // The product is made in 64 bits and cannot wrap. A negative count is refused before the cast.
  if (count < 0 || static_cast<uint64_t>(count) * item_size > in.left()) {
    in.Fail(at, std::string("expected ") + what + ", found " + std::to_string(count));
  }
  return count;
}

TreeNodeItem ReadNode(ByteReader& in, int depth) {
  if (depth > kMaxTreeDepth) {
    in.Fail(in.pos(), "expected at most " + std::to_string(kMaxTreeDepth) + " nested nodes");
  }
  const size_t at = in.pos();
  const int32_t size = in.Int32("a node record size");
  // The smallest record is 24 fixed bytes and a length byte, 25 in all.
  if (size < static_cast<int32_t>(kNodeRecordFixed + 1) || static_cast<size_t>(size) > in.left()) {
    in.Fail(at,
            "expected a node record size from 25 to what is left, found " + std::to_string(size));
  }
  const size_t record_end = in.pos() + static_cast<size_t>(size);
  TreeNodeItem node;
  node.ImageIndex = in.Int32("an image index");
  node.SelectedIndex = in.Int32("a selected index");
  node.StateIndex = in.Int32("a state index");
  node.OverlayIndex = in.Int32("an overlay index");
  node.Data = in.Int32("node data");
  const size_t count_at = in.pos();
  const int32_t children = in.Int32("a child count");
  const size_t length = static_cast<uint8_t>(in.Bytes(1, "the text length")[0]);
  // The text must end exactly where the record does. With size 27, two bytes remain after the
  // length byte, so only length 2 passes; the error offset is that of the length byte.
  if (in.pos() + length != record_end) {
    in.Fail(count_at + 4, "expected a text of " + std::to_string(record_end - in.pos()) +
                              " bytes as the record size says, found length " +
                              std::to_string(length));
  }
  node.Text = in.Bytes(length, "the node text");
  // Each child takes at least 29 bytes: its size field and the smallest record. Checked after the
  // text, when left() no longer counts this record.
  if (children < 0 || static_cast<uint64_t>(children) * (kNodeRecordFixed + 5) > in.left()) {
    in.Fail(count_at,
            "expected a child count that fits the data, found " + std::to_string(children));
  }
  for (int32_t i = 0; i < children; ++i) node.Children.push_back(ReadNode(in, depth + 1));
  return node;
}

void AppendInt32(std::string& out, int32_t value) {
  for (size_t i = 0; i < 4; ++i) {
    out.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
  }
}

void WriteNode(std::string& out, const TreeNodeItem& node) {
  // The length is stored in one byte, so text beyond 255 bytes is not written.
  const size_t length = std::min<size_t>(node.Text.size(), 255);
  AppendInt32(out, static_cast<int32_t>(kNodeRecordFixed + 1 + length));
  for (int32_t value : {node.ImageIndex, node.SelectedIndex, node.StateIndex, node.OverlayIndex,
                        node.Data, static_cast<int32_t>(node.Children.size())}) {
    AppendInt32(out, value);
  }
  out.push_back(static_cast<char>(length));
  out.append(node.Text, 0, length);
  for (const TreeNodeItem& child : node.Children) WriteNode(out, child);
}

}  // namespace

std::vector<TreeNodeItem> ReadTreeNodes(std::string_view data) {
  ByteReader in(data);
  const int32_t count = ReadCount(in, kNodeRecordFixed + 5, "a node count");
  std::vector<TreeNodeItem> nodes;
  for (int32_t i = 0; i < count; ++i) nodes.push_back(ReadNode(in, 0));
  // Leftover bytes mean that counts and data disagree.
  if (in.left() != 0) in.Fail(in.pos(), "expected the end of the tree items");
  return nodes;
}

std::string WriteTreeNodes(const std::vector<TreeNodeItem>& nodes) {
  std::string out;
  AppendInt32(out, static_cast<int32_t>(nodes.size()));
  for (const TreeNodeItem& node : nodes) WriteNode(out, node);
  return out;
}

StoredPicture ReadPictureData(std::string_view data) {
  ByteReader in(data);
  StoredPicture picture;
  // The cast keeps lengths above 127 from turning negative where char is signed.
  const size_t length = static_cast<uint8_t>(in.Bytes(1, "a graphic class name")[0]);
  picture.GraphicClass = in.Bytes(length, "a graphic class name");
  if (picture.GraphicClass.empty()) in.Fail(0, "expected a graphic class name, found none");
  picture.GraphicData = in.Bytes(in.left(), "graphic data");
  return picture;
}

std::string ReadBitmapData(std::string_view data) {
  ByteReader in(data);
  const size_t size = static_cast<size_t>(ReadCount(in, 1, "a bitmap size"));
  // Bytes after the stated size are ignored, unlike in ReadTreeNodes.
  return in.Bytes(size, "the bitmap");
}

}  // namespace qex
