/*
 * Turns two lists of text entries into pin and unpin calls, with one PinShortcut call for each
 * entry that has something left to do. SplitPinEntry cuts the entries up, and FlagsOnlyHere then
 * compares each with the whole other list, so the order of entries in that list does not matter.
 * ApplyShortcutLists is the outer step: it writes the shortcut properties first and then hands
 * both lists to ApplyPinLists.
 */
#include "setup/integration/pinning/pin_lists.h"

#include "setup/integration/pinning/shortcut_properties.h"

namespace qex {
namespace {

// The flags, each a target of its own, in the order they are taken out.
constexpr char kPinFlags[] = {'X', '7', '8'};

bool SameShortcut(platform::Locale& locale, const std::string& a, const std::string& b) {
  return locale.ChangeCase(a, true) == locale.ChangeCase(b, true);
}

// `flags` less each flag that an entry of `others` for the same shortcut has too.
std::string FlagsOnlyHere(platform::Locale& locale, const PinEntry& entry,
                          const std::vector<PinEntry>& others) {
  // Works on a copy, so one entry can lose flags to several entries of the other list: "7X"
  // against "7" and "X" for the same shortcut ends up empty.
  std::string flags = entry.flags;
  for (const PinEntry& other : others) {
    if (!SameShortcut(locale, entry.shortcut, other.shortcut)) continue;
    for (const char flag : kPinFlags) {
      const size_t here = flags.find(flag);
      if (here != std::string::npos && other.flags.find(flag) != std::string::npos) {
        flags.erase(here, 1);
      }
    }
  }
  return flags;
}

void PinWithFlags(RunContext& ctx, const PinEntry& entry, const std::string& flags, bool pin,
                  const PinProgress& progress) {
  const PinTargets targets{.taskbar = flags.find('7') != std::string::npos,
                           .start_menu = flags.find('X') != std::string::npos,
                           .app_shortcuts = flags.find('8') != std::string::npos};
  PinShortcut(ctx, entry.shortcut, entry.alternative, targets, pin, progress);
}

std::vector<PinEntry> SplitPinList(const std::vector<std::string>& lines) {
  std::vector<PinEntry> entries;
  entries.reserve(lines.size());
  for (const std::string& line : lines) entries.push_back(SplitPinEntry(line));
  return entries;
}

}  // namespace

PinEntry SplitPinEntry(const std::string& line) {
  PinEntry entry;
  std::string* fields[] = {&entry.shortcut, &entry.flags, &entry.alternative};
  size_t start = 0;
  for (std::string* field : fields) {
    if (start > line.size()) break;
    // With "a|7|" the third search starts at the end of the line, finds no bar and takes the empty
    // rest. A third bar ends the alternative, and what follows it is dropped.
    const size_t bar = line.find('|', start);
    *field = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return entry;
}

void ApplyPinLists(RunContext& ctx, bool apply, const std::vector<std::string>& unpin_list,
                   const std::vector<std::string>& pin_list, const PinProgress& progress) {
  const std::vector<PinEntry> unpins = SplitPinList(unpin_list);
  if (!apply) {
    for (const PinEntry& entry : unpins) {
      if (!entry.flags.empty()) PinWithFlags(ctx, entry, entry.flags, false, progress);
    }
    return;
  }
  // Both differences come from the parsed lists and not from what is pinned by now, so the first
  // loop does not change what the second finds: "7X" before and "78" now pins 8 and then unpins X.
  const std::vector<PinEntry> pins = SplitPinList(pin_list);
  for (const PinEntry& entry : pins) {
    if (entry.flags.empty()) continue;
    const std::string flags = FlagsOnlyHere(*ctx.seams.locale, entry, unpins);
    if (!flags.empty()) PinWithFlags(ctx, entry, flags, true, progress);
  }
  for (const PinEntry& entry : unpins) {
    if (entry.flags.empty()) continue;
    const std::string flags = FlagsOnlyHere(*ctx.seams.locale, entry, pins);
    if (!flags.empty()) PinWithFlags(ctx, entry, flags, false, progress);
  }
}

void ApplyShortcutLists(RunContext& ctx, bool apply, const std::vector<std::string>& unpin_list,
                        const std::vector<std::string>& pin_list, const PinProgress& progress) {
  const std::vector<std::string>& app_ids = ctx.Shortcuts.AppIds;
  // The items are read in pairs, shortcut and id. Testing i + 1 leaves out an odd last item and
  // also holds for an empty list.
  for (size_t i = 0; i + 1 < app_ids.size(); i += 2) {
    SetShortcutAppId(ctx.seams, ctx.Log, app_ids[i], app_ids[i + 1]);
  }
  for (const std::string& shortcut : ctx.Shortcuts.NewInstallExclusions) {
    ExcludeShortcutFromNewInstall(ctx.seams, ctx.Log, shortcut);
  }
  ApplyPinLists(ctx, apply, unpin_list, pin_list, progress);
}

}  // namespace qex
