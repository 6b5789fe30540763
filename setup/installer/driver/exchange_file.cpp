/*
 * Writes the name and value triples that custom actions read during a transaction, and ties the
 * file's life to an object. The text is built first and handed to PropertyExchangeFile, whose
 * constructor either leaves a newly created file or throws; its destructor deletes the file.
 */
#include "setup/installer/driver/exchange_file.h"

#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/system/file_checks.h"
#include "setup/text/comma_text.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

void AddTriple(std::string& text, const std::string& name, const std::string& value) {
  text += name + "\r\n" + value + "\r\n$ex\r\n";
}

// A path on a drive or a share that names no file and no folder.
bool IsMissingPath(platform::FileSystem& fs, const std::string& value) {
  // Values such as TRUE or relative\gone have no drive part and are left alone.
  if (ExtractFileDrive(value).empty()) return false;
  return !FileExistsAnsi(fs, value) && !DirectoryExistsAnsi(fs, value);
}

}  // namespace

std::string PropertyExchangeText(RunContext& ctx, PackageEditCalls& edits,
                                 const ExchangeFileInputs& inputs) {
  std::string text;
  AddTriple(text, "SourceDir", inputs.IsPatch ? inputs.PatchSourceFolder : inputs.DataFolder);
  if (inputs.IsPatch) {
    AddTriple(text, "SRCDIREX", inputs.PatchSourceFolder);
  } else {
    AddTriple(text, "MEDIAPACKAGEPATH", inputs.MediaPath);
  }
  const std::vector<std::string> properties = FromCommaText(inputs.PropertiesText);
  // The list alternates names and values; a last name without a value is dropped.
  for (size_t i = 0; i + 1 < properties.size(); i += 2) {
    std::string value = ExpandPath(ctx, properties[i + 1]);
    // The check needs the expanded value: $TARGETDIR$\bin shows its drive only after expansion.
    if (inputs.Removal && !inputs.IsPatch && IsMissingPath(*ctx.seams.file_system, value))
      value = inputs.DataFolder;
    AddTriple(text, properties[i], value);
  }
  const std::vector<std::string> variables = FromCommaText(inputs.VariablesText);
  for (size_t i = 0; i + 1 < variables.size(); i += 2) {
    if (edits.IsMsiPropertyName(variables[i])) continue;
    AddTriple(text, variables[i], ExpandPath(ctx, variables[i + 1]));
  }
  return text;
}

std::string PropertyExchangePath(const std::string& temp_folder, const std::string& product_code) {
  return AddBackslash(temp_folder) + product_code;
}

PropertyExchangeFile::PropertyExchangeFile(RunContext& ctx, std::string path,
                                           const std::string& text)
    : ctx_(ctx), path_(std::move(path)) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  // Creating fails when the path already exists, so old content is not reused.
  if (fs.WriteNewFile(path_, text)) return;
  // A file an earlier run could not delete: it is never written through, only replaced.
  if (fs.Attributes(path_)) {
    ctx.Log.Write("Installer: removing the stale property exchange file " + path_);
    fs.RemoveFile(path_);
    // There is one retry only; if it fails too, the exception below ends the attempt.
    if (fs.WriteNewFile(path_, text)) return;
  }
  throw Exception("The property exchange file " + path_ + " cannot be created");
}

PropertyExchangeFile::~PropertyExchangeFile() {
  // A failed deletion is only logged, because an exception leaving a destructor would end the
  // process.
  if (!ctx_.seams.file_system->RemoveFile(path_)) {
    ctx_.Log.Write("Installer: the property exchange file " + path_ + " cannot be deleted");
  }
}

}  // namespace qex
