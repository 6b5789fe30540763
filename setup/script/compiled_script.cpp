#include "setup/context/compiled_script.h"

#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

#include "setup/context/run_context.h"
#include "setup/context/text_file_reader.h"
#include "setup/script/script_reader.h"
#include "setup/text/exceptions.h"
#include "setup/text/line_reader.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"

namespace qex {
namespace {

constexpr const char* kItemNames[] = {
    "statement names",
    "statement identifiers",
    "parameter block",
    "statement flags",
    "product code",
    "product title",
    "plug-in statements",
    "publisher",
    "contact",
    "help link",
    "update link",
    "comments",
    "product version",
    "web media blocks",
    "media folders",
    "cache mode",
    "components",
    "package code",
    "media files",
    "language chooser",
    "default language",
    "command headers",
    "compile constants",
    "code page",
    "source lines",
    "native weight",
    "native file groups",
};

// What each item is, in file order.
enum class ItemKind { kLine, kList, kNumber };
constexpr ItemKind kItemKinds[] = {
    ItemKind::kList,   ItemKind::kList, ItemKind::kList, ItemKind::kList,   ItemKind::kLine,
    ItemKind::kLine,   ItemKind::kList, ItemKind::kLine, ItemKind::kLine,   ItemKind::kLine,
    ItemKind::kLine,   ItemKind::kLine, ItemKind::kLine, ItemKind::kList,   ItemKind::kList,
    ItemKind::kNumber, ItemKind::kList, ItemKind::kLine, ItemKind::kList,   ItemKind::kLine,
    ItemKind::kLine,   ItemKind::kList, ItemKind::kList, ItemKind::kNumber, ItemKind::kList,
    ItemKind::kNumber, ItemKind::kList,
};
static_assert(std::size(kItemKinds) == std::size(kItemNames));

// The lines and bytes of each list item, so that its list takes its memory at once.
struct ListSize {
  size_t lines = 0;
  size_t bytes = 0;
};
using ListSizes = std::array<ListSize, std::size(kItemKinds)>;

// The script file is read in blocks of this size.
constexpr size_t kScriptBlockBytes = 64 * 1024;

// A parameter line that would be "$" is stored as "$WILD_DOLLAR$" or "$DOLLAR$" (any case).
bool IsDollarEscape(std::string_view line) {
  constexpr std::string_view kWildDollar = "$WILD_DOLLAR$";
  constexpr std::string_view kDollar = "$DOLLAR$";
  return (line.size() == kWildDollar.size() && SameTextAscii(line, kWildDollar)) ||
         (line.size() == kDollar.size() && SameTextAscii(line, kDollar));
}

// The line that ends a list: exactly "$".
bool IsListEnd(std::string_view line) { return line.size() == 1 && line[0] == '$'; }

// A text file read line by line; a failed read raises EInOutError.
class FileLines {
 public:
  FileLines(platform::FileSystem& fs, const std::string& path)
      : reader_(path, fs.OpenForReading(path)) {
    if (!reader_.opened()) throw EInOutError("Cannot open file \"" + path + "\"");
  }
  FileLines(const FileLines&) = delete;
  FileLines& operator=(const FileLines&) = delete;

  bool AtEnd() {
    const bool at_end = reader_.AtEnd();
    if (reader_.failed()) throw EInOutError("Cannot read file \"" + reader_.path() + "\"");
    return at_end;
  }
  std::string_view NextView() { return reader_.ReadLineView(); }

 private:
  TextFileReader reader_;
};

// The size of each list item, measured block by block without taking the lines out, up to where
// the lines end: lines end as for the reading (CR LF, LF or CR; a last line without an end
// counts); the items themselves are checked by the reading that follows.
class ItemMeasure {
 public:
  void Feed(std::string_view block) {
    size_t pos = 0;
    // The LF of a CR LF whose CR ended the block before.
    if (after_cr_ && !block.empty() && block[0] == '\n') pos = 1;
    after_cr_ = false;
    while (pos < block.size()) {
      const size_t end = FindLineEnd(block, pos);
      if (length_ == 0 && end > pos) first_ = block[pos];
      length_ += end - pos;
      if (end == block.size()) return;
      EndLine();
      pos = end + 1;
      if (block[end] == '\r') {
        if (pos == block.size()) {
          after_cr_ = true;
        } else if (block[pos] == '\n') {
          ++pos;
        }
      }
    }
  }

  // The sizes, once every block was fed.
  ListSizes Finish() {
    if (length_ > 0) EndLine();
    return sizes_;
  }

 private:
  void EndLine() {
    if (item_ < std::size(kItemKinds)) {
      if (kItemKinds[item_] != ItemKind::kList) {
        ++item_;
      } else if (length_ == 1 && first_ == '$') {
        ++item_;
      } else {
        ++sizes_[item_].lines;
        sizes_[item_].bytes += length_;
      }
    }
    length_ = 0;
  }

  ListSizes sizes_;
  size_t item_ = 0;
  // The line read so far: its length and first byte.
  size_t length_ = 0;
  char first_ = 0;
  bool after_cr_ = false;
};

// Reads the items one after the other, counting them for the error texts.
template <typename Lines>
class ItemReader {
 public:
  ItemReader(Lines& lines, const ListSizes& sizes) : lines_(lines), sizes_(sizes) {}

  std::string Line() {
    Begin();
    if (lines_.AtEnd()) throw EReadError("Setup script is incomplete: " + Item() + " is missing");
    return std::string(lines_.NextView());
  }

