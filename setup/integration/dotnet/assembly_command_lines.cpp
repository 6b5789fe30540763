/*
 * Builds the argument texts for ngen, installutil and regasm, and turns an assembly display name
 * into a file of the global assembly cache. The builders only join text and share QuotedAssembly,
 * which strips the quotes before adding its own pair. ResolveAssemblyDisplayName is separate from
 * them: it cuts the name into fields and probes the file system.
 */
#include "setup/integration/dotnet/assembly_command_lines.h"

#include <string_view>

#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// The text after `key` up to the next comma (to the end when there is none, or with
// `to_end`); empty when the key is missing.
std::string DisplayNameField(const std::string& display_name, std::string_view key, bool to_end) {
  const size_t start = display_name.find(key);
  if (start == std::string::npos) return {};
  const size_t value = start + key.size();
  if (to_end) return display_name.substr(value);
  const size_t comma = display_name.find(',', value);
  return display_name.substr(value, comma == std::string::npos ? std::string::npos : comma - value);
}

}  // namespace

std::string QuotedAssembly(const std::string& assembly) {
  return "\"" + RemoveQuotes(assembly) + "\"";
}

std::string NativeImagesParameters(const std::string& assembly, bool install) {
  return std::string(install ? "install" : "uninstall") + " " + QuotedAssembly(assembly);
}

std::string InstallerClassParameters(const std::string& assembly, bool install) {
  return std::string(install ? "" : "/u") + " " + QuotedAssembly(assembly);
}

std::string RegisterAssemblyParameters(const std::string& assembly, bool register_it,
                                       bool code_base) {
  return std::string(register_it ? "/tlb" : "/tlb /unregister") + (code_base ? " /codebase" : "") +
         " " + QuotedAssembly(assembly) + " /silent";
}

std::string ResolveAssemblyDisplayName(const platform::Platform& seams,
                                       const std::string& assembly) {
  if (!ExtractFilePath(assembly).empty()) return assembly;
  // Without a comma find gives npos, and substr then takes the whole text as the name.
  const std::string name = assembly.substr(0, assembly.find(','));
  const std::string token = DisplayNameField(assembly, "PublicKeyToken=", true);
  const std::string version = DisplayNameField(assembly, "Version=", false);
  const std::string relative = name + "\\" + version + "__" + token + "\\" + name + ".dll";
  const std::string cache = AddBackslash(seams.shell_folders->WindowsFolder()) + "assembly\\";
  // The order decides when several folders hold the assembly: the first hit is returned.
  for (const char* folder : {"GAC_MSIL\\", "GAC_32\\", "GAC_64\\", "GAC\\"}) {
    const std::string candidate = cache + folder + relative;
    if (FileExistsAnsi(*seams.file_system, candidate)) return candidate;
  }
  return assembly;
}

}  // namespace qex
