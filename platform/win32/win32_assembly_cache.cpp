/*
 * Loads Fusion from a given path, creates its assembly cache object and wraps both in an object
 * that installs and uninstalls assemblies. The wrapper owns the module and the cache together, so
 * it can be used for as long as the caller keeps it. Narrow texts are converted to wide ones for
 * each call, and the system's HRESULT is returned unchanged.
 */
#include "platform/win32/win32_assembly_cache.h"

#include <windows.h>

// After windows.h, which it needs.
#include <fusion.h>

#include <optional>

#include "platform/win32/library_search.h"

namespace platform {
namespace {

// FUSION_REFCOUNT_OPAQUE_STRING_GUID: the identifier is a text only its owner interprets.
constexpr GUID kOpaqueStringScheme = {
    0x2ec93463, 0xb0c3, 0x45e1, {0x83, 0x64, 0x32, 0x7e, 0x96, 0xae, 0xa8, 0x56}};

std::wstring Wide(const std::string& text) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here. Other
  // lengths are passed explicitly, so no terminating null is counted: "abc" gives exactly 3
  // characters.
  if (text.empty()) return {};
  int length =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The reference with its texts converted; the structure points into this object.
class WideReference {
 public:
  explicit WideReference(const AssemblyInstallReference& reference)
      : identifier_(Wide(reference.identifier)),
        data_(Wide(reference.non_canonical_data)),
        reference_{sizeof(FUSION_INSTALL_REFERENCE), 0, kOpaqueStringScheme, identifier_.c_str(),
                   data_.c_str()} {}
  // A copied structure would still point into the texts of the object it came from.
  WideReference(const WideReference&) = delete;
  WideReference& operator=(const WideReference&) = delete;

  const FUSION_INSTALL_REFERENCE* get() const { return &reference_; }

 private:
  // Members are initialized in the order of declaration, so both texts must stay above reference_,
  // which takes their pointers.
  std::wstring identifier_;
  std::wstring data_;
  FUSION_INSTALL_REFERENCE reference_;
};

class Win32LoadedAssemblyCache : public LoadedAssemblyCache {
 public:
  Win32LoadedAssemblyCache(HMODULE module, IAssemblyCache* cache)
      : module_(module), cache_(cache) {}
  Win32LoadedAssemblyCache(const Win32LoadedAssemblyCache&) = delete;
  Win32LoadedAssemblyCache& operator=(const Win32LoadedAssemblyCache&) = delete;
  ~Win32LoadedAssemblyCache() override {
    // The cache's code lives in the module, so it must be released before the module is unloaded.
    cache_->Release();
    FreeLibrary(module_);
  }

  int32_t InstallAssembly(const std::string& manifest_path, uint32_t flags,
                          const AssemblyInstallReference& reference) override {
    WideReference wide_reference(reference);
    return cache_->InstallAssembly(flags, Wide(manifest_path).c_str(), wide_reference.get());
  }

  int32_t UninstallAssembly(const std::string& assembly_name,
                            const AssemblyInstallReference* reference) override {
    // Built in place because WideReference cannot be copied. It stays empty for a null reference,
    // and the system then receives null too.
    std::optional<WideReference> wide_reference;
    if (reference != nullptr) wide_reference.emplace(*reference);
    return cache_->UninstallAssembly(0, Wide(assembly_name).c_str(),
                                     wide_reference ? wide_reference->get() : nullptr, nullptr);
  }

 private:
  HMODULE module_;
  IAssemblyCache* cache_;
};

}  // namespace

std::unique_ptr<LoadedAssemblyCache> Win32AssemblyCache::Load(const std::string& fusion_path) {
  // The error mode belongs to the whole process and this call replaces it, so the previous one is
  // restored right after the load, before any return.
  UINT previous_mode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryFromPath(fusion_path);
  SetErrorMode(previous_mode);
  if (module == nullptr) return nullptr;
  using CreateAssemblyCacheFunction = HRESULT(WINAPI*)(IAssemblyCache**, DWORD);
  auto create = reinterpret_cast<CreateAssemblyCacheFunction>(
      reinterpret_cast<void*>(GetProcAddress(module, "CreateAssemblyCache")));
  IAssemblyCache* cache = nullptr;
  // A missing export, a failed call and a null cache all end the same way: the module is unloaded
  // and the caller gets null.
  if (create == nullptr || FAILED(create(&cache, 0)) || cache == nullptr) {
    FreeLibrary(module);
    return nullptr;
  }
  // From here the returned object is responsible for both the cache and the module.
  return std::make_unique<Win32LoadedAssemblyCache>(module, cache);
}

}  // namespace platform
