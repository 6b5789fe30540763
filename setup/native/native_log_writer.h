#pragma once

#include <string>
#include <string_view>

#include "platform/registry.h"
#include "setup/context/run_context.h"

namespace qex {

// The inverse kinds that keep what was there before a change, so that undoing it puts that
// back instead of deleting it.
inline constexpr char kRestoreRegistryInverse[] = "Restore Registry";
inline constexpr char kRestoreFileInverse[] = "Restore File";

// A registry root as the change logs write it: the signed decimal value of its handle.
std::string RootKeyHandleText(platform::RootKey root);
// The root of a handle text; nullopt for any other text.
std::optional<platform::RootKey> RootKeyFromHandleText(std::string_view text);
// "HKEY_LOCAL_MACHINE" and so on.
std::string RootKeyName(platform::RootKey root);

// Records the inverse of `action` on `target` (a path, a name, or comma text as the action
// kinds say) as one change-log entry, written to the four files before the caller makes the
// change. Nothing is recorded while NATIVE_LOGGING is "FALSE", nor for an action without
// inverse, nor for a folder that exists already. False when the entry could not be written
// (the caller must not make the change then); the reason goes to the debug log.
bool LogNativeUndoAction(RunContext& ctx, std::string_view action, std::string_view target);

// The inverse kind's entries hold their target as comma text in one data item.
bool IsCommaTextInverse(std::string_view inverse);

// Records that the registry value is about to be replaced: undo writes `prior` back.
bool LogNativeRegistryReplace(RunContext& ctx, platform::RootKey root, const std::string& key,
                              const std::string& name, const platform::RegistryValue& prior);
// Records that the existing file is about to be replaced: a copy of it goes to the engine cache
// first, and undo puts the copy back.
bool LogNativeFileReplace(RunContext& ctx, const std::string& path);

// The folder of the copies of replaced files: <engine cache root><package code>\backup\.
std::string NativeBackupFolder(RunContext& ctx);

// Takes back the run's last entry (its step did not happen after all), from memory and files.
void DropLastNativeLogEntry(RunContext& ctx);

// Keeps the logs at the current base in memory (before the engine cache moves) and writes them
// back at that base afterwards.
void LoadNativeLogs(RunContext& ctx);
bool SaveNativeLogs(RunContext& ctx);

// This package's native installation exists: its four change logs at the log base and its
// engine cache registration naming a folder after the package code.
bool IsNativeInstanceInstalled(RunContext& ctx);
// 5 (installed) for a native installation, else the Windows Installer's state of the product.
int IsProductInstalled(RunContext& ctx, const std::string& product_code);

}  // namespace qex
