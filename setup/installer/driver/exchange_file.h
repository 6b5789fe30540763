#pragma once

#include <string>

#include "setup/context/run_context.h"
#include "setup/installer/driver/package_edit_calls.h"

namespace qex {

// What the property exchange file is written from.
struct ExchangeFileInputs {
  bool IsPatch = false;
  bool Removal = false;
  std::string DataFolder;
  std::string PatchSourceFolder;
  std::string MediaPath;
  std::string PropertiesText;
  std::string VariablesText;
};

// The text of the property exchange file that the package's custom actions read: triples of a
// name line, a value line and "$ex", CR LF ended: the source folder, the media path (a patch:
// its source folder), the installer properties and the variables that are no installer
// property, values expanded as paths. In a removal (not a patch) a property value with a drive
// part that names nothing existing becomes the data folder.
std::string PropertyExchangeText(RunContext& ctx, PackageEditCalls& edits,
                                 const ExchangeFileInputs& inputs);

// The file's path: <temporary folder><product code>.
std::string PropertyExchangePath(const std::string& temp_folder, const std::string& product_code);

// The file while a transaction runs: created new and exclusive (a file left by an earlier run
// is removed first), deleted when the object goes, whatever the run's outcome. The file can
// hold passwords.
class PropertyExchangeFile {
 public:
  // Raises Exception when the file cannot be created new.
  PropertyExchangeFile(RunContext& ctx, std::string path, const std::string& text);
  ~PropertyExchangeFile();
  PropertyExchangeFile(const PropertyExchangeFile&) = delete;
  PropertyExchangeFile& operator=(const PropertyExchangeFile&) = delete;

 private:
  RunContext& ctx_;
  std::string path_;
};

}  // namespace qex
