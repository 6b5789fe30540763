#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qex {

// Path texts of the engine: ANSI paths with "\" between folders; a drive ends with ":".

// Appends "\" unless the path is empty or already ends with it.
std::string AddBackslash(std::string_view path);
// Drops one trailing "\".
std::string RemoveBackslash(std::string_view path);
// The folder part including its trailing "\" (or the drive's ":"); empty for a bare name.
std::string ExtractFilePath(std::string_view path);
// The drive part of a path: "C:" or a share "\\server\share"; empty for a relative path.
std::string ExtractFileDrive(std::string_view path);
// The name after the folder part.
std::string ExtractFileName(std::string_view path);
// The file name without folder and without its trailing extension.
std::string ExtractFileNameNoExt(std::string_view path);
// The extension of the file name without its leading ".".
std::string ExtensionWithoutDot(std::string_view path);
// Every '"' removed.
std::string RemoveQuotes(std::string_view path);
// Quotes removed, then one trailing "\".
std::string DequoteFolder(std::string_view path);
std::string Int64ToText(int64_t value);

// A media folder name or a path of the media file table stays inside the folder it is joined
// to: relative, without drive, parent ("..") or empty components but for one trailing backslash.
bool IsContainedMediaPath(const std::string& path);

// The path names a parent folder ("..") somewhere: joined to a folder it may leave it.
bool HasParentReference(const std::string& path);

}  // namespace qex
