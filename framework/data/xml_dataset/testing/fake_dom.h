#pragma once

#include <memory>
#include <string>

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

  bool fail_saves = false;

 private:
  std::shared_ptr<Node> document_;
  DomParseError parse_error_;
  bool preserve_white_space_ = false;
};

class FakeDomFactory : public DomFactory {
 public:
  std::unique_ptr<DomDocument> CreateDocument() override;
  // The last document made, for tests that reach into it.
  FakeDomDocument* last_document = nullptr;
};

}  // namespace framework::data::testing
