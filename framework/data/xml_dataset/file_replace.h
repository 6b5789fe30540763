#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace framework::data {

std::filesystem::path Utf8Path(const std::string& utf8_path);

// Has `write` make a temporary file beside `utf8_path` (it gets the temporary path and
// throws on failure) and renames it over the file, so the file is either the old one or the
// new one whole. False with `error` set on failure; the temporary file is then removed.
bool WriteReplacingFile(const std::string& utf8_path,
                        const std::function<void(const std::string& temporary_path)>& write,
                        std::string& error);

// Writes `bytes` to the file; throws EDomError on failure.
void WriteFileBytes(const std::string& utf8_path, std::string_view bytes);

}  // namespace framework::data
