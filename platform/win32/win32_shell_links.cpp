/*
 * Writes a shortcut file through the shell's link object. The fields are set on the object in
 * memory, its IPersistFile interface then saves it, and the result is looked up on disk. The first
 * failure found ends the work with false and a text in error_text, which a success leaves
 * untouched.
 */
#include "platform/win32/win32_shell_links.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <windows.h>

#include "platform/win32/com_failure.h"
#include "platform/win32/com_pointer.h"
#include "platform/win32/com_scope.h"
#include "platform/win32/wide_text.h"

namespace platform {

bool Win32ShellLinks::CreateShortcutLink(const ShortcutLink& link, std::string& error_text) {
  // Declared before the COM pointers, so it is destroyed after them and they are released while
  // COM is still up.
  ComScope com;
  ComPointer<IShellLinkA> shell_link;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    reinterpret_cast<void**>(shell_link.put()));
  if (FAILED(result)) {
    error_text = ComStepFailure("Creating the shell link object", result);
    return false;
  }
  // The setters run while this array is being filled, in the order listed, so the later ones are
  // called even when an earlier one fails; the loop below then reports the first failure.
  const struct {
    const char* step;
    HRESULT result;
  } steps[] = {
      {"Setting the link's target", shell_link->SetPath(link.target.c_str())},
      {"Setting the link's working folder",
       shell_link->SetWorkingDirectory(link.work_folder.c_str())},
      {"Setting the link's arguments", shell_link->SetArguments(link.arguments.c_str())},
      {"Setting the link's description", shell_link->SetDescription(link.description.c_str())},
      {"Setting the link's show command", shell_link->SetShowCmd(link.show_command)},
      {"Setting the link's icon",
       shell_link->SetIconLocation(link.icon_file.c_str(), link.icon_index)},
  };
  for (const auto& step : steps) {
    if (FAILED(step.result)) {
      error_text = ComStepFailure(step.step, step.result);
      return false;
    }
  }
  ComPointer<IPersistFile> file;
  result = shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()));
  if (FAILED(result)) {
    error_text = ComStepFailure("Asking the link for its file", result);
    return false;
  }
  const std::wstring path = ToWide(link.link_file);
  result = file->Save(path.c_str(), FALSE);
  if (FAILED(result)) {
    error_text = ComStepFailure("Saving the link " + link.link_file, result);
    return false;
  }
  // A success from Save is not taken as proof: the file must also be there.
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    error_text = "The link " + link.link_file + " was not saved";
    return false;
  }
  return true;
}

}  // namespace platform
