/*
 * Replaces a file by writing a temporary one and renaming it over the target, so a failed write
 * leaves the old content in place. Paths are UTF-8 strings, turned into filesystem paths by
 * Utf8Path.
 */
#include "framework/data/xml_dataset/file_replace.h"

#include <fstream>
#include <system_error>

#include "framework/data/xml_dataset/xml_dom.h"

namespace framework::data {

std::filesystem::path Utf8Path(const std::string& utf8_path) {
  // The char8_t string makes the path read the bytes as UTF-8; a plain string would be read in the
  // system's narrow encoding on Windows.
  return std::filesystem::path(std::u8string(utf8_path.begin(), utf8_path.end()));
}

bool WriteReplacingFile(const std::string& utf8_path,
                        const std::function<void(const std::string& temporary_path)>& write,
                        std::string& error) {
  // Staying in the target's folder keeps the rename on one volume.
  std::string temporary = utf8_path + ".tmp~";
  std::error_code ignored;
  try {
    write(temporary);
  } catch (const std::exception& failure) {
    error = "Cannot write " + temporary + ": " + failure.what();
    std::filesystem::remove(Utf8Path(temporary), ignored);
    return false;
  }
  std::error_code rename_error;
  std::filesystem::rename(Utf8Path(temporary), Utf8Path(utf8_path), rename_error);
  if (rename_error) {
    error = "Cannot replace " + utf8_path + ": " + rename_error.message();
    std::filesystem::remove(Utf8Path(temporary), ignored);
    return false;
  }
  return true;
}

void WriteFileBytes(const std::string& utf8_path, std::string_view bytes) {
  std::ofstream out(Utf8Path(utf8_path), std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only here; the stream is therefore checked
  // once more afterwards.
  if (out) out.close();
  if (!out) throw EDomError("Cannot write " + utf8_path);
}

}  // namespace framework::data
