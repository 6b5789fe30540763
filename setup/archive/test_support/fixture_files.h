#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qex::archive::testing {

// The folder with the fixture archives and their originals in src/.
std::filesystem::path FixtureFolder();
std::filesystem::path Fixture(const std::string& name);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Every file and folder below `root`: relative path → content ("<folder>" for folders).
std::map<std::string, std::string> TreeContents(const std::filesystem::path& root);

// A fresh empty folder for one test, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Rewrites the two header checksums of a 7z archive with a plain header after the test patched
// header bytes.
void FixHeaderChecksums(std::vector<uint8_t>& archive);

}  // namespace qex::archive::testing
