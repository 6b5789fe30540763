/*
 * Pins or unpins one shortcut by running the shell's own verbs, found by their captions, and by
 * copying the file into the application-shortcuts folder. PinWithShell drops the targets that the
 * Windows version lacks, makes or removes the copy, and lets a ShortcutPinning object run the
 * verbs. A PinTargets value carries the state between these steps: a target is cleared once its
 * verb was found, and what is still set goes on to the alternative shortcut. PinShortcut is the
 * way in and turns exceptions into log lines.
 */
#include "setup/integration/pinning/pin_shortcut.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/integration/pinning/pin_verbs.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_utilities.h"
#include "setup/system/registry_readers.h"
#include "setup/system/system_information.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

constexpr char kShellFoldersKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char kQuickLaunchPath[] = "Microsoft\\Internet Explorer\\Quick Launch\\";
// Where the shell keeps the shortcuts it pinned, inside the Quick Launch folder.
constexpr char kPinnedToTaskbar[] = "User Pinned\\TaskBar\\";
constexpr char kPinnedToStartMenu[] = "User Pinned\\StartMenu\\";

void LogPinning(DebugLog& log, const std::string& line) { log.Write("Pinning: " + line); }

std::string StepName(bool pin, bool taskbar) {
  return std::string(pin ? "pin to " : "unpin from ") +
         (taskbar ? "the taskbar" : "the Start menu");
}

// The minor number counts only when the major ones are equal: 10.0 passes a test for 6.1, while
// 4.10 fails one for 5.1.
bool WindowsAtLeast(platform::SystemInfo& info, int major, int minor) {
  const platform::OsVersion version = info.Version();
  return version.major > major || (version.major == major && version.minor >= minor);
}

// A name that stays inside the folder it is joined to: no folder, no drive, no "." or "..".
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // The cast keeps bytes from 0x80 up, negative where char is signed, from being taken for
    // control characters, so names with non-ASCII letters pass.
    if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

// The name of the shell's pinned copy of a shortcut; empty when the shortcut's name would lead
// out of the pinned folders.
std::string PinnedCopyName(const std::string& shortcut) {
  const std::string name = ExtractFileNameNoExt(shortcut);
  return IsPlainFileName(name) ? name + ".lnk" : std::string();
}

// The application-shortcuts folder keeps a copy of the shortcut in a subfolder named after it.
void ApplyAppShortcutCopy(RunContext& ctx, const std::string& shortcut, bool pin) {
  const std::string folder = sys_info::GetAppShortcutsFolder(ctx.seams, ctx.Views.RegistryViewFlag);
  if (folder.empty()) return;
  const std::string name = ExtractFileNameNoExt(shortcut);
  const std::string file_name = ExtractFileName(shortcut);
  if (!IsPlainFileName(name) || !IsPlainFileName(file_name)) {
    LogPinning(ctx.Log,
               shortcut + ": no application-shortcuts copy for a name that is no file name");
    return;
  }
  platform::FileSystem& files = *ctx.seams.file_system;
  // No separator is added here, so the folder has to come with its trailing backslash.
  const std::string subfolder = folder + name;
  const std::string copy = subfolder + "\\" + file_name;
  if (pin) {
    if (!ForceDirectoriesAnsi(*ctx.seams.file_system, subfolder) ||
        !files.CopyFileReplacing(shortcut, copy)) {
      LogPinning(ctx.Log, shortcut + " cannot be copied to " + copy);
    }
    return;
  }
  // A copy that is already gone is no failure; only one that is there and stays is logged. The
  // file goes first because the subfolder has to be empty before it can be removed.
  if (FileExistsAnsi(files, copy) && !files.RemoveFile(copy)) {
    LogPinning(ctx.Log, "the application-shortcuts copy " + copy + " cannot be deleted");
  }
  files.RemoveFolder(subfolder);
}

