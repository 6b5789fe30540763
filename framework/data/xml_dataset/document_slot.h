#pragma once

#include <memory>
#include <utility>

#include "framework/data/xml_dataset/xml_dom.h"

namespace framework::data {

// One document place of the XML processor: a document of its own, or a document it was
// handed (from a caller, or the adapter's data document) and only refers to. Loads go into
// its own document; clearing lets go of a handed-in document without touching its content
// and empties its own.
class DocumentSlot {
 public:
  explicit DocumentSlot(std::shared_ptr<DomDocument> own) : own_(std::move(own)), current_(own_) {}

  DomDocument& Document() { return *current_; }
  // Its own document, now current, for a load.
  DomDocument& Own() {
    current_ = own_;
    return *own_;
  }
  void Refer(std::shared_ptr<DomDocument> document) {
    if (!document) throw EDomError("Interface not supported: no DOM document");
    current_ = std::move(document);
  }
  void Clear() {
    current_ = own_;
    own_->LoadBytes("");
  }

 private:
  std::shared_ptr<DomDocument> own_;
  std::shared_ptr<DomDocument> current_;
};

}  // namespace framework::data
