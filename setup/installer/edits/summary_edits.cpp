#include "setup/installer/edits/package_database.h"
#include "setup/installer/edits/package_edits.h"

namespace qex {
namespace {

constexpr int32_t kComponent64Bit = 0x100;
constexpr int32_t kComponentDisableReflection = 0x200;
// Long file names, uncompressed, no administrative image, no elevation required.
constexpr int32_t kPlainWordCount = 8;

// The Template text of a platform name; empty for an unknown one.
std::string TemplatePlatform(const std::string& platform) {
  if (platform == "Win32") return "Intel";
  if (platform == "ia64") return "Intel64";
  if (platform == "x64") return "x64";
  return {};
}

// Writes the platform into the Template; false when it was already there.
bool WriteTemplatePlatform(PackageDatabase& package, const std::string& platform) {
  bool changed = true;
  if (auto summary = package.Summary(1)) {
    const std::string old_template = summary->GetString(platform::kSummaryTemplate).value_or("");
    const size_t semicolon = old_template.find(';');
    std::string platform_part = old_template.substr(0, semicolon);
    const std::string languages =
        semicolon == std::string::npos ? std::string() : old_template.substr(semicolon + 1);
    const std::string wanted = TemplatePlatform(platform);
    if (!wanted.empty()) {
      changed = platform_part != wanted;
      platform_part = wanted;
    }
    package.LogFailure(
        "Setting the platform of",
        summary->SetString(platform::kSummaryTemplate, platform_part + ";" + languages));
    package.LogFailure("Saving the summary information of", summary->Persist());
  }
  package.Commit();
  return changed;
}

// Marks every component 64-bit or 32-bit. A component with the reflection bit stays 32-bit in a
// 64-bit package; the bit is only that marker, so it is cleared.
void WriteComponentBitness(PackageDatabase& package, const std::string& platform) {
  {
    auto view = package.Select("SELECT `Attributes` FROM `Component`");
    if (view == nullptr) return;
    std::unique_ptr<platform::DatabaseRecord> record;
    while (view->Fetch(record) == platform::kDatabaseSuccess) {
      int32_t attributes = record->GetInteger(1).value_or(0);
      if ((attributes & kComponentDisableReflection) != 0 || platform == "Win32") {
        attributes &= ~kComponent64Bit;
      } else {
        attributes |= kComponent64Bit;
      }
      attributes &= ~kComponentDisableReflection;
      record->SetInteger(1, attributes);
      package.LogFailure("Setting the bitness of a component of",
                         view->Modify(platform::kModifyUpdate, *record));
    }
  }
  package.Commit();
}

}  // namespace

void SetMsiWordCount(const platform::Platform& seams, DebugLog& log,
                     const std::string& package_path) {
  PackageDatabase package(seams, log, package_path);
  auto summary = package.Summary(1);
  if (summary == nullptr) return;
  package.LogFailure("Setting the word count of",
                     summary->SetInteger(platform::kSummaryWordCount, kPlainWordCount));
  package.LogFailure("Saving the summary information of", summary->Persist());
  package.Commit();
}

void SetComponentBitness(const platform::Platform& seams, DebugLog& log,
                         const std::string& package_path, const std::string& platform) {
  bool changed = false;
  {
    PackageDatabase package(seams, log, package_path);
    if (!package.is_open()) return;
    changed = WriteTemplatePlatform(package, platform);
  }
  if (!changed) return;
  PackageDatabase package(seams, log, package_path);
  WriteComponentBitness(package, platform);
}

}  // namespace qex
