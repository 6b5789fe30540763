#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/handle.h"

// windows.h names its ANSI function this way; the seam keeps the plain name.
#undef DeleteFile

namespace platform {
namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    if (!::WriteFile(file, bytes.data() + done, want, &chunk, nullptr)) return false;
    done += chunk;
  }
  return true;
}

}  // namespace

std::optional<std::string> Win32FileSystem::ReadFile(const std::string& path) {
  Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) return std::nullopt;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    if (!::ReadFile(file.get(), bytes.data() + done, want, &chunk, nullptr) || chunk == 0) {
      return std::nullopt;
    }
    done += chunk;
  }
  return bytes;
}

bool Win32FileSystem::WriteFile(const std::string& path, std::string_view bytes) {
  Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid() && WriteAll(file.get(), bytes);
}

bool Win32FileSystem::AppendFile(const std::string& path, std::string_view bytes) {
  // Others (Windows Installer writing its log) may hold the file open meanwhile.
  Handle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(file.get(), zero, nullptr, FILE_END)) return false;
  return WriteAll(file.get(), bytes);
}

std::optional<uint32_t> Win32FileSystem::Attributes(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return attributes;
  // A file held open without sharing (a page file) refuses the query; its folder entry answers.
  if (GetLastError() != ERROR_SHARING_VIOLATION || path.find_first_of("*?") != std::string::npos) {
    return std::nullopt;
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return found.dwFileAttributes;
}

bool Win32FileSystem::CreateFolderTree(const std::string& path) {
  std::string folder = path;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (folder.empty()) return false;
  auto is_folder = [this](const std::string& p) {
    auto attributes = Attributes(p);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  };
  if (is_folder(folder)) return true;
  size_t cut = folder.find_last_of("\\/");
  if (cut != std::string::npos && cut > 0) {
    std::string parent = folder.substr(0, cut);
    bool drive_root = parent.size() == 2 && parent[1] == ':';
    if (!drive_root) CreateFolderTree(parent);
  }
  return CreateDirectoryA(folder.c_str(), nullptr) || is_folder(folder);
}

void Win32FileSystem::SetFileApisToAnsi() { ::SetFileApisToANSI(); }

bool Win32FileSystem::DeleteFile(const std::string& path) { return ::DeleteFileA(path.c_str()); }

int Win32FileSystem::DriveType(const std::string& path) {
  // The root of the path's drive: "C:\" or "\\server\share\".
  std::string root;
  if (path.size() >= 2 && path[1] == ':') {
    root = path.substr(0, 2) + "\\";
  } else if (path.rfind("\\\\", 0) == 0) {
    const size_t server_end = path.find('\\', 2);
    const size_t share_end =
        server_end == std::string::npos ? std::string::npos : path.find('\\', server_end + 1);
    root = share_end == std::string::npos ? path + "\\" : path.substr(0, share_end + 1);
  } else {
    return kDriveNoRootDir;
  }
  return static_cast<int>(GetDriveTypeA(root.c_str()));
}

}  // namespace platform
