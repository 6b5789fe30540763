#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/data/xml_dataset/virtual_dataset.h"
#include "framework/data/xml_dataset/xml_dom.h"

namespace framework::data {

// What the save operations write.
enum class TJkSaveOption : uint8_t { jsoData = 0, jsoTransformResult = 1, jsoTransform = 2 };

// Called by LoadFromFile, in place of loading, with the file name.
using TJkLoadHandler = std::function<void(const std::string& file_name)>;

// Leaves an operation after the user was told; nothing more is shown.
class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("Operation aborted") {}
};

// An operation the program names but does not do yet.
class EPendingError : public std::runtime_error {
 public:
  explicit EPendingError(const std::string& what)
      : std::runtime_error("Not available yet: " + what) {}
};

class IJkXMLMetadata {
 public:
  virtual ~IJkXMLMetadata() = default;
  // Removes the element METADANE under `node`, or under the default parent when null.
  virtual void RemoveMetadata(DomNode* node) = 0;
  // Describes the dataset's fields under METADANE of `node` or of the default parent.
  virtual void WriteMetadata(TVqVirtualDataset& data_set, DomNode* node) = 0;
};

// What the adapter needs of the program around it: the application's message box (OK
// button) and the debug log. Without a message box the message goes to the log.
struct XmlAdapterHost {
  std::function<void(const std::string& text, const std::string& caption)> show_message;
  std::function<void(const std::string& line)> debug_log;
};

// Keeps the rows of a master dataset and its details in one XML document.
//
// Layout: a dataset without a master keeps its rows in the document element named its
// RootElementName; a detail's container is the first child element named its
// RootElementName inside the master's current row. Rows are the container's element
// children named ElementName; fields are attributes of the row or its child elements.
class TJkXMLVirtualDataSetAdapter : public IJkVirtualDataSetAdapter, public IJkXMLMetadata {
 public:
  TJkXMLVirtualDataSetAdapter(DomFactory& factory, XmlAdapterHost host);

  void DeleteRecord(TVqVirtualDataset& data_set, int index) override;
  void GetFieldValue(TVqVirtualDataset& data_set, TField& field, int index,
                     Variant& value) override;
  int GetRecordCount(TVqVirtualDataset& data_set) override;
  // False when the file did not load: LastParseError tells why, the document keeps what it
  // held, and while the file exists no save of this adapter writes over it.
  bool LoadFromFile(const std::string& file_name) override;
  bool LoadFromStream(std::istream& stream) override;
  void PostData(TVqVirtualDataset& data_set, int index) override;
  // Writes a temporary file beside the target and renames it over the target, so a failed
  // save leaves the old file whole.
  void SaveToFile(const std::string& file_name, bool silent, const std::string& error_message,
                  bool indent) override;
  void SaveToStream(std::ostream& stream) override;

  void RemoveMetadata(DomNode* node) override;
  void WriteMetadata(TVqVirtualDataset& data_set, DomNode* node) override;

  void SetLoadHandler(TJkLoadHandler handler) { load_handler_ = std::move(handler); }
  void SetSaveOption(TJkSaveOption option) { save_option_ = option; }
  // When on, white space between rows stays in the document (it never counts as rows).
  void SetPreserveWhiteSpace(bool value) { data_document_->SetPreserveWhiteSpace(value); }

  DomDocument& DataDocument() { return *data_document_; }
  const std::optional<DomParseError>& LastParseError() const { return last_parse_error_; }

 private:
  std::vector<TJkMasterDatasetInfo> MasterChain(TVqVirtualDataset& data_set) const;
  std::unique_ptr<DomNode> FindDataNode(TVqVirtualDataset& data_set);
  std::unique_ptr<DomNode> FindDataNodeUnder(TVqVirtualDataset& data_set, const DomNode& start);
  // `node`, or the first child of the document's first child (owned by `holder`).
  DomNode* MetadataParent(DomNode* node, std::unique_ptr<DomNode>& holder);
  std::unique_ptr<DomNode> InsertRow(TVqVirtualDataset& data_set,
                                     std::unique_ptr<DomNode> container);
  bool SaveData(const std::string& file_name, bool indent);
  void Log(const std::string& line) const;

  XmlAdapterHost host_;
  std::unique_ptr<DomDocument> data_document_;
  std::optional<DomParseError> last_parse_error_;
  TJkLoadHandler load_handler_;
  TJkSaveOption save_option_ = TJkSaveOption::jsoData;
  std::string unreadable_file_;  // an existing file that did not load: never saved over
};

}  // namespace framework::data