  std::vector<std::string> List() {
    std::vector<std::string> list;
    ReadList([&list](std::string_view line) { list.emplace_back(line); },
             [&list](size_t lines, size_t) { list.reserve(lines); });
    return list;
  }

  // `unescape`: a line that would be "$" is stored as "$WILD_DOLLAR$" or "$DOLLAR$".
  // `indexed_length`, when not 0: the lines of that length are indexed as they are read, with
  // room for `indexed_lines` of them.
  HashedStringList HashedList(bool unescape = false, size_t indexed_length = 0,
                              size_t indexed_lines = 0) {
    HashedStringList list;
    if (indexed_length != 0) list.IndexLength(indexed_length, indexed_lines);
    ReadList(
        [&list, unescape](std::string_view line) {
          if (unescape && IsDollarEscape(line)) line = "$";
          list.Add(line);
        },
        [&list](size_t lines, size_t bytes) { list.Reserve(lines, bytes); });
    return list;
  }

  PrefixCodedLines PrefixCodedList() {
    PrefixCodedLines list;
    ReadList([&list](std::string_view line) { list.Add(line); },
             [&list](size_t lines, size_t) { list.Reserve(lines); });
    return list;
  }

  // A decimal number with an optional sign, after leading blanks; the rest of the line after the
  // number's first blank is skipped.
  int64_t Number(int64_t min, int64_t max) {
    const std::string line = Line();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) start = line.size();
    size_t end = start;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > ' ') ++end;
    const std::optional<int64_t> value =
        ParseDecimal(std::string_view(line.data() + start, end - start));
    if (!value || *value < min || *value > max) {
      throw EReadError("Setup script " + Item() + " is not a valid number: \"" + line + "\"");
    }
    return *value;
  }

 private:
  template <typename AddLine, typename Reserve>
  void ReadList(AddLine add, Reserve reserve) {
    Begin();
    const ListSize& size = sizes_[item_ - 1];
    reserve(size.lines, size.bytes);
    for (bool empty = true;; empty = false) {
      if (lines_.AtEnd()) {
        throw EReadError("Setup script is incomplete: " + Item() +
                         (empty ? " is missing" : " has no closing \"$\" line"));
      }
      const std::string_view line = lines_.NextView();
      if (IsListEnd(line)) return;
      add(line);
    }
  }

  void Begin() { ++item_; }
  std::string Item() const {
    return "item " + std::to_string(item_) + " (" + kItemNames[item_ - 1] + ")";
  }

  Lines& lines_;
  const ListSizes& sizes_;
  int item_ = 0;
};

template <typename Lines>
CompiledScript ReadItems(Lines& lines, const ListSizes& sizes) {
  constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
  constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
  constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
  constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

  ItemReader<Lines> in(lines, sizes);
  CompiledScript script;
  script.StatementNames = in.HashedList();
  script.StatementIds = in.HashedList();
  // The parameters are looked up by the statements' GUIDs: the lines of a GUID's length are
  // indexed as they are read.
  const HashedStringList& ids = script.StatementIds;
  script.ParameterLists.push_back(
      in.HashedList(true, ids.Empty() ? 0 : ids.Get(0).size(), static_cast<size_t>(ids.Count())));
  script.StatementFlags = in.HashedList();
  script.ProductCode = in.Line();
  script.ProductTitle = in.Line();
  script.PlugInStatements = in.HashedList();
  script.Publisher = in.Line();
  script.Contact = in.Line();
  script.HelpLink = in.Line();
  script.UpdateLink = in.Line();
  script.Comments = in.Line();
  script.ProductVersion = in.Line();
  script.WebMediaBlocks = in.List();
  script.MediaFolders = in.HashedList();
  script.CacheMode = static_cast<int32_t>(in.Number(kInt32Min, kInt32Max));
  script.Components = in.List();
  script.PackageCode = in.Line();
  script.MediaFiles = in.List();
  script.LanguageChooser = in.Line() == "TRUE";
  script.DefaultLanguage = in.Line();
  script.CommandHeaders = in.HashedList();
  script.CompileConstants = in.List();
  script.CodePage = static_cast<uint32_t>(in.Number(kInt64Min, kInt64Max));
  script.SourceLines = in.PrefixCodedList();
  script.NativeWeight = in.Number(kInt64Min, kInt64Max);
  script.NativeHeaders = in.List();
  return script;
}

}  // namespace

CompiledScript ReadCompiledScript(std::string_view text) {
  ItemMeasure measure;
  measure.Feed(text);
  const ListSizes sizes = measure.Finish();
  LineReader lines(text);
  return ReadItems(lines, sizes);
}

// The file is read twice, a block at a time: once to size the lists, once to fill them. A long
// script then takes the memory of its lists and no more.
void LoadCompiledScript(RunContext& ctx, const std::string& file_name) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  ItemMeasure measure;
  {
    const std::unique_ptr<platform::ReadOnlyFile> file = fs.OpenForReading(file_name);
    if (!file) throw EInOutError("Cannot open file \"" + file_name + "\"");
    for (;;) {
      const std::optional<std::string> block = file->Read(kScriptBlockBytes);
      if (!block) throw EInOutError("Cannot read file \"" + file_name + "\"");
      if (block->empty()) break;
      measure.Feed(*block);
    }
  }
  const ListSizes sizes = measure.Finish();
  FileLines lines(fs, file_name);
  ctx.Script = ReadItems(lines, sizes);
  ctx.MediaMarker = ctx.Script.ProductCode;
}

}  // namespace qex
