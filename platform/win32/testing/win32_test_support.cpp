/*
 * Gives tests their fixtures on the real system: temporary folders, whole files, junctions, and
 * readers for PE headers, bitmaps and icons. Folder removal goes through RemoveTree, which works
 * depth first and needs a path that ends with a backslash. ReadFixtureFile and WriteFixtureFile
 * turn the failure results of ReadTestFile and WriteTestFile into exceptions. The picture and icon
 * readers copy pixels into plain vectors and release their GDI objects before they return.
 */
#include "platform/win32/testing/win32_test_support.h"

#include <shellapi.h>

#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/win32/handle.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// Wide calls, so that names outside the ANSI code page go too.
void RemoveTree(const std::wstring& folder) {
  // The names are appended straight to `folder`, hence the trailing backslash it must have. Single
  // failures are ignored, so a file in use stays and its folders with it.
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    std::wstring path = folder + name;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      // DeleteFileW refuses a read-only file, so the attributes are reset first.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    } else {
      // A junction is not entered, since that would delete the files of its target;
      // RemoveDirectoryW then takes away just the link.
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) RemoveTree(path + L"\\");
      RemoveDirectoryW(path.c_str());
    }
  } while (FindNextFileW(search, &data));
  FindClose(search);
}

}  // namespace

TempFolder::TempFolder(const char* name) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  path_ = std::string(temp) + name + "\\";
  // The same name always gives the same folder, so what an aborted run left there goes first.
  RemoveTree(ToWide(path_));
  CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
  RemoveTree(ToWide(path_));
  RemoveDirectoryA(path_.c_str());
}

void RemoveFolderTree(const std::string& folder) {
  std::wstring wide = ToWide(folder);
  // The search needs the backslash and RemoveDirectoryW gets the path without it: "t" becomes "t\"
  // here and "t" again below.
  if (!wide.empty() && wide.back() != L'\\') wide += L'\\';
  RemoveTree(wide);
  wide.pop_back();
  RemoveDirectoryW(wide.c_str());
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so a missing path must be
  // ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool WriteTestFile(const std::string& path, const std::string& bytes) {
  // CREATE_ALWAYS empties an existing file, and a write that stores fewer bytes than given counts
  // as a failure.
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file.valid() &&
         WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::optional<std::string> ReadTestFile(const std::string& path) {
  // Sharing for writing lets a test read a file, such as a log, that another handle still has open
  // for writing. An empty file gives an empty string, not nullopt.
  Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    bytes.append(buffer, read);
  }
  return bytes;
}

std::string ReadFixtureFile(const std::string& path) {
  std::optional<std::string> bytes = ReadTestFile(path);
  if (!bytes) throw std::runtime_error("cannot read " + path);
  return *std::move(bytes);
}

void WriteFixtureFile(const std::string& path, const std::string& bytes) {
  if (!WriteTestFile(path, bytes)) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  // Without the trailing backslash this would match names that begin with the folder's own. A
  // missing folder gives the same empty list as an empty one.
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = data.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return names;
}

