#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace framework::data {

std::filesystem::path Utf8Path(const std::string& utf8_path);

// Writes `bytes` to a temporary file beside `utf8_path` and renames it over the file, so
// the file is either the old one or the new one whole. False with `error` set on failure;
// the temporary file is then removed.
bool ReplaceFileContents(const std::string& utf8_path, std::string_view bytes, std::string& error);

}  // namespace framework::data
