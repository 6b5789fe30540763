#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/xml_dataset/xml_dom.h"

namespace framework::data::testing {

// An in-memory document for tests: parses and writes plain XML text (bytes kept as they
// are, no re-encoding), keeps text and comment nodes, and can be told to fail its saves.
class FakeDomDocument : public DomDocument {
 public:
  struct Node;
  FakeDomDocument();
  ~FakeDomDocument() override;

  std::unique_ptr<DomNode> Root() override;
  bool Load(const std::string& file_name) override;
  bool LoadBytes(std::string_view bytes) override;
  DomParseError ParseError() const override { return parse_error_; }
  void InsertProcessingInstructionFirst(std::string_view target, std::string_view data) override;
  std::string Save() override;
  void SaveToFile(const std::string& file_name) override;
  std::string SaveIndented() override;
  void SetPreserveWhiteSpace(bool value) override { preserve_white_space_ = value; }
  void SetValidateOnParse(bool value) override { validate_on_parse = value; }
  // Answers `validation_error`, or no error.
  DomParseError ValidateAgainst(DomSchemaCache& schemas) override;
  // The source's saved text, or EDomError when `fail_transforms` is set.
  std::string TransformToBytes(DomDocument& source) override;

  bool fail_saves = false;
  bool fail_transforms = false;
  bool validate_on_parse = false;
  std::optional<DomParseError> validation_error;
  DomSchemaCache* validated_with = nullptr;

 private:
  std::shared_ptr<Node> document_;
  DomParseError parse_error_;
  bool preserve_white_space_ = false;
};

// Schemas by namespace; a file is a schema when it holds an element "schema".
class FakeSchemaCache : public DomSchemaCache {
 public:
  void Add(std::string_view target_namespace, const std::string& file_name) override;
  void Remove(std::string_view target_namespace) override;
  std::map<std::string, std::string, std::less<>> schemas;
};

class FakeDomFactory : public DomFactory {
 public:
  std::unique_ptr<DomDocument> CreateDocument() override;
  std::unique_ptr<DomDocument> CreateStylesheetDocument() override;
  std::unique_ptr<DomSchemaCache> CreateSchemaCache() override;
  // Every document made, in order, for tests that reach into them.
  std::vector<FakeDomDocument*> documents;
  FakeSchemaCache* last_schema_cache = nullptr;
};

}  // namespace framework::data::testing
