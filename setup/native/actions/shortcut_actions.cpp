/*
 * Builds a shell link from the statement's fields and saves it through the platform's shell seam.
 * The description function expands the fields and the framed action receives them as a list. Work
 * then goes in a fixed order: make the folder, add progress, log the undo, save the link. The undo
 * is logged before the link is touched, so an existing link can still be kept.
 */
#include "setup/native/actions/shortcut_actions.h"

#include <optional>
#include <string>

#include "platform/shell_links.h"
#include "setup/context/message_table.h"
#include "setup/debug_log/debug_log.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/actions/nested_action.h"
#include "setup/native/native_undo.h"
#include "setup/native/native_weights.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Only the icon file, icon index and show code come from parameters 7 to 9, where just the part
// before the "|" counts. The other six fields come from the statement's description prefix.
std::string DescribeShortcut(RunContext& ctx, int number) {
  return PrefixedDescription(ctx.Native,
                             {ExpandPath(ctx, HeadOf(StatementParam(ctx.Script, number, 7))),
                              HeadOf(StatementParam(ctx.Script, number, 8)),
                              HeadOf(StatementParam(ctx.Script, number, 9))});
}

// The show command of the show code: normal, maximized, minimized (normal for anything else).
int ShowCommand(const std::string& code) {
  if (code == "1") return 3;
  if (code == "2") return 7;
  return 1;
}

// A plain file of that name does not count as a folder, and neither does a path without
// attributes.
bool FolderExists(platform::FileSystem& fs, const std::string& folder) {
  const std::optional<uint32_t> attributes = fs.Attributes(RemoveBackslash(folder));
  return attributes && (*attributes & platform::kFileAttributeDirectory);
}

// Fields: name, description, folder, target, arguments, working folder, icon file, icon index,
// show code. The link counts as made only when the shell saved it.
bool CreateShortcut(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  const FileActionScope scope(thread);
  const std::string& folder = Field(fields, 2);
  const std::string& work_folder = Field(fields, 5);
  // Folder "C:\\Menu" and name "App" give "C:\\Menu\\App.lnk". An empty working folder stays empty
  // instead of becoming a lone backslash, and an icon index that is not a number becomes 0.
  const platform::ShortcutLink link{Field(fields, 3),
                                    work_folder.empty() ? work_folder : AddBackslash(work_folder),
                                    AddBackslash(folder) + Field(fields, 0) + ".lnk",
                                    Field(fields, 4),
                                    Field(fields, 1),
                                    Field(fields, 6),
                                    ShowCommand(Field(fields, 8)),
                                    StrToIntDef(Field(fields, 7), 0)};
  if (!FolderExists(*ctx.seams.file_system, folder) && !CreateFolderNested(thread, folder))
    return false;
  if (!thread.AddProgress(link.link_file, kNativeShortcutWeight)) return false;
  // A link that is there already is kept for the undo.
  StepEnd end = LogUndoStep(thread, link.link_file, [&] {
    return ctx.seams.file_system->Attributes(link.link_file)
               ? thread.LogFileReplace(link.link_file)
               : thread.LogUndo("Create File", link.link_file);
  });
  // Without a logged undo the link is not written. A skipped step still returns true, so the
  // action counts as run to its end, and only kStop returns false.
  if (end != StepEnd::kDone) return end != StepEnd::kStop;
  end = RetryStep(thread, [&](std::string& error_text) {
    std::string reason;
    if (ctx.seams.shell_links->CreateShortcutLink(link, reason)) return true;
    // The shell's own reason is preferred, and the general message is used only when it gives
    // none.
    error_text = (reason.empty() ? ctx.Messages.Text(Msg::kUnableToCreateShortcut) : reason) +
                 "\r\n\r\n" + link.link_file;
    return false;
  });
  return EndLoggedStep(thread, end, true, "        < " + link.link_file + " >");
}

}  // namespace

void AddShortcutActions(NativeActionTable& table) {
  table.actions["Create Shortcut"] = {DescribeShortcut, FramedAction(CreateShortcut), nullptr};
}

}  // namespace qex
