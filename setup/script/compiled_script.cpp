#include "setup/context/compiled_script.h"

#include <limits>

#include "setup/context/run_context.h"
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

// Reads the items one after the other, counting them for the error texts.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : lines_(text) {}

  std::string Line() {
    Begin();
    if (lines_.AtEnd()) throw EReadError("Setup script is incomplete: " + Item() + " is missing");
    return lines_.Next();
  }

  std::vector<std::string> List() {
    Begin();
    std::vector<std::string> list;
    for (;;) {
      if (lines_.AtEnd()) {
        throw EReadError("Setup script is incomplete: " + Item() +
                         (list.empty() ? " is missing" : " has no closing \"$\" line"));
      }
      std::string line = lines_.Next();
      if (line == "$") return list;
      list.push_back(std::move(line));
    }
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
  void Begin() { ++item_; }
  std::string Item() const {
    return "item " + std::to_string(item_) + " (" + kItemNames[item_ - 1] + ")";
  }

  LineReader lines_;
  int item_ = 0;
};

// A parameter line that would be "$" is stored as "$WILD_DOLLAR$" or "$DOLLAR$".
void UnescapeDollarLines(std::vector<std::string>& lines) {
  for (const char* escape : {"$WILD_DOLLAR$", "$DOLLAR$"}) {
    for (std::string& line : lines) {
      if (SameTextAscii(line, escape)) line = "$";
    }
  }
}

}  // namespace

CompiledScript ReadCompiledScript(std::string_view text) {
  constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
  constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
  constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
  constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

  ItemReader in(text);
  CompiledScript script;
  script.StatementNames = HashedStringList(in.List());
  script.StatementIds = HashedStringList(in.List());
  std::vector<std::string> parameter_lines = in.List();
  script.StatementFlags = HashedStringList(in.List());
  UnescapeDollarLines(parameter_lines);
  script.ProductCode = in.Line();
  script.ProductTitle = in.Line();
  script.PlugInStatements = HashedStringList(in.List());
  script.Publisher = in.Line();
  script.Contact = in.Line();
  script.HelpLink = in.Line();
  script.UpdateLink = in.Line();
  script.Comments = in.Line();
  script.ProductVersion = in.Line();
  script.WebMediaBlocks = in.List();
  script.MediaFolders = HashedStringList(in.List());
  script.CacheMode = static_cast<int32_t>(in.Number(kInt32Min, kInt32Max));
  script.Components = in.List();
  script.PackageCode = in.Line();
  script.MediaFiles = in.List();
  script.LanguageChooser = in.Line() == "TRUE";
  script.DefaultLanguage = in.Line();
  script.CommandHeaders = HashedStringList(in.List());
  script.CompileConstants = in.List();
  script.CodePage = static_cast<uint32_t>(in.Number(kInt64Min, kInt64Max));
  script.SourceLines = in.List();
  script.NativeWeight = in.Number(kInt64Min, kInt64Max);
  script.NativeHeaders = in.List();
  script.ParameterLists.emplace_back(std::move(parameter_lines));
  return script;
}

void LoadCompiledScript(RunContext& ctx, const std::string& file_name) {
  auto content = ctx.seams.file_system->ReadFile(file_name);
  if (!content) throw EInOutError("Cannot open file \"" + file_name + "\"");
  ctx.Script = ReadCompiledScript(*content);
  ctx.MediaMarker = ctx.Script.ProductCode;
}

}  // namespace qex
