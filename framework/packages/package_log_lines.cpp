/*
 * Builds the package loader's log lines: the three public functions differ only in event text and
 * GUID alignment, and one helper lays out the columns.
 */
#include "framework/packages/package_log_lines.h"

#include "framework/packages/utf8_columns.h"

namespace framework::packages {

namespace {

// "%30s %5s %50s, %5s %36s", the GUID column "%-36s" when left aligned.
std::string Line(std::string_view event, std::string_view file_name, const Guid& package_id,
                 bool guid_left_aligned) {
  // The brackets make the 38-character GUID text 40 wide; padding never cuts, so it is written
  // whole.
  const std::string guid = "[" + GuidText(package_id) + "]";
  // The name is cut before it is padded, since PadLeft alone would let a long one shift the
  // columns. The end is kept, so a long path still shows its file name.
  return PadLeft(event, 30) + " " + PadLeft("Name:", 5) + " " +
         PadLeft(LastChars(file_name, 50), 50) + ", " + PadLeft("Guid:", 5) + " " +
         (guid_left_aligned ? PadRight(guid, 36) : PadLeft(guid, 36));
}

}  // namespace

std::string LoadedLine(std::string_view file_name, const Guid& package_id) {
  return Line("Load library succesfull.", file_name, package_id, false);
}

std::string LoadFailedLine(std::string_view file_name, const Guid& package_id) {
  return Line("Load library failed.", file_name, package_id, false);
}

std::string UnloadedLine(std::string_view file_name, const Guid& package_id) {
  return Line("Library unloaded.", file_name, package_id, true);
}

}  // namespace framework::packages
