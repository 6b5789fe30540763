/*
 * Simulates loading libraries and calling their exports. Load turns a file name known to
 * `libraries` into a handle kept in `loaded`; the other methods go from handle to name to library,
 * so a handle works until Free removes it.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/module_loader.h"

namespace platform {

// Libraries that exist only in memory: a test describes each by file name with the procedures
// it exports; the fake records loads, calls and frees.
class FakeModuleLoader : public ModuleLoader {
 public:
  struct Library {
    std::map<std::string, std::function<void()>> procedures;
  };

  LoadResult Load(const std::string& file_name) override {
    loads.push_back(file_name);
    auto library = libraries.find(file_name);
    if (library == libraries.end()) return {0, "The specified module could not be found."};
    // Each load gets its own handle, even for the same file: two loads give 0x1000 and 0x1001, and
    // IsLoaded stays true until both are freed.
    const Handle handle = next_handle++;
    loaded[handle] = file_name;
    return {handle, {}};
  }
  bool HasProcedure(Handle module, const std::string& name) override {
    const auto* library = Find(module);
    return library != nullptr && library->procedures.contains(name);
  }
  bool CallProcedure(Handle module, const std::string& name) override {
    const auto* library = Find(module);
    if (library == nullptr) return false;
    auto procedure = library->procedures.find(name);
    if (procedure == library->procedures.end()) return false;
    // Logged before the procedure runs, so calls it makes through this loader appear after its own
    // entry.
    calls.push_back(loaded[module] + ":" + name);
    procedure->second();
    return true;
  }
  void Free(Handle module) override {
    // An unknown handle is recorded as an empty name; the entry that operator[] creates for it is
    // erased on the next line.
    frees.push_back(loaded[module]);
    loaded.erase(module);
  }

  bool IsLoaded(const std::string& file_name) const {
    for (const auto& [handle, name] : loaded) {
      if (name == file_name) return true;
    }
    return false;
  }

  std::map<std::string, Library> libraries;
  std::map<Handle, std::string> loaded;
  std::vector<std::string> loads;
  std::vector<std::string> calls;  // "<file>:<procedure>"
  std::vector<std::string> frees;

 private:
  const Library* Find(Handle module) const {
    auto name = loaded.find(module);
    if (name == loaded.end()) return nullptr;
    auto library = libraries.find(name->second);
    return library == libraries.end() ? nullptr : &library->second;
  }

  Handle next_handle = 0x1000;
};

}  // namespace platform
