#include "setup/native/actions/shortcut_actions.h"

#include <string>
#include <vector>

#include "platform/shell_links.h"
#include "setup/context/message_table.h"
#include "setup/debug_log/debug_log.h"
#include "setup/native/actions/action_description.h"
#include "setup/native/actions/nested_action.h"
#include "setup/native/native_thread.h"
#include "setup/native/native_undo.h"
#include "setup/text/comma_text.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr int64_t kShortcutWeight = 10240;

std::string DescribeShortcut(RunContext& ctx, int number) {
  return PrefixedDescription(
      ctx, {ExpandPath(ctx, HeadOf(StatementParam(ctx, number, 7))),
            HeadOf(StatementParam(ctx, number, 8)), HeadOf(StatementParam(ctx, number, 9))});
}

// The show command of the show code: normal, maximized, minimized (normal for anything else).
int ShowCommand(const std::string& code) {
  if (code == "1") return 3;
  if (code == "2") return 7;
  return 1;
}

bool FolderExists(RunContext& ctx, const std::string& folder) {
  const std::optional<uint32_t> attributes =
      ctx.seams.file_system->Attributes(RemoveBackslash(folder));
  return attributes && (*attributes & platform::kFileAttributeDirectory);
}

bool CreateShortcut(TNativeThread& thread) {
  RunContext& ctx = thread.ctx();
  std::vector<std::string> fields = FromCommaText(thread.Description);
  fields.resize(9);
  const std::string folder = fields[2];
  const std::string work_folder = fields[5].empty() ? std::string() : AddBackslash(fields[5]);
  const platform::ShortcutLink link{fields[3],
                                    work_folder,
                                    AddBackslash(folder) + fields[0] + ".lnk",
                                    fields[4],
                                    fields[1],
                                    fields[6],
                                    ShowCommand(fields[8]),
                                    StrToIntDef(fields[7], 0)};
  if (!FolderExists(ctx, folder) && !PerformNestedAction(thread, "Create Folder", {folder})) {
    return false;
  }
  if (!thread.AddProgress(link.link_file, kShortcutWeight)) return false;
  // A link that is there already is kept for the undo.
  const bool logged = ctx.seams.file_system->Attributes(link.link_file)
                          ? thread.LogFileReplace(link.link_file)
                          : thread.LogUndo("Create File", link.link_file);
  if (!logged) return false;
  const StepEnd end = RetryStep(thread, [&](std::string& error_text) {
    std::string reason;
    if (ctx.seams.shell_links->CreateShortcutLink(link, reason)) return true;
    error_text = (reason.empty() ? ctx.Messages.Text(Msg::kUnableToCreateShortcut) : reason) +
                 "\r\n\r\n" + link.link_file;
    return false;
  });
  if (end == StepEnd::kStop) return false;
  if (end == StepEnd::kSkipped) {
    thread.DropLastLogEntry();
    return true;
  }
  WriteDebugLog(ctx, "        < " + link.link_file + " >");
  return true;
}

}  // namespace

void AddShortcutActions(NativeActionTable& table) {
  table.actions["Create Shortcut"] = {DescribeShortcut, CreateShortcut, nullptr};
}

}  // namespace qex