// Renames the shell's pinned copies of `from` after `to`, in the pinned folders of the targets.
void MovePinnedCopies(RunContext& ctx, const std::string& from, const std::string& to, bool taskbar,
                      bool start_menu) {
  const std::string quick_launch =
      GetQuickLaunchFolder(*ctx.seams.registry, ctx.Views.RegistryViewFlag);
  if (quick_launch.empty()) return;
  const std::string from_name = PinnedCopyName(from);
  const std::string to_name = PinnedCopyName(to);
  // Both names are checked before the first move, so a bad one leaves the copies in both folders
  // as they are.
  if (from_name.empty() || to_name.empty()) {
    LogPinning(ctx.Log, "the pinned copies of " + from + " are not renamed after " + to +
                            ": one of the names is no file name");
    return;
  }
  platform::FileSystem& files = *ctx.seams.file_system;
  // std::pair decays the two arrays, whose lengths differ, to const char*, which gives the list a
  // single element type. A target not asked for, or one without a pinned copy, is passed over
  // without a log line.
  for (const auto& [wanted, folder] :
       {std::pair{taskbar, kPinnedToTaskbar}, std::pair{start_menu, kPinnedToStartMenu}}) {
    const std::string source = quick_launch + folder + from_name;
    if (!wanted || !FileExistsAnsi(files, source)) continue;
    const std::string target = quick_launch + folder + to_name;
    if (!files.MoveFileReplacing(source, target)) {
      LogPinning(ctx.Log, "the pinned copy " + source + " cannot be renamed to " + target);
    }
  }
}

// Works through the verbs of one shortcut in one direction, pin or unpin. It keeps references to
// the caller's context, path and progress callback, so it must not outlive them; PinWithShell uses
// it as a temporary within one statement.
class ShortcutPinning {
 public:
  ShortcutPinning(RunContext& ctx, const std::string& shortcut, bool pin,
                  const PinProgress& progress)
      : ctx_(ctx), shortcut_(shortcut), pin_(pin), progress_(progress) {}

  // Runs the verbs the shell shows for the shortcut; the targets still to do afterwards.
  PinTargets RunShellVerbs(PinTargets open) {
    std::unique_ptr<platform::ShellItemVerbs> item = ctx_.seams.shell_pins->ItemVerbs(
        RemoveBackslash(ExtractFilePath(shortcut_)), ExtractFileName(shortcut_));
    // No item and an item without verbs are treated alike: the targets come back unchanged, which
    // lets PinWithShell try the alternative.
    const int count = item ? item->Count() : 0;
    if (count == 0) {
      LogPinning(ctx_.Log,
                 "the shell shows no verbs for " + shortcut_ + " (" + OpenSteps(open) + ")");
      LogShellFault(item.get());
      return open;
    }
    // Stops as soon as neither target is open, so later verbs are neither named nor reported. The
    // loop counts from 1 for the progress reports, while the item's verbs count from 0.
    for (int i = 1; i <= count && (open.start_menu || open.taskbar); ++i) {
      const std::optional<std::string> name = item->Name(i - 1);
      if (!name)
        LogPinning(ctx_.Log,
                   "the shell does not name verb " + std::to_string(i) + " of " + shortcut_);
      // A verb without a name is still reported, as empty text, but MatchesPinVerb never matches
      // empty text.
      const std::string verb = name.value_or("");
      if (progress_) progress_(verb, i, 0, count);
      if (open.start_menu && Matches(verb, false)) {
        Invoke(*item, i - 1, verb, false);
        // Cleared even when Invoke failed: the verb was there, so the alternative is not tried for
        // this target.
        open.start_menu = false;
      }
      if (open.taskbar && Matches(verb, true)) {
        Invoke(*item, i - 1, verb, true);
        open.taskbar = false;
      }
    }
    if (open.start_menu)
      LogPinning(ctx_.Log,
                 "the shell offers no verb to " + StepName(pin_, false) + " for " + shortcut_);
    if (open.taskbar)
      LogPinning(ctx_.Log,
                 "the shell offers no verb to " + StepName(pin_, true) + " for " + shortcut_);
    LogShellFault(item.get());
    return open;
  }

 private:
  // A fault inside the shell's own code ended its answers; the setup goes on without them.
  void LogShellFault(const platform::ShellItemVerbs* item) {
    if (item == nullptr) return;
    const std::string fault = item->ShellFault();
    if (!fault.empty()) LogPinning(ctx_.Log, "the shell faulted over " + shortcut_ + ": " + fault);
  }

  std::string OpenSteps(const PinTargets& open) const {
    if (open.taskbar && open.start_menu) return StepName(pin_, true) + ", " + StepName(pin_, false);
    // PinWithShell calls RunShellVerbs with at least one of the two open, so if the taskbar is
    // not, the Start menu is.
    return StepName(pin_, open.taskbar);
  }