std::optional<std::vector<std::string>> Utf16TextLines(const std::string& path) {
  const std::optional<std::string> bytes = ReadTestFile(path);
  if (!bytes) return std::nullopt;
  std::string text;
  // Takes the first byte of each little-endian pair, so 41 00 becomes "A"; an odd last byte is
  // dropped. A byte order mark is not removed: its FF opens the first line.
  for (size_t i = 0; i + 1 < bytes->size(); i += 2) text.push_back((*bytes)[i]);
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    // A last line without CR LF still counts. For "a\r\nb" the ends are 1 and 4 and the next start
    // is 6, past the text. A closing CR LF adds no empty line.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool CreateFolderJunction(const std::string& link, const std::string& target) {
  if (!CreateDirectoryA(link.c_str(), nullptr)) return false;
  wchar_t full_target[MAX_PATH];
  std::wstring target_wide(target.begin(), target.end());
  if (GetFullPathNameW(target_wide.c_str(), MAX_PATH, full_target, nullptr) == 0) return false;
  // The mount point needs an absolute path in the system's own namespace, which the prefix
  // selects.
  std::wstring substitute = L"\\??\\" + std::wstring(full_target);
  while (substitute.back() == L'\\') substitute.pop_back();
  const WORD name_bytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  // The mount-point reparse buffer: tag, data length, reserved, then the name offsets and
  // lengths and the substitute name followed by an empty print name.
  std::vector<BYTE> buffer(16 + name_bytes + 4, 0);
  // For a name of 8 characters, 16 bytes: the buffer has 36 bytes, the data length is 36 - 8 = 28,
  // and the print name starts at 16 + 2 = 18, behind the first name's terminator.
  auto put16 = [&buffer](size_t at, WORD value) { std::memcpy(&buffer[at], &value, 2); };
  DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(&buffer[0], &tag, 4);
  put16(4, static_cast<WORD>(buffer.size() - 8));
  put16(8, 0);
  put16(10, name_bytes);
  put16(12, static_cast<WORD>(name_bytes + 2));
  put16(14, 0);
  std::memcpy(&buffer[16], substitute.data(), name_bytes);
  // A folder opens only with the backup flag; the reparse flag addresses the link itself.
  Handle folder(CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  DWORD returned = 0;
  bool made = folder.valid() &&
              DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, buffer.data(),
                              static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
  // Closed first, because the open handle would keep the folder from being removed below.
  folder.reset();
  if (!made) RemoveDirectoryA(link.c_str());
  return made;
}

bool MachineRuns32BitPrograms() {
  char value[8] = {};
  // An unset variable gives length 0 and so true; "00" has length 2 and gives true as well.
  const DWORD length = GetEnvironmentVariableA("QEX_WINE32", value, sizeof(value));
  return !(length == 1 && value[0] == '0');
}

unsigned PeMachine(const std::string& path) {
  Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  char header[4096];
  DWORD read = 0;
  // 64 bytes are the least that hold the offset field, which fills 0x3C to 0x3F. With an offset of
  // 0x80 the machine field is read at 0x84.
  if (!file.valid() || !ReadFile(file.get(), header, sizeof header, &read, nullptr) || read < 64) {
    return 0;
  }
  uint32_t pe_offset = 0;
  std::memcpy(&pe_offset, header + 0x3C, 4);
  if (pe_offset + 6 > read || std::memcmp(header + pe_offset, "PE\0\0", 4) != 0) return 0;
  uint16_t machine = 0;
  std::memcpy(&machine, header + pe_offset + 4, 2);
  return machine;
}

std::vector<COLORREF> BalloonPictureAsShown(HMODULE module, const char* name) {
  auto* bitmap =
      static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  std::vector<COLORREF> pixels;
  if (bitmap == nullptr) return pixels;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The bottom-left pixel of 16 rows, read before the loop so that each pixel can be compared with
  // it.
  const COLORREF transparent = GetPixel(dc, 0, 15);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const COLORREF pixel = GetPixel(dc, x, y);
      pixels.push_back(pixel == transparent ? GetSysColor(COLOR_INFOBK) : pixel);
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return pixels;
}

std::vector<uint32_t> IconPixels(HICON icon) {
  std::vector<uint32_t> pixels;
  ICONINFO info{};
  // GetIconInfo makes new bitmaps for the caller, so both are deleted below. An icon without a
  // colour bitmap gives an empty result.
  if (icon == nullptr || !GetIconInfo(icon, &info)) return pixels;
  BITMAP shape{};
  if (info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof shape, &shape) != 0) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = shape.bmWidth;
    // A negative height asks for the rows from the top.
    format.bmiHeader.biHeight = -shape.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    pixels.resize(static_cast<size_t>(shape.bmWidth) * shape.bmHeight);
    HDC dc = GetDC(nullptr);
    // Fewer rows than asked for would leave zeros that look like pixels, so the result is emptied.
    if (GetDIBits(dc, info.hbmColor, 0, shape.bmHeight, pixels.data(), &format, DIB_RGB_COLORS) !=
        shape.bmHeight) {
      pixels.clear();
    }
    ReleaseDC(nullptr, dc);
  }
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return pixels;
}

FileIcons IconsOfFile(const std::string& file) {
  FileIcons icons;
  const std::wstring name = ToWide(file);
  // Index -1 without arrays asks only for the number of icons.
  icons.count = ExtractIconExW(name.c_str(), -1, nullptr, nullptr, 0);
  HICON first = nullptr;
  if (icons.count > 0 && ExtractIconExW(name.c_str(), 0, &first, nullptr, 1) == 1) {
    icons.first = IconPixels(first);
    DestroyIcon(first);
  }
  return icons;
}

std::vector<uint32_t> SystemApplicationIconPixels() {
  // LoadIconA returns a shared icon here, so nothing destroys it.
  return IconPixels(LoadIconA(nullptr, IDI_APPLICATION));
}

}  // namespace platform
