#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/data/dataset/field.h"
#include "framework/data/dataset/format_settings.h"
#include "framework/data/dataset/variant_convert.h"

namespace framework::data {

// A failed dataset operation (wrong state, unknown field, refused post).
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Flags of Locate: case-insensitive (bit 0) and partial key (bit 1).
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// A remembered record: its 0-based index; -1 for no record.
struct TBookmark {
  int index = -1;
};

// A dataset that keeps no rows of its own: it asks its hooks for the record count, for each
// field value by record index, and to store and delete records. It keeps the cursor, the
// edit buffer, the state, and the link to a master dataset.
//
// Call sequence: add fields, Open, navigate (First/Next/...), read fields; Edit or Insert/
// Append, set fields, Post or Cancel; Delete. The hooks receive the 0-based record index.
class TEzArrayDataset {
 public:
  TEzArrayDataset();
  TEzArrayDataset(const TEzArrayDataset&) = delete;
  TEzArrayDataset& operator=(const TEzArrayDataset&) = delete;
  virtual ~TEzArrayDataset();

  TField& AddField(std::string field_name, TFieldType data_type, int size = 0);
  const std::vector<std::unique_ptr<TField>>& Fields() const { return fields_; }
  TField* FindField(const std::string& field_name) const;
  TField& FieldByName(const std::string& field_name) const;
  // Fields named in a semicolon-separated list; raises for an unknown name.
  std::vector<TField*> GetFieldList(const std::string& field_names) const;

  const struct FormatSettings& Format() const { return format_; }
  void SetFormat(const struct FormatSettings& format) { format_ = format; }

  void Open();
  void Close();
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  TDataSetState State() const { return state_; }

  // Record count as the hook gives it (-1 allowed: no rows and no place for them).
  virtual int GetRecordCount() = 0;
  int RecordCount() { return GetRecordCount(); }
  bool IsEmpty();
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  // 1-based number of the current record; 0 when there is none.
  int RecNo() const;
  void SetRecNo(int rec_no);
  // The current record's 0-based index, -1 when there is none.
  int CurrentIndex() const { return current_; }

  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();

  TBookmark GetBookmark() const;
  // Goes to the bookmarked record; a bookmark outside the records goes to the nearest record.
  void GotoBookmark(TBookmark bookmark);

  void DisableControls() { ++disable_count_; }
  void EnableControls();
  bool ControlsDisabled() const { return disable_count_ > 0; }

  // The master dataset; this dataset goes to its first record whenever the master moves.
  void SetMasterSource(TEzArrayDataset* master);
  TEzArrayDataset* MasterSource() const { return master_; }

  virtual bool Locate(const std::string& key_fields, const Variant& key_values,
                      TLocateOptions options) = 0;

  // Field access of TField.
  Variant GetFieldData(const TField& field);
  void SetFieldData(const TField& field, Variant value);

 protected:
  virtual void DoDeleteRecord(int index) = 0;
  virtual void DoGetFieldValue(TField& field, int index, Variant& value) = 0;
  virtual void DoPostData(int index) = 0;

  // Tells the base (and the details) that the cursor moved to another record.
  void CursorPosChanged();

 private:
  void CheckActive() const;
  void CheckBrowseMode();
  void MasterChanged();
  void DataSetChanged();

  std::vector<std::unique_ptr<TField>> fields_;
  struct FormatSettings format_;
  TDataSetState state_ = TDataSetState::dsInactive;
  int current_ = -1;
  int insert_return_ = -1;  // where Cancel of an insert goes back to
  bool bof_ = true;
  bool eof_ = true;
  std::vector<Variant> buffer_;  // the record being edited or inserted
  int disable_count_ = 0;
  bool changed_while_disabled_ = false;
  TEzArrayDataset* master_ = nullptr;
  std::vector<TEzArrayDataset*> details_;
};

}  // namespace framework::data
