#include "framework/data/xml_dataset/file_replace.h"

#include <fstream>
#include <system_error>

namespace framework::data {

std::filesystem::path Utf8Path(const std::string& utf8_path) {
  return std::filesystem::path(std::u8string(utf8_path.begin(), utf8_path.end()));
}

bool ReplaceFileContents(const std::string& utf8_path, std::string_view bytes, std::string& error) {
  std::filesystem::path target = Utf8Path(utf8_path);
  std::filesystem::path temporary = target;
  temporary += ".tmp~";
  std::error_code ignored;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) {
      error = "Cannot write " + utf8_path + ".tmp~";
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code rename_error;
  std::filesystem::rename(temporary, target, rename_error);
  if (rename_error) {
    error = "Cannot replace " + utf8_path + ": " + rename_error.message();
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace framework::data
