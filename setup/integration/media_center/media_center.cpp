/*
 * Registers an application with Windows Media Center by writing two registry keys, and removes
 * them again. Creation and deletion both first switch to the package's registry view, and every
 * key access then takes the view flag from the context. Nothing is returned to the caller:
 * failures only reach the debug log.
 */
#include "setup/integration/media_center/media_center.h"

#include <memory>

#include "setup/system/registry_keys.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_view.h"
#include "setup/system/wow64_redirection.h"

namespace qex {
namespace {

constexpr uint32_t kMediaCenterKeyAccess = platform::kKeyRead | platform::kKeyWrite;

// A key of the entry, opened (and created) for writing; its values are written in order until
// one fails. Each failure is logged with the key and the Windows error.
class MediaCenterKey {
 public:
  MediaCenterKey(RunContext& ctx, std::string path) : ctx_(ctx), path_(std::move(path)) {
    // The view flag is read at this moment, so the package's view must already be in force when
    // the object is built.
    const uint32_t error =
        ctx_.seams.registry->CreateKey(platform::RootKey::kLocalMachine, path_,
                                       kMediaCenterKeyAccess | ctx_.Views.RegistryViewFlag, key_);
    if (error != 0) Fail("cannot be opened", error);
  }

  // Opened, and every value so far written.
  bool Open() const { return key_ != nullptr && ok_; }

  void Text(const std::string& name, const std::string& text) {
    // Registry strings are stored with their terminator, so it is part of the data.
    Write(name, platform::kRegSz, text + '\0');
  }
  void Number(const std::string& name, uint32_t value) {
    std::string bytes(4, '\0');
    // Lowest byte first, as a DWORD is stored: 141509460 is 0x086F4354 and becomes 54 43 6F 08.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    Write(name, platform::kRegDword, bytes);
  }

 private:
  void Write(const std::string& name, uint32_t type, const std::string& data) {
    // After the first failure the remaining values are skipped, so a key logs at most one line.
    if (!Open()) return;
    const uint32_t error = key_->SetValue(name, type, data);
    if (error != 0) Fail("value \"" + name + "\" cannot be written", error);
  }
  void Fail(const std::string& what, uint32_t error) {
    ok_ = false;
    ctx_.Log.Write("Media Center: HKEY_LOCAL_MACHINE\\" + path_ + " " + what + " (error " +
                   std::to_string(error) + ")");
  }

  RunContext& ctx_;
  std::string path_;
  std::unique_ptr<platform::RegistryKey> key_;
  bool ok_ = true;
};

void RemoveMediaCenterKey(RunContext& ctx, const std::string& path) {
  platform::Registry& registry = *ctx.seams.registry;
  // A missing key is a normal case and must not leave an error in the log.
  if (!RegKeyExists(registry, ctx.Views.RegistryViewFlag, platform::RootKey::kLocalMachine, path))
    return;
  uint32_t error = 0;
  if (!RegRemoveKey(registry, ctx.Views.RegistryViewFlag, platform::RootKey::kLocalMachine, path,
                    error)) {
    ctx.Log.Write("Media Center: HKEY_LOCAL_MACHINE\\" + path + " cannot be removed (error " +
                  std::to_string(error) + ")");
  }
}

}  // namespace

void CreateMediaCenterEntry(RunContext& ctx, const MediaCenterEntry& entry) {
  const Wow64RedirectionOff redirection_off(ctx);
  const PackageRegistryViewScope package_view(ctx);
  {
    // The block closes this key before the start-menu key is opened. If the key or its title
    // fails, the return leaves the start-menu entry unwritten, so none appears without its
    // application.
    MediaCenterKey application(ctx, kMediaCenterApplications + entry.AppId);
    application.Text("Title", entry.Title);
    if (!application.Open()) return;
  }
  MediaCenterKey start_menu(ctx, kMediaCenterStartMenu + entry.AppId);
  start_menu.Text("AppId", entry.AppId);
  start_menu.Text("Title", entry.Title);
  start_menu.Text("Run", entry.Run);
  if (!entry.Context.empty()) start_menu.Text("Context", entry.Context);
  if (!entry.ImageUrl.empty()) start_menu.Text("ImageUrl", entry.ImageUrl);
  start_menu.Number("TimeStamp", kMediaCenterTimeStamp);
}

void DeleteMediaCenterEntry(RunContext& ctx, const std::string& app_id) {
  const Wow64RedirectionOff redirection_off(ctx);
  const PackageRegistryViewScope package_view(ctx);
  // The reverse of the order of writing. A failure here is logged and does not stop the removal of
  // the application key.
  RemoveMediaCenterKey(ctx, kMediaCenterStartMenu + app_id);
  RemoveMediaCenterKey(ctx, kMediaCenterApplications + app_id);
}

}  // namespace qex
