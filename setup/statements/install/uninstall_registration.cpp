/*
 * Records an installed product in the registry and in its cache folder, and takes the registry
 * records away again. Writing picks one root from ALLUSERS and the system, then sends its values
 * through a small writer that logs a failed value and goes on, so one refused value does not stop
 * the rest. Deletion reads no ALLUSERS: it goes through both roots and ignores removal errors.
 * Both directions build their keys from TITLE and the product code, so these must hold the same
 * values at removal as at installation.
 */
#include "setup/statements/install/uninstall_registration.h"

#include <array>

#include "setup/debug_log/debug_log.h"
#include "setup/run/engine_cache.h"
#include "setup/system/module_paths.h"
#include "setup/system/registry_keys.h"
#include "setup/system/registry_writers.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::RootKey;

RootKey RegistrationRoot(RunContext& ctx) {
  return TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS")) ||
                 !ctx.seams.system_info->IsWindowsNT()
             ? RootKey::kLocalMachine
             : RootKey::kCurrentUser;
}

// The parents of the engine cache registration that the first registration created.
constexpr std::array<const char*, 3> kIdentCacheParents = {
    "SOFTWARE\\Brannic\\Kestrova\\Ident.Cache", "SOFTWARE\\Brannic\\Kestrova", "SOFTWARE\\Brannic"};

// A key whose values or subkeys cannot be listed counts as not empty, so a failed read keeps the
// key rather than deleting it.
bool KeyIsEmpty(platform::Registry& registry, uint32_t view_flag, RootKey root,
                const std::string& key) {
  std::string values;
  std::string keys;
  if (!RegGetValueNames(registry, view_flag, root, key, values) ||
      !RegGetKeyNames(registry, view_flag, root, key, keys)) {
    return false;
  }
  return values.empty() && keys.empty();
}

// Binds one root and one full key for a run of values. Failures go to the log and are not
// returned, so callers cannot react to them.
class Writer {
 public:
  Writer(RunContext& ctx, RootKey root, std::string key)
      : ctx_(ctx), root_(root), key_(std::move(key)) {}
  void Text(const std::string& name, const std::string& value) {
    uint32_t error = 0;
    if (!RegWriteString(*ctx_.seams.registry, ctx_.Views.RegistryViewFlag, root_, key_, name, error,
                        value))
      Failed(name, error);
  }
  void Number(const std::string& name, uint32_t value) {
    uint32_t error = 0;
    if (!RegWriteDWord(*ctx_.seams.registry, ctx_.Views.RegistryViewFlag, root_, key_, name, error,
                       value))
      Failed(name, error);
  }

 private:
  void Failed(const std::string& name, uint32_t error) {
    ctx_.Log.Write("Uninstall registration: " + key_ + "\\" + name + " cannot be written (error " +
                   std::to_string(error) + ")");
  }
  RunContext& ctx_;
  RootKey root_;
  std::string key_;
};

// Stops at the first character that is not a digit: "5b2" gives 5, while "b5" and an empty text
// give 0. A number beyond 32 bits wraps around.
uint32_t LeadingNumber(const std::string& part) {
  uint32_t number = 0;
  for (char c : part) {
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<uint32_t>(c - '0');
  }
  return number;
}

void WriteUninstallEntry(RunContext& ctx, RootKey root, const std::string& title,
                         const std::string& setup, uint32_t major, uint32_t minor) {
  Writer entry(ctx, root, kUninstallKey + title);
  entry.Text("DisplayIcon", setup);
  entry.Text("DisplayName", title);
  // The quotes keep a path with spaces together as the program, apart from the two properties
  // behind it.
  entry.Text("UninstallString", "\"" + setup + "\" REMOVE=TRUE MODIFY=FALSE");
  entry.Text("ModifyPath", setup);
  entry.Text("Publisher", ctx.Script.Publisher);
  entry.Text("Contact", ctx.Script.Contact);
  entry.Text("HelpLink", ctx.Script.HelpLink);
  entry.Text("URLUpdateInfo", ctx.Script.UpdateLink);
  entry.Text("Comments", ctx.Script.Comments);
  entry.Text("DisplayVersion", ctx.Script.ProductVersion);
  entry.Number("VersionMajor", major);
  entry.Number("VersionMinor", minor);
  entry.Text("InstallLocation",
             ExpandPath(ctx, ExpandVariables(ctx.VariableStore,
                                             GetVariable(ctx.VariableStore, "TARGETDIR"))));
}

}  // namespace

