/*
 * Turns a CompiledScript into one text by adding its items to a single buffer in a fixed order. A
 * single value takes one line, while a list runs up to a closing "$" line. Nothing in the text
 * names an item, so its position alone tells a reader which one it is. Text that the format cannot
 * hold raises an exception, and the partial result is dropped with the writer.
 */
#include "tools/packer/script_writer.h"

#include <stdexcept>

namespace qex::packer {
namespace {

class ScriptWriter {
 public:
  void Line(const std::string& line) {
    // A stray CR or LF would split the line and shift the items after it.
    if (line.find_first_of("\r\n") != std::string::npos) {
      throw std::invalid_argument("line break inside the line \"" + line + "\"");
    }
    out_ += line;
    out_ += "\r\n";
  }

  void List(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line == "$") throw std::invalid_argument("a list line \"$\" cannot be written");
      Line(line);
    }
    Line("$");
  }

  void List(const HashedStringList& lines) { List(lines.Lines()); }
  void List(const PrefixCodedLines& lines) { List(lines.Lines()); }

  void ParameterBlock(const std::vector<HashedStringList>& lists) {
    // The bounds between the lists are not written: {a, b} and {c} become a, b, c and one "$".
    for (const HashedStringList& list : lists) {
      for (int i = 0; i < list.Count(); ++i) {
        const std::string_view line = list.Get(i);
        Line(line == "$" ? "$DOLLAR$" : std::string(line));
      }
    }
    Line("$");
  }

  // Moves the text out, so it has to be the last call on a writer.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace

std::string WriteCompiledScript(const CompiledScript& script) {
  ScriptWriter out;
  // The order of these calls is the format and must stay in step with ReadCompiledScript.
  out.List(script.StatementNames);
  out.List(script.StatementIds);
  out.ParameterBlock(script.ParameterLists);
  out.List(script.StatementFlags);
  out.Line(script.ProductCode);
  out.Line(script.ProductTitle);
  out.List(script.PlugInStatements);
  out.Line(script.Publisher);
  out.Line(script.Contact);
  out.Line(script.HelpLink);
  out.Line(script.UpdateLink);
  out.Line(script.Comments);
  out.Line(script.ProductVersion);
  out.List(script.WebMediaBlocks);
  out.List(script.MediaFolders);
  out.Line(std::to_string(script.CacheMode));
  out.List(script.Components);
  out.Line(script.PackageCode);
  out.List(script.MediaFiles);
  out.Line(script.LanguageChooser ? "TRUE" : "FALSE");
  out.Line(script.DefaultLanguage);
  out.List(script.CommandHeaders);
  out.List(script.CompileConstants);
  out.Line(std::to_string(script.CodePage));
  out.List(script.SourceLines);
  out.Line(std::to_string(script.NativeWeight));
  out.List(script.NativeHeaders);
  return out.Take();
}

}  // namespace qex::packer
