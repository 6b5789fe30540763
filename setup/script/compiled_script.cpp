#include "setup/context/compiled_script.h"

#include <array>
#include <iterator>
#include <limits>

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

// The size of each list item, read up to where the lines end; the items themselves are checked
// by the reading that follows.
template <typename Lines>
ListSizes MeasureItems(Lines& lines) {
  ListSizes sizes;
  for (size_t item = 0; item < std::size(kItemKinds); ++item) {
    if (kItemKinds[item] != ItemKind::kList) {
      if (lines.AtEnd()) break;
      lines.NextView();
      continue;
    }
    for (;;) {
      if (lines.AtEnd()) return sizes;
      const std::string_view line = lines.NextView();
      if (line == "$") break;
      ++sizes[item].lines;
      sizes[item].bytes += line.size();
    }
  }
  return sizes;
}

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
  HashedStringList HashedList(bool unescape = false) {
    HashedStringList list;
    ReadList(
        [&list, unescape](std::string_view line) {
          if (unescape &&
              (SameTextAscii(line, "$WILD_DOLLAR$") || SameTextAscii(line, "$DOLLAR$"))) {
            line = "$";
          }
          list.Add(line);
        },
        [&list](size_t lines, size_t bytes) { list.Reserve(lines, bytes); });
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
      if (line == "$") return;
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
  script.ParameterLists.push_back(in.HashedList(true));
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
  script.SourceLines = in.HashedList();
  script.NativeWeight = in.Number(kInt64Min, kInt64Max);
  script.NativeHeaders = in.List();
  return script;
}

}  // namespace

CompiledScript ReadCompiledScript(std::string_view text) {
  LineReader measured(text);
  const ListSizes sizes = MeasureItems(measured);
  LineReader lines(text);
  return ReadItems(lines, sizes);
}

// The file is read twice, a block at a time: once to size the lists, once to fill them. A long
// script then takes the memory of its lists and no more.
void LoadCompiledScript(RunContext& ctx, const std::string& file_name) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  ListSizes sizes;
  {
    FileLines measured(fs, file_name);
    sizes = MeasureItems(measured);
  }
  FileLines lines(fs, file_name);
  ctx.Script = ReadItems(lines, sizes);
}

}  // namespace qex
