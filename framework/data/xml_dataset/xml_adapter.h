#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/dataset/format_settings.h"
#include "framework/data/xml_dataset/document_slot.h"
#include "framework/data/xml_dataset/virtual_dataset.h"
#include "framework/data/xml_dataset/xml_dom.h"
#include "framework/data/xml_dataset/xml_journal.h"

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

class IJkXMLMetadata {
 public:
  virtual ~IJkXMLMetadata() = default;
  // Removes the element METADANE under `node`, or under the default parent when null.
  virtual void RemoveMetadata(DomNode* node) = 0;
  // Describes the dataset's fields under METADANE of `node` or of the default parent.
  virtual void WriteMetadata(TVqVirtualDataset& data_set, DomNode* node) = 0;
};

// The target namespace that schemas for validation declare: the processor's one schema is
// added to and removed from its cache under it.
inline constexpr char kSchemaNamespace[] = "urn:ostrel:xml-dataset";

// A small XML processor: loads a source document, a schema and a stylesheet, validates,
// transforms into a memory stream and saves the result, recording each step in an optional
// journal. Streams handed in stay the caller's: they are read or written, never kept.
class IJkXMLProcessor {
 public:
  virtual ~IJkXMLProcessor() = default;
  virtual void SetLoadHandler(TJkLoadHandler handler) = 0;
  virtual void SetSaveOption(TJkSaveOption option) = 0;
  virtual bool LoadXMLFromFile(const std::string& file_name) = 0;
  virtual bool LoadXMLFromStream(std::istream& stream) = 0;
  virtual bool LoadXMLFromDOM(std::shared_ptr<DomDocument> document) = 0;
  virtual bool LoadSchemaFromFile(const std::string& file_name) = 0;
  virtual bool LoadTransformFromFile(const std::string& file_name) = 0;
  virtual bool LoadTransformFromStream(std::istream& stream) = 0;
  virtual bool LoadTransformFromDOM(std::shared_ptr<DomDocument> document) = 0;
  virtual bool Validate() = 0;
  virtual bool Transform(std::string* error_text) = 0;
  virtual const std::optional<DomParseError>& GetParseError() const = 0;
  virtual bool SaveTransformResultToFile(const std::string& file_name) = 0;
  virtual bool SaveTransformResultToStream(std::ostream& stream) = 0;
  // The result of the last transformation read from its start, or nullptr when it failed.
  virtual std::istream* GetTransformResult() = 0;
  virtual void SetPreserveWhiteSpace(bool value) = 0;
  virtual bool OpenJournal(const std::string& file_name) = 0;
  virtual void WriteJournal(std::string_view line) = 0;
  virtual void Clear() = 0;
};

// What the adapter needs of the program around it: the application's message box (OK
// button), the debug log, the journal's code page and the clock with the locale's formats.
// Without a message box the message goes to the log; without an encoder the journal is
// written in UTF-8; without a clock the local time is used.
struct XmlAdapterHost {
  std::function<void(const std::string& text, const std::string& caption)> show_message;
  std::function<void(const std::string& line)> debug_log;
  XmlJournal::Encoder journal_encoding;
  std::function<double()> now;
  FormatSettings format;
};

// Keeps the rows of a master dataset and its details in one XML document.
//
// Layout: a dataset without a master keeps its rows in the document element named its
// RootElementName; a detail's container is the first child element named its
// RootElementName inside the master's current row. Rows are the container's element
// children named ElementName; fields are attributes of the row or its child elements.
class TJkXMLVirtualDataSetAdapter : public IJkVirtualDataSetAdapter,
                                    public IJkXMLMetadata,
                                    public IJkXMLProcessor {
 public:
  TJkXMLVirtualDataSetAdapter(DomFactory& factory, XmlAdapterHost host);

  void DeleteRecord(TVqVirtualDataset& data_set, int index) override;
  void GetFieldValue(TVqVirtualDataset& data_set, TField& field, int index,
                     Variant& value) override;
  int GetRecordCount(TVqVirtualDataset& data_set) override;
  // False when the file did not load: LastParseError tells why (it keeps the error of the last
  // failed load or validation, later successes leave it), the document is left empty, and
  // while the file exists no save of this adapter writes over it.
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

  void SetLoadHandler(TJkLoadHandler handler) override { load_handler_ = std::move(handler); }
  void SetSaveOption(TJkSaveOption option) override { save_option_ = option; }
  bool LoadXMLFromFile(const std::string& file_name) override;
  bool LoadXMLFromStream(std::istream& stream) override;
  bool LoadXMLFromDOM(std::shared_ptr<DomDocument> document) override;
  bool LoadSchemaFromFile(const std::string& file_name) override;
  // Not guarded: an error of the document leaves it as an exception.
  bool LoadTransformFromFile(const std::string& file_name) override;
  bool LoadTransformFromStream(std::istream& stream) override;
  bool LoadTransformFromDOM(std::shared_ptr<DomDocument> document) override;
  bool Validate() override;
  // Empties all three slots when it gets to transforming; a transformation that fails leaves
  // no result, not even an earlier one.
  bool Transform(std::string* error_text) override;
  const std::optional<DomParseError>& GetParseError() const override { return last_parse_error_; }
  // Writes the whole result (replacing the file, so a failed write leaves the old one); false,
  // writing nothing, when the last transformation did not succeed.
  bool SaveTransformResultToFile(const std::string& file_name) override;
  bool SaveTransformResultToStream(std::ostream& stream) override;
  std::istream* GetTransformResult() override;
  // When on, white space between rows stays in the document (it never counts as rows).
  void SetPreserveWhiteSpace(bool value) override { data_document_->SetPreserveWhiteSpace(value); }
  // False, with the reason in the debug log, when the file cannot be opened.
  bool OpenJournal(const std::string& file_name) override;
  void WriteJournal(std::string_view line) override { journal_.Write(line); }
  void Clear() override;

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

  // Journal block parts: the title, "<" and the time; the end line, the time and ">".
  void BeginBlock(const std::string& title);
  void EndBlock(const std::string& end_line);
  void WriteTime();
  void WriteParseErrorBlock(const DomParseError& error);
  // Loads a stream into the slot's own document and journals the outcome; false when it failed.
  bool LoadSlotFromStream(DocumentSlot& slot, std::istream& stream, const std::string& loaded_text);
  void ClearXML();
  void ClearSchema();
  void ClearTransform();

  XmlAdapterHost host_;
  std::shared_ptr<DomDocument> data_document_;
  DocumentSlot source_document_;
  DocumentSlot transform_document_;
  std::unique_ptr<DomSchemaCache> schema_cache_;
  std::stringstream result_stream_;
  bool source_loaded_ = false;
  bool schema_loaded_ = false;
  bool schema_in_cache_ = false;  // added under kSchemaNamespace and not removed since
  bool transform_loaded_ = false;
  bool transform_succeeded_ = false;
  std::string source_file_name_;
  XmlJournal journal_;
  std::optional<DomParseError> last_parse_error_;
  TJkLoadHandler load_handler_;
  TJkSaveOption save_option_ = TJkSaveOption::jsoData;
  std::string unreadable_file_;  // an existing file that did not load: never saved over
};

}  // namespace framework::data