void VersionMajorMinor(const std::string& version, uint32_t& major, uint32_t& minor) {
  const size_t dot = version.find('.');
  // Without a dot, substr takes the whole text, so "10" gives major 10 and minor 0. In "2.5.1" the
  // minor part is "5.1", which LeadingNumber ends at the second dot.
  major = LeadingNumber(version.substr(0, dot));
  minor = dot == std::string::npos ? 0 : LeadingNumber(version.substr(dot + 1));
}

// The folder must end with a backslash, because file names are appended to it directly.
void WriteUninstallRegistration(RunContext& ctx, const std::string& cache_folder) {
  const RootKey root = RegistrationRoot(ctx);
  const std::string title = GetVariable(ctx.VariableStore, "TITLE");
  std::string module;
  GetModuleFileNameSafe(ctx.seams, nullptr, module, 260);
  // Takes just the file name of the running module, so the registered path points into the cache
  // folder and not to where the setup was started.
  const std::string setup = cache_folder + ExtractFileName(module);
  if (ctx.seams.system_info->IsWindowsNT() && ctx.seams.system_info->Version().major >= 5) {
    Writer(ctx, root, kUninstallKey + ctx.Script.ProductCode)
        .Text("UninstallString",
              cache_folder + ExtractFileNameNoExt(ctx.Prologue.InstallerPackagePath) + ".exe");
  }
  uint32_t major = 0;
  uint32_t minor = 0;
  VersionMajorMinor(ctx.Script.ProductVersion, major, minor);
  // Without a title the entry would land on the list's own key.
  if (title.empty()) {
    ctx.Log.Write("Uninstall registration: TITLE is empty, no uninstall entry written");
  } else {
    WriteUninstallEntry(ctx, root, title, setup, major, minor);
  }
  // Written even when TITLE is empty, since this key depends on the product code alone. The value
  // with the empty name is the key's default value.
  Writer ident(ctx, root, kIdentCacheKey + ctx.Script.ProductCode);
  ident.Number("VersionMajor", major);
  ident.Number("VersionMinor", minor);
  ident.Text("", cache_folder);
  // Three lines, each closed by CR LF; an empty title still leaves its own empty third line.
  const std::string instance =
      ctx.Script.ProductCode + "\r\n" + ctx.Script.PackageCode + "\r\n" + title + "\r\n";
  if (!ctx.seams.file_system->WriteFile(cache_folder + "instance.dat", instance)) {
    ctx.Log.Write("Uninstall registration: " + cache_folder + "instance.dat cannot be written");
  }
}

void DeleteUninstallRegistration(RunContext& ctx) {
  const std::string title = GetVariable(ctx.VariableStore, "TITLE");
  for (RootKey root : {RootKey::kLocalMachine, RootKey::kCurrentUser}) {
    for (const std::string& key : {kUninstallKey + title, kUninstallKey + ctx.Script.ProductCode,
                                   kIdentCacheKey + ctx.Script.ProductCode}) {
      // An empty title or code names the list itself, which is never removed.
      if (key.back() == '\\') continue;
      uint32_t error = 0;
      RegRemoveKey(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key, error);
    }
    // Runs from the deepest key upwards, as a parent can become empty only after its child is
    // gone. The first key that must stay ends the walk, because the keys above it still contain
    // it.
    for (const char* parent : kIdentCacheParents) {
      if (!KeyIsEmpty(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, parent)) break;
      uint32_t error = 0;
      RegRemoveKey(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, parent, error);
    }
  }
}

}  // namespace qex
