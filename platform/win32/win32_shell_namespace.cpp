/*
 * Answers questions about the shell's tree of items and about the drives. Outside this code an
 * item is known by its parsing name, with the empty string for the desktop; each call turns that
 * name into an item list, works on the list and frees it again. Items are described through their
 * parent folder and their whole list together, because names and attributes come from the folder
 * while paths and icons need the whole list. Nothing is kept between calls.
 */
#include "platform/win32/win32_shell_namespace.h"

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <memory>

#include "platform/file_system.h"
#include "platform/win32/com_pointer.h"
#include "platform/win32/com_scope.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// Item lists come from the COM task allocator, so they must go back to it and not to delete.
struct IdListFree {
  void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using IdList = std::unique_ptr<ITEMIDLIST, IdListFree>;

// The desktop's item list: an empty one.
IdList EmptyIdList() {
  // An item list ends with an entry whose size field is zero, so these two bytes are a complete
  // list. Nothing beyond cb may be touched.
  auto* list = static_cast<ITEMIDLIST*>(CoTaskMemAlloc(sizeof(USHORT)));
  if (list != nullptr) list->mkid.cb = 0;
  return IdList(list);
}

bool IsEmpty(PCUIDLIST_RELATIVE list) { return list == nullptr || list->mkid.cb == 0; }

// The text of a STRRET, releasing what it holds.
std::string StrRetText(STRRET& value, PCUITEMID_CHILD child) {
  // The type says which union member is valid. A wide string belongs to the caller and is freed
  // after copying; an offset counts bytes from the start of the child's own item, so the child
  // must still be alive; a C string lies inside the STRRET itself.
  switch (value.uType) {
    case STRRET_WSTR: {
      std::string text = ToAnsi(value.pOleStr);
      CoTaskMemFree(value.pOleStr);
      return text;
    }
    case STRRET_OFFSET:
      return reinterpret_cast<const char*>(child) + value.uOffset;
    case STRRET_CSTR:
      return value.cStr;
    default:
      return "";
  }
}

std::string DisplayName(IShellFolder& folder, PCUITEMID_CHILD child, SHGDNF flags) {
  STRRET value{};
  if (FAILED(folder.GetDisplayNameOf(child, flags, &value))) return "";
  return StrRetText(value, child);
}

// The item list of an id: the desktop's for an empty id, else the one the desktop parses.
IdList ParseId(IShellFolder& desktop, const std::string& id) {
  if (id.empty()) return EmptyIdList();
  // The name is a local copy because ParseDisplayName takes a pointer to writable text.
  std::wstring name = ToWide(id);
  ITEMIDLIST* list = nullptr;
  if (FAILED(desktop.ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &list, nullptr))) {
    // Null tells the callers that the id did not parse, which differs from the desktop's list:
    // that one is allocated and has size zero.
    return nullptr;
  }
  return IdList(list);
}

int SmallIcon(PCIDLIST_ABSOLUTE list, bool open) {
  SHFILEINFOW info{};
  const UINT flags =
      SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0);
  // With SHGFI_PIDL the first argument is read as an item list and not as a path, hence the cast.
  // Failure gives -1 because 0 is a valid index in the system image list.
  if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list), 0, &info, sizeof info, flags) == 0) return -1;
  return info.iIcon;
}

std::string PathOf(PCIDLIST_ABSOLUTE list) {
  wchar_t path[MAX_PATH] = {};
  // Items without a place in the file system, such as purely virtual folders, get an empty path.
  return SHGetPathFromIDListW(list, path) ? ToAnsi(path) : "";
}

