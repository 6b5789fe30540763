/*
 * Copies or moves the files of a folder that match a mask, through a describe, a perform and a
 * weight step registered under one action name. The describe step packs the statement's parameters
 * into a comma text. The other two unpack it with the same reader and find the files with the same
 * search, so all three depend on one field order. Performing goes file by file: a missing target
 * folder is created first, then the file is placed.
 */
#include "setup/native/actions/local_files_actions.h"

#include <optional>

#include "setup/actions/workers/find_all_files.h"
#include "setup/debug_log/debug_log.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/actions/nested_action.h"
#include "setup/native/actions/place_native_file.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/comma_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr int64_t kLocalFilesWeight = 1048576;

struct LocalFilesFields {
  std::string source_folder;
  std::string mask;
  std::string target_folder;
  bool copy = false;
  bool recurse = false;
  std::string new_name;
};

// The fields are source folder, mask, target folder, copy, recurse and new name, in the order
// DescribeLocalFiles writes them. Both folders get their backslash here because names are later
// joined to them without a separator.
LocalFilesFields ReadLocalFilesFields(const ActionFields& fields) {
  LocalFilesFields read;
  read.source_folder = AddBackslash(Field(fields, 0));
  read.mask = Field(fields, 1);
  read.target_folder = AddBackslash(Field(fields, 2));
  read.copy = TextToBool(Field(fields, 3));
  read.recurse = TextToBool(Field(fields, 4));
  // A new name stands for one file only: never with wildcards in the mask or in the name.
  const std::string& new_name = Field(fields, 5);
  // Mask "*.txt" with new name "a.txt" leaves new_name empty, so each file keeps its own name.
  if ((read.mask + new_name).find_first_of("?*") == std::string::npos) read.new_name = new_name;
  return read;
}

std::vector<std::string> ListSources(platform::FileSystem& fs, const LocalFilesFields& fields) {
  return ListFilesAndFolders(
      fs, FindAllFilesParams{fields.source_folder + fields.mask, fields.recurse, false});
}

bool CopyLocalFiles(TNativeThread& thread, const ActionFields& action_fields) {
  RunContext& ctx = thread.ctx();
  const LocalFilesFields fields = ReadLocalFilesFields(action_fields);
  const FileActionScope scope(thread);
  platform::FileSystem& files = *ctx.seams.file_system;
  const std::string subject = fields.source_folder + fields.mask + " -> " + fields.target_folder;
  // Progress is added once for the whole action, and not at all when the thread is Delayed.
  if (!thread.Delayed && !thread.AddProgress(subject, kLocalFilesWeight)) return false;
  PlaceFileOptions options;
  options.move = !fields.copy;
  options.plain_fallback = true;
  options.subject_with_source = true;
  // The list is complete before the first file is placed, so files that arrive in the target
  // during the loop are not picked up.
  for (const std::string& source : ListSources(*ctx.seams.file_system, fields)) {
    // The file's folder below the source folder, kept below the target folder.
    const std::string source_folder = ExtractFilePath(source);
    // With source folder "C:\A\", the file "C:\A\b\c.txt" gives "b\", and target "D:\T\" becomes
    // "D:\T\b\".
    const std::string below = source_folder.starts_with(fields.source_folder)
                                  ? source_folder.substr(fields.source_folder.size())
                                  : std::string();
    const std::string folder = fields.target_folder + below;
    if (!files.Attributes(RemoveBackslash(folder)) && !CreateFolderNested(thread, folder)) {
      return false;
    }
    const std::string name = fields.new_name.empty() ? ExtractFileName(source) : fields.new_name;
    // Only kStop ends the action; after any other result the loop goes on with the next file.
    if (PlaceNativeFile(thread, source, folder + name, options).end == PlaceEnd::kStop) {
      return false;
    }
  }
  ctx.Log.Write("        < " + subject + " >");
  return true;
}

std::string DescribeLocalFiles(RunContext& ctx, int number) {
  const std::string recurse_param = StatementParam(ctx.Script, number, 6);
  const size_t bar = recurse_param.find('|');
  // "x|TRUE" gives "TRUE"; a parameter without a bar means no subfolders.
  const std::string recurse = bar == std::string::npos ? "FALSE" : recurse_param.substr(bar + 1);
  // Parameter 4, the new name, goes last, after parameters 5 and 6.
  return ToCommaText({PathParam(ctx, number, 1), ExpandedParam(ctx, number, 2),
                      PathParam(ctx, number, 3), StatementParam(ctx.Script, number, 5), recurse,
                      PathParam(ctx, number, 4)});
}

// The queue's weight of the action: the bytes of the files it will copy.
int64_t LocalFilesWeight(RunContext& ctx, const std::string& description) {
  const LocalFilesFields fields = ReadLocalFilesFields(FromCommaText(description));
  const Wow64RedirectionOff redirection(ctx);
  int64_t weight = 0;
  for (const std::string& source : ListSources(*ctx.seams.file_system, fields)) {
    const std::optional<uint64_t> size = ctx.seams.file_system->FileSize(source);
    // A file whose size can't be read adds nothing to the weight.
    if (size) weight += static_cast<int64_t>(*size);
  }
  return weight;
}

}  // namespace

void AddLocalFilesActions(NativeActionTable& table) {
  table.actions["Copy/Move Local Files"] = {DescribeLocalFiles, FramedAction(CopyLocalFiles),
                                            LocalFilesWeight};
}

}  // namespace qex
