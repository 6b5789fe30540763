/*
 * Creates a folder with its parents, or deletes the files that match a mask, and enters both
 * actions in the table. The first function of a table entry packs the statement's parameters into
 * comma text, and the worker reads the fields back by position, so the two must change together.
 * Creation logs an undo entry before it touches the disk; deletion logs none.
 */
#include "setup/native/actions/folder_actions.h"

#include <iterator>

#include "setup/debug_log/debug_log.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/native_undo.h"
#include "setup/native/native_weights.h"
#include "setup/text/comma_text.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

bool CreateFolder(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  const FileActionScope scope(thread);
  const std::string& folder = Field(fields, 0);
  if (!thread.AddProgress(folder, kNativeCreateFolderWeight)) return false;
  // The entry comes before the change, so a run that breaks off in between can still be undone. If
  // logging is skipped, the folder is not made either, but the action returns true and the run
  // goes on.
  StepEnd end =
      LogUndoStep(thread, folder, [&] { return thread.LogUndo("Create Folder", folder); });
  if (end == StepEnd::kStop) return false;
  if (end == StepEnd::kSkipped) return true;
  platform::FileSystem& files = *ctx.seams.file_system;
  end = RetryCodedStep(thread, folder, [&](uint32_t& code) {
    code = files.CreateFolderTreeCode(RemoveBackslash(folder));
    // A folder that is there counts as made.
    return code == 0 || files.Attributes(RemoveBackslash(folder)).has_value();
  });
  return EndLoggedStep(thread, end, true, "        < " + folder + " >");
}

// Only the progress call can end this with false; a file that stays behind is noted in the debug
// log and the loop continues.
bool DeleteFiles(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  const FileActionScope scope(thread);
  const std::string pattern = AddBackslash(Field(fields, 0)) + Field(fields, 1);
  if (!thread.AddProgress(pattern, kNativeDeleteFilesWeight)) return false;
  platform::FileSystem& files = *ctx.seams.file_system;
  const std::vector<platform::FoundEntry> found = files.Find(pattern);
  for (auto entry = found.rbegin(); entry != found.rend(); ++entry) {
    if (entry->attributes & platform::kFileAttributeDirectory) continue;
    const std::string path = AddBackslash(Field(fields, 0)) + entry->name;
    // Windows refuses to delete a read-only file, so the attributes are reset first.
    files.SetAttributes(path, platform::kFileAttributeNormal);
    if (files.RemoveFile(path)) {
      WriteDebugLog(ctx, "          < " + path + " >");
    } else {
      WriteDebugLog(ctx, "          < " + path + " could not be deleted >");
    }
  }
  WriteDebugLog(ctx, "        < " + pattern + " >");
  return true;
}

}  // namespace

void AddFolderActions(NativeActionTable& table) {
  table.actions["Create Folder"] = {
      [](RunContext& ctx, int number) { return ToCommaText({PathParam(ctx, number, 1)}); },
      FramedAction(CreateFolder), nullptr};
  table.actions["Delete Files"] = {
      [](RunContext& ctx, int number) {
        return ToCommaText({PathParam(ctx, number, 1), ExpandedParam(ctx, number, 2)});
      },
      FramedAction(DeleteFiles), nullptr};
}

}  // namespace qex
