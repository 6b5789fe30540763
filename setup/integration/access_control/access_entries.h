#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/access_control.h"

namespace qex {

// Rights the setup grants. File-style entries serve every object kind but printers.
inline constexpr uint32_t kFileReadAndExecute = 0x1200A9;  // FILE_GENERIC_READ | _EXECUTE
inline constexpr uint32_t kFileAllAccess = 0x1F01FF;       // FILE_ALL_ACCESS
inline constexpr uint32_t kPrinterAllAccess = 0xF000C;     // PRINTER_ALL_ACCESS
inline constexpr uint32_t kJobAllAccess = 0xF0010;         // JOB_ALL_ACCESS
inline constexpr uint32_t kPrinterRead = 0x20008;          // PRINTER_READ

// An object's access list as the setup changes it: nullopt is "no list", which restricts nobody;
// an empty list grants nobody access.
using OptionalAccessList = std::optional<platform::AccessList>;

// Replaces the account's entries by one allowing it read-and-execute (all rights with `full`),
// inherited by child objects and child containers. An object without a list gets one first.
void PutFileStyleEntry(OptionalAccessList& list, const std::string& sid, bool full);
// Replaces the account's entries: with `full`, printer administration on the printer plus job
// administration inherited by its jobs only; without, the right to print.
void PutPrinterEntry(OptionalAccessList& list, const std::string& sid, bool full);
// An object without a list gets an empty one.
void EnsureAccessList(OptionalAccessList& list);
// The object is left without a list.
void RemoveAccessList(OptionalAccessList& list);
// Removes the list, then ensures an empty one.
void ResetAccessList(OptionalAccessList& list);

}  // namespace qex
