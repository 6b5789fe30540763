// The two exports a setup calls in its Games Explorer installation library, over the system's
// IGameExplorer. The game's instance id is derived from its definition file's path (letter case
// ignored), so that the uninstall, which is given only the path, finds the game again.
#include <windows.h>

#include <cstdint>
#include <string>

// The system's interface, declared here (the toolchain has no header for it). Outside the unnamed
// namespace: an interface of internal linkage without an implementation in this file would let
// the compiler assume its calls are never made. The scope (GAME_INSTALL_SCOPE) is passed on as
// the caller gives it.
struct IGameExplorer : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE AddGame(BSTR definition_path, BSTR install_folder, int scope,
                                            GUID* instance_id) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveGame(GUID instance_id) = 0;
  virtual HRESULT STDMETHODCALLTYPE UpdateGame(GUID instance_id) = 0;
  virtual HRESULT STDMETHODCALLTYPE VerifyAccess(BSTR definition_path, BOOL* has_access) = 0;
};

namespace {

constexpr CLSID kClsidGameExplorer = {
    0x9A5EA990, 0x3034, 0x4D6F, {0x91, 0x28, 0x01, 0xF3, 0xC6, 0x10, 0x22, 0xBC}};
constexpr IID kIidGameExplorer = {
    0xE7B2FB72, 0xD728, 0x49B3, {0xA5, 0xF2, 0x18, 0xEB, 0xF5, 0xF1, 0x34, 0x9E}};

std::wstring Wide(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
  if (length > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
  return wide;
}

// Two FNV-1a hashes of the upper-cased path, as the instance id's bytes.
GUID InstanceIdOf(const char* definition_path) {
  std::string upper = definition_path;
  if (!upper.empty()) CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
  uint64_t first = 0xcbf29ce484222325ull;
  uint64_t second = 0x84222325cbf29ce4ull;
  for (const char c : upper) {
    const auto byte = static_cast<uint8_t>(c);
    first = (first ^ byte) * 0x100000001b3ull;
    second = (second ^ (byte + 1u)) * 0x100000001b3ull;
  }
  GUID id{};
  id.Data1 = static_cast<uint32_t>(first);
  id.Data2 = static_cast<uint16_t>(first >> 32);
  id.Data3 = static_cast<uint16_t>(first >> 48);
  for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<uint8_t>(second >> (8 * i));
  return id;
}

// COM on the caller's thread and the Games Explorer object, for one call.
class GameExplorerCall {
 public:
  GameExplorerCall() : com_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {
    result_ = CoCreateInstance(kClsidGameExplorer, nullptr, CLSCTX_INPROC_SERVER, kIidGameExplorer,
                               reinterpret_cast<void**>(&explorer_));
  }
  ~GameExplorerCall() {
    if (explorer_ != nullptr) explorer_->Release();
    if (SUCCEEDED(com_)) CoUninitialize();
  }
  GameExplorerCall(const GameExplorerCall&) = delete;
  GameExplorerCall& operator=(const GameExplorerCall&) = delete;

  // The failure of creating the object, else S_OK.
  HRESULT Result() const { return result_; }
  IGameExplorer& Explorer() { return *explorer_; }

 private:
  HRESULT com_;
  HRESULT result_;
  IGameExplorer* explorer_ = nullptr;
};

}  // namespace

extern "C" __declspec(dllexport) int32_t WINAPI
    GameExplorerInstallA(const char* definition_path, const char* install_folder, int32_t scope) {
  GameExplorerCall call;
  if (FAILED(call.Result())) return call.Result();
  BSTR definition = SysAllocString(Wide(definition_path).c_str());
  BSTR folder = SysAllocString(Wide(install_folder).c_str());
  GUID instance_id = InstanceIdOf(definition_path);
  const HRESULT result = call.Explorer().AddGame(definition, folder, scope, &instance_id);
  SysFreeString(folder);
  SysFreeString(definition);
  return result;
}

extern "C" __declspec(dllexport) int32_t WINAPI
    GameExplorerUninstallA(const char* definition_path) {
  GameExplorerCall call;
  if (FAILED(call.Result())) return call.Result();
  return call.Explorer().RemoveGame(InstanceIdOf(definition_path));
}
