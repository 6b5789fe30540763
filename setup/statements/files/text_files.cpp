#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/statements/files/text_file_statements.h"
#include "setup/system/file_replacement.h"
#include "setup/system/text_file_lines.h"
#include "setup/system/wow64_redirection.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kTextFileSource[] = "Read from Text File Action";
constexpr char kReadAllPrefix[] = "#READALL\\";
// Attributes a rewritten file keeps.
constexpr uint32_t kKeptAttributes =
    platform::kFileAttributeReadOnly | platform::kFileAttributeHidden |
    platform::kFileAttributeSystem | platform::kFileAttributeArchive;

// The open read file was opened by this path (compared without regard to case).
bool IsOpenReadFile(RunContext& ctx, const std::string& path) {
  if (!ctx.OpenReadFile) return false;
  platform::Locale& locale = *ctx.seams.locale;
  return locale.ChangeCase(ctx.OpenReadFile->path(), true) == locale.ChangeCase(path, true);
}

void StoreFlag(RunContext& ctx, const std::string& flag, bool at_end) {
  if (flag.empty()) return;
  DefineVariable(ctx, flag, kTextFileSource);
  UpdateVariable(ctx, flag, BoolToText(at_end), kTextFileSource);
}

// The open read file for `path`: the one open when it was opened by that path, else the file
// opened anew. nullptr when it cannot be opened.
TextFileReader* ReaderFor(RunContext& ctx, const std::string& path) {
  if (IsOpenReadFile(ctx, path)) return ctx.OpenReadFile.get();
  ctx.OpenReadFile.reset();
  std::unique_ptr<platform::ReadOnlyFile> file = ctx.seams.file_system->OpenForReading(path);
  if (!file) {
    ctx.Log.Write("Read from Text File: \"" + path + "\" cannot be opened");
    return nullptr;
  }
  ctx.OpenReadFile = std::make_unique<TextFileReader>(path, std::move(file));
  return ctx.OpenReadFile.get();
}

// Adds the text as first or last line of the file; the reason when that fails. An existing file
// that cannot be read is left as it was, and the file keeps its attributes.
std::optional<std::string> AddLine(platform::FileSystem& files, const std::string& file,
                                   const std::string& text, bool insert) {
  const std::optional<uint32_t> attributes = files.Attributes(file);
  std::vector<std::string> lines;
  if (attributes) {
    if (*attributes & platform::kFileAttributeDirectory) return "it is a folder";
    std::optional<std::vector<std::string>> read = ReadTextFileLines(files, file);
    if (!read) return "the file cannot be read; it is left as it was";
    lines = std::move(*read);
  }
  lines.insert(insert ? lines.begin() : lines.end(), text);
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  if (!attributes) return ReplaceFileContents(files, file, bytes);
  // A read-only file cannot be replaced: its attributes are set back afterwards.
  files.SetAttributes(file, platform::kFileAttributeNormal);
  std::optional<std::string> failure = ReplaceFileContents(files, file, bytes);
  const uint32_t kept = *attributes & kKeptAttributes;
  files.SetAttributes(file, kept != 0 ? kept : platform::kFileAttributeNormal);
  return failure;
}

}  // namespace

void StatementReadFromTextFile(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  std::string path = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
  const bool read_all = path.starts_with(kReadAllPrefix);
  if (read_all) path.erase(0, sizeof kReadAllPrefix - 1);
  const std::string text_name = run.Param(2);
  const std::string flag_name = run.Param(3);

  Wow64RedirectionOff redirection(ctx);
  TextFileReader* reader = ReaderFor(ctx, path);
  if (!reader) {
    StoreFlag(ctx, flag_name, true);
    return;
  }
  if (!reader->AtEnd()) {
    std::string text = reader->ReadLine();
    while (read_all && !reader->AtEnd()) text += "$NEWLINE$" + reader->ReadLine();
    DefineVariable(ctx, text_name, kTextFileSource);
    UpdateVariable(ctx, text_name, text, kTextFileSource);
  }
  const bool at_end = reader->AtEnd();
  if (at_end) {
    if (reader->failed()) ctx.Log.Write("Read from Text File: \"" + path + "\" cannot be read");
    // The next statement naming the file starts again at its first line.
    ctx.OpenReadFile.reset();
  }
  StoreFlag(ctx, flag_name, at_end);
}

void StatementWriteToTextFile(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string path = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
  // "$NEWLINE$" in the text gives several lines.
  const std::string text = ExpandVariables(ctx.VariableStore, run.Param(2));
  const bool insert = TextToBool(ExpandVariables(ctx.VariableStore, run.Param(3)));
  if (IsOpenReadFile(ctx, path)) ctx.OpenReadFile.reset();

  Wow64RedirectionOff redirection(ctx);
  if (std::optional<std::string> failure = AddLine(*ctx.seams.file_system, path, text, insert)) {
    const std::string message = "Write to Text File \"" + path + "\": " + *failure;
    ctx.Log.Write(message);
    UpdateVariable(ctx, "LASTERROR", message, "Write to Text File Action");
  }
}

}  // namespace qex