// The item `child` of `folder`, whose whole item list is `list`.
ShellItem Describe(IShellFolder& folder, PCUITEMID_CHILD child, PCIDLIST_ABSOLUTE list) {
  ShellItem item;
  // The variable goes in as the set of attributes to ask about and comes back as the answer. When
  // the call fails it is cleared, so that the request bits are not mistaken for an answer.
  SFGAOF attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_STREAM;
  if (FAILED(folder.GetAttributesOf(1, &child, &attributes))) attributes = 0;
  item.id = DisplayName(folder, child, SHGDN_FORPARSING);
  item.display_name = DisplayName(folder, child, SHGDN_NORMAL);
  item.path = PathOf(list);
  item.icon = SmallIcon(list, false);
  item.open_icon = SmallIcon(list, true);
  // A compressed folder is a file that the shell can also open: the dialogs browse folders.
  item.folder = (attributes & SFGAO_FOLDER) != 0 && (attributes & SFGAO_STREAM) == 0;
  // This builds on the line above: an archive with both the folder and stream bits is no folder
  // here, and so has no subfolders either, whatever the shell says.
  item.has_subfolders = item.folder && (attributes & SFGAO_HASSUBFOLDER) != 0;
  return item;
}

// The desktop is the root and has no parent to be described from, so it is described by its own
// folder with an empty list. Its id is left as ShellItem creates it, and the two folder flags are
// set without asking the shell.
ShellItem DescribeDesktop(IShellFolder& desktop) {
  IdList list = EmptyIdList();
  ShellItem item;
  item.display_name = DisplayName(desktop, list.get(), SHGDN_NORMAL);
  item.path = PathOf(list.get());
  item.icon = SmallIcon(list.get(), false);
  item.open_icon = SmallIcon(list.get(), true);
  item.folder = true;
  item.has_subfolders = true;
  return item;
}

// The item of a whole item list that is not the desktop's.
std::optional<ShellItem> DescribeList(PCIDLIST_ABSOLUTE list) {
  ComPointer<IShellFolder> parent;
  PCUITEMID_CHILD child = nullptr;
  // The child pointer points into the given list and is not a separate allocation: it must not be
  // freed, and the list must outlive its use.
  if (FAILED(
          SHBindToParent(list, IID_IShellFolder, reinterpret_cast<void**>(parent.put()), &child))) {
    return std::nullopt;
  }
  return Describe(*parent.get(), child, list);
}

ComPointer<IShellFolder> Desktop() {
  ComPointer<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(desktop.put()))) desktop.reset();
  return desktop;
}

}  // namespace

std::optional<ShellItem> Win32ShellNamespace::Item(const std::string& id) {
  ComScope com;
  ComPointer<IShellFolder> desktop = Desktop();
  if (!desktop) return std::nullopt;
  if (id.empty()) return DescribeDesktop(*desktop.get());
  IdList list = ParseId(*desktop.get(), id);
  if (!list) return std::nullopt;
  // A name that is not empty can also parse to the desktop's list, which has no last item for
  // DescribeList to work on.
  if (IsEmpty(list.get())) return DescribeDesktop(*desktop.get());
  return DescribeList(list.get());
}

