/*
 * Picks one header's files out of a flat list of text pairs, in which a marker pair opens each
 * group.
 */
#include "setup/native/actions/native_header_files.h"

#include "setup/text/path_texts.h"

namespace qex {
namespace {

constexpr char kNewHeader[] = "NEWHEADER";

}  // namespace

std::vector<NativeHeaderFile> NativeHeaderFiles(RunContext& ctx, const std::string& header) {
  const std::vector<std::string>& list = ctx.Script.NativeHeaders;
  std::vector<NativeHeaderFile> found;
  bool inside = false;
  // Steps by whole pairs; a last element without a partner is ignored.
  for (size_t pair = 0; pair + 1 < list.size(); pair += 2) {
    const std::string& first = list[pair];
    const std::string& second = list[pair + 1];
    if (second == kNewHeader) {
      // The next marker ends the wanted group, so a repeated header adds nothing.
      if (inside) break;
      inside = first == header;
      continue;
    }
    if (inside) found.push_back({AddBackslash(ctx.SetupDataFolder) + first, first, second});
  }
  return found;
}

}  // namespace qex
