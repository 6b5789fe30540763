#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "framework/data/dataset/array_dataset.h"

namespace framework::data {

class TVqVirtualDataset;

// The object that holds a virtual dataset's rows. Index is the 0-based record index the
// dataset passes to its hooks.
class IJkVirtualDataSetAdapter {
 public:
  virtual ~IJkVirtualDataSetAdapter() = default;
  virtual void DeleteRecord(TVqVirtualDataset& data_set, int index) = 0;
  virtual void GetFieldValue(TVqVirtualDataset& data_set, TField& field, int index,
                             Variant& value) = 0;
  virtual int GetRecordCount(TVqVirtualDataset& data_set) = 0;
  // False when the file did not load (see the adapter for what is kept).
  virtual bool LoadFromFile(const std::string& file_name) = 0;
  virtual bool LoadFromStream(std::istream& stream) = 0;
  virtual void PostData(TVqVirtualDataset& data_set, int index) = 0;
  virtual void SaveToFile(const std::string& file_name, bool silent,
                          const std::string& error_message, bool indent) = 0;
  virtual void SaveToStream(std::ostream& stream) = 0;
};

// One master of a detail dataset, as the adapter walks the chain.
struct TJkMasterDatasetInfo {
  std::string RootElementName;
  std::string ElementName;
  int RecordIndex = -1;  // the master's current record number minus 1; -1 without one
};

// The dataset whose rows live in an XML document: every record hook goes to the adapter.
class TVqVirtualDataset : public TEzArrayDataset {
 public:
  TVqVirtualDataset() = default;

  const std::shared_ptr<IJkVirtualDataSetAdapter>& Adapter() const { return adapter_; }
  void SetAdapter(std::shared_ptr<IJkVirtualDataSetAdapter> adapter) {
    adapter_ = std::move(adapter);
  }
  const std::string& ElementName() const { return element_name_; }
  void SetElementName(std::string name) { element_name_ = std::move(name); }
  const std::string& RootElementName() const { return root_element_name_; }
  void SetRootElementName(std::string name) { root_element_name_ = std::move(name); }
  // True: field values are attributes of the row element; False: child elements. Changing
  // it on an open dataset changes how the next reads and posts address the document.
  bool StoreInAttributes() const { return store_in_attributes_; }
  void SetStoreInAttributes(bool value) { store_in_attributes_ = value; }

  int GetRecordCount() override;
  bool Locate(const std::string& key_fields, const Variant& key_values,
              TLocateOptions options) override;

 protected:
  void DoDeleteRecord(int index) override;
  void DoGetFieldValue(TField& field, int index, Variant& value) override;
  void DoPostData(int index) override;

 private:
  IJkVirtualDataSetAdapter& RequireAdapter() const;

  std::shared_ptr<IJkVirtualDataSetAdapter> adapter_;
  std::string element_name_;
  std::string root_element_name_;
  bool store_in_attributes_ = true;
};

}  // namespace framework::data