std::vector<ShellItem> Win32ShellNamespace::Children(const std::string& id, bool files) {
  ComScope com;
  std::vector<ShellItem> children;
  ComPointer<IShellFolder> desktop = Desktop();
  if (!desktop) return children;
  IdList list = ParseId(*desktop.get(), id);
  if (!list) return children;
  ComPointer<IShellFolder> folder;
  if (IsEmpty(list.get())) {
    // The desktop is already the folder wanted, so there is nothing to bind to. Storing the raw
    // pointer adds no reference, and both smart pointers will release one, hence the AddRef.
    desktop.get()->AddRef();
    *folder.put() = desktop.get();
  } else if (FAILED(desktop->BindToObject(list.get(), nullptr, IID_IShellFolder,
                                          reinterpret_cast<void**>(folder.put())))) {
    return children;
  }
  ComPointer<IEnumIDList> items;
  const SHCONTF kinds = SHCONTF_FOLDERS | (files ? SHCONTF_NONFOLDERS : 0);
  // EnumObjects may answer S_FALSE with no enumerator when there is nothing to list, which FAILED
  // would let through.
  if (folder->EnumObjects(nullptr, kinds, items.put()) != S_OK || !items) return children;
  std::vector<IdList> found;
  ITEMIDLIST* child = nullptr;
  while (items->Next(1, &child, nullptr) == S_OK) found.emplace_back(child);
  // The folder's own order, as its views sort it: folders first, then by name.
  std::stable_sort(found.begin(), found.end(), [&](const IdList& a, const IdList& b) {
    // The order is a signed 16-bit number in the low half of the HRESULT. A code of 0xFFFF reads
    // as 65535 until the cast to short makes it -1, which puts a before b.
    return static_cast<short>(HRESULT_CODE(folder->CompareIDs(0, a.get(), b.get()))) < 0;
  });
  for (const IdList& relative : found) {
    // The enumerated lists are relative to the folder, while the path and icon lookups need the
    // list from the desktop down.
    IdList whole(ILCombine(list.get(), relative.get()));
    if (!whole) continue;
    ShellItem item = Describe(*folder.get(), relative.get(), whole.get());
    // The shell may count an archive among the folders, but Describe does not, so it is dropped
    // here when only folders are wanted.
    if (files || item.folder) children.push_back(std::move(item));
  }
  return children;
}

std::optional<std::string> Win32ShellNamespace::ParentId(const std::string& id) {
  ComScope com;
  ComPointer<IShellFolder> desktop = Desktop();
  if (!desktop || id.empty()) return std::nullopt;
  IdList list = ParseId(*desktop.get(), id);
  if (!list || IsEmpty(list.get())) return std::nullopt;
  // The list is shortened in place. A child of the desktop becomes an empty list and answers the
  // empty string, the desktop's id; no value at all means that there is no parent or that it could
  // not be found.
  ILRemoveLastID(list.get());
  if (IsEmpty(list.get())) return std::string();
  std::optional<ShellItem> parent = DescribeList(list.get());
  if (!parent) return std::nullopt;
  return parent->id;
}

std::vector<DriveItem> Win32ShellNamespace::Drives() {
  std::vector<DriveItem> drives;
  const DWORD present = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((present & (1u << i)) == 0) continue;
    DriveItem drive;
    drive.letter = static_cast<char>('A' + i);
    const std::string root = std::string(1, drive.letter) + ":\\";
    drive.type = static_cast<int>(GetDriveTypeA(root.c_str()));
    // A removable drive is not asked for its label: that would reach for its medium.
    if (drive.type != kDriveRemovable) {
      char label[MAX_PATH + 1] = {};
      // A drive that gives no label, such as an optical drive without a disc, is still listed,
      // with its name left as it was created.
      if (GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr,
                                nullptr, 0)) {
        drive.volume_name = label;
      }
    }
    SHFILEINFOA info{};
    if (SHGetFileInfoA(root.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) {
      drive.icon = info.iIcon;
    }
    drives.push_back(std::move(drive));
  }
  return drives;
}

std::optional<std::string> Win32ShellNamespace::DrivesFolderId() {
  ComScope com;
  ITEMIDLIST* drives = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives)) || drives == nullptr) {
    return std::nullopt;
  }
  // The list was allocated for the caller, so it is owned from here on and freed on both returns.
  const IdList list(drives);
  std::optional<ShellItem> folder = DescribeList(list.get());
  if (!folder) return std::nullopt;
  return folder->id;
}

// With SHGFI_USEFILEATTRIBUTES the shell goes by the name and the given attributes without
// touching the disk, so the file need not exist: a made-up a.txt gets the icon of text files.
// Failure gives -1.
int Win32ShellNamespace::TypeIcon(const std::string& name, bool folder, bool open) {
  SHFILEINFOA info{};
  const UINT flags =
      SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0);
  const DWORD attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  if (SHGetFileInfoA(name.c_str(), attributes, &info, sizeof info, flags) == 0) return -1;
  return info.iIcon;
}

}  // namespace platform