  bool Matches(const std::string& verb, bool taskbar) {
    std::optional<std::vector<std::string>>& texts = taskbar ? taskbar_verbs_ : start_menu_verbs_;
    // An empty list counts as read too, so the language resources are searched at most once per
    // target for this object.
    if (!texts) texts = GetPinVerbs(ctx_.seams, pin_, taskbar);
    return MatchesPinVerb(*ctx_.seams.locale, verb, *texts);
  }

  void Invoke(platform::ShellItemVerbs& item, int index, const std::string& verb, bool taskbar) {
    if (!item.Invoke(index)) {
      LogPinning(ctx_.Log, "the shell could not run \"" + verb + "\" (" + StepName(pin_, taskbar) +
                               ") for " + shortcut_);
    }
  }

  RunContext& ctx_;
  const std::string& shortcut_;
  bool pin_;
  const PinProgress& progress_;
  // The verb texts, read from the language resources when first needed.
  std::optional<std::vector<std::string>> taskbar_verbs_;
  std::optional<std::vector<std::string>> start_menu_verbs_;
};

void PinWithShell(RunContext& ctx, const std::string& shortcut, const std::string& alternative,
                  PinTargets targets, bool pin, const PinProgress& progress) {
  platform::FileSystem& files = *ctx.seams.file_system;
  // One of the two files is enough to go on: a missing shortcut can still be served by its
  // alternative.
  if (!FileExistsAnsi(files, shortcut) &&
      (alternative.empty() || !FileExistsAnsi(files, alternative))) {
    return;
  }
  PinTargets open = targets;
  open.start_menu = targets.start_menu && WindowsAtLeast(*ctx.seams.system_info, 5, 1);
  open.taskbar = targets.taskbar && WindowsAtLeast(*ctx.seams.system_info, 6, 1);
  if (targets.app_shortcuts && WindowsAtLeast(*ctx.seams.system_info, 6, 2))
    ApplyAppShortcutCopy(ctx, shortcut, pin);
  // The copy belongs to the shortcut itself; clearing the flag keeps the alternative from getting
  // one as well.
  open.app_shortcuts = false;
  if (!open.start_menu && !open.taskbar) return;
  open = ShortcutPinning(ctx, shortcut, pin, progress).RunShellVerbs(open);
  if ((!open.start_menu && !open.taskbar) || alternative.empty() ||
      !FileExistsAnsi(files, alternative)) {
    return;
  }
  LogPinning(ctx.Log, "trying the alternative shortcut " + alternative + " for " + shortcut);
  // The shell's copy has to bear the alternative's name while the alternative is unpinned, and
  // gets the shortcut's name once the alternative was pinned. Hence the rename comes first in one
  // direction and last in the other.
  if (!pin) MovePinnedCopies(ctx, shortcut, alternative, open.taskbar, open.start_menu);
  // The empty alternative ends the recursion after this one level. The call gets a copy of `open`,
  // so the rename below still sees the targets the first attempt left.
  PinWithShell(ctx, alternative, "", open, pin, progress);
  if (pin) MovePinnedCopies(ctx, alternative, shortcut, open.taskbar, open.start_menu);
}

}  // namespace

std::string GetQuickLaunchFolder(platform::Registry& registry, uint32_t view_flag) {
  uint32_t error = 0;
  std::string app_data;
  // A missing value and an empty one both give an empty result; without the second test an empty
  // value would become a path that starts with a backslash.
  if (!RegReadString(registry, view_flag, platform::RootKey::kCurrentUser, kShellFoldersKey,
                     "AppData", error, app_data) ||
      app_data.empty()) {
    return std::string();
  }
  return app_data + "\\" + kQuickLaunchPath;
}

void PinShortcut(RunContext& ctx, const std::string& shortcut, const std::string& alternative,
                 PinTargets targets, bool pin, const PinProgress& progress) {
  // An exception ends the work on this shortcut alone, so a caller going through a list gets to
  // its next entry.
  try {
    PinWithShell(ctx, shortcut, alternative, targets, pin, progress);
  } catch (const std::exception& error) {
    LogPinning(ctx.Log, shortcut + ": " + error.what());
  }
}

}  // namespace qex
