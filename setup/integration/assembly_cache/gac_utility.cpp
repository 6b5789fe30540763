/*
 * Copies a cache utility's files from the program's data resources into the support folder and
 * gives the path of its executable. Two constant tables pair resources with file names, and one
 * shared routine walks the chosen table, stopping with an empty path at the first resource that is
 * absent or file that cannot be written.
 */
#include "setup/integration/assembly_cache/gac_utility.h"

#include <optional>
#include <span>

#include "platform/program_resources.h"

namespace qex {
namespace {

struct UtilityFile {
  const char* resource;
  const char* file_name;
};

// The executable must stay first in each table, since the returned path is built from the first
// entry.
constexpr UtilityFile kGacUtility40[] = {
    {"MGACY", "mgacy.exe"}, {"MGACEY", "mgacy.exe.config"}, {"MGACEZ", "gacutlrc.dll"}};
constexpr UtilityFile kGacUtility20[] = {{"MGAC", "mgac.exe"}, {"MGACEX", "mgac.exe.config"}};

// Writes every file of the utility (the executable first); the executable's path.
std::string ExtractGacUtility(RunContext& ctx, std::span<const UtilityFile> files) {
  for (const UtilityFile& file : files) {
    const std::optional<std::string> data = ctx.seams.program_resources->Data(file.resource);
    if (!data) {
      ctx.Log.Write(std::string("The setup program carries no resource ") + file.resource +
                    " of the assembly cache utility " + files.front().file_name);
      return {};
    }
    // The name is appended directly, so SupportFolder has to end with a separator.
    const std::string path = ctx.SupportFolder + file.file_name;
    if (!ctx.seams.file_system->WriteFile(path, *data)) {
      ctx.Log.Write("Unable to write " + path);
      return {};
    }
  }
  return ctx.SupportFolder + files.front().file_name;
}

}  // namespace

std::string ExtractGacUtility40(RunContext& ctx) { return ExtractGacUtility(ctx, kGacUtility40); }

std::string ExtractGacUtility20(RunContext& ctx) { return ExtractGacUtility(ctx, kGacUtility20); }

}  // namespace qex
