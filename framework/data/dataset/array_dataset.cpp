/*
 * Keeps the cursor, the edit buffer and the master-detail links of a dataset whose rows live
 * behind hooks. Moves first go through CheckBrowseMode, which stores pending edits, then set the
 * position and call CursorPosChanged, which sends the active details to their first record. The
 * state decides where field values come from: the buffer while editing or inserting, the hook
 * while browsing. That is why the order of state changes and hook calls matters in Edit, Post and
 * Cancel.
 */
#include "framework/data/dataset/array_dataset.h"

#include <algorithm>

namespace framework::data {

TEzArrayDataset::TEzArrayDataset() = default;

TEzArrayDataset::~TEzArrayDataset() {
  // Master and details hold plain pointers to each other, so both sides are unlinked here. The
  // details stay open, without a master.
  if (master_ != nullptr) std::erase(master_->details_, this);
  for (TEzArrayDataset* detail : details_) detail->master_ = nullptr;
}

TField& TEzArrayDataset::AddField(std::string field_name, TFieldType data_type, int size) {
  // The edit buffer is sized by the field count and addressed by field index, so fields may not
  // change while the dataset is open.
  if (Active()) throw EDatabaseError("Cannot perform this operation on an open dataset");
  if (FindField(field_name) != nullptr) {
    throw EDatabaseError("Duplicate field name '" + field_name + "'");
  }
  fields_.push_back(std::make_unique<TField>(*this, std::move(field_name), data_type, size));
  fields_.back()->SetIndex(static_cast<int>(fields_.size()) - 1);
  return *fields_.back();
}

TField* TEzArrayDataset::FindField(const std::string& field_name) const {
  for (const auto& field : fields_) {
    if (field->FieldName() == field_name) return field.get();
  }
  return nullptr;
}

TField& TEzArrayDataset::FieldByName(const std::string& field_name) const {
  TField* field = FindField(field_name);
  if (field == nullptr) throw EDatabaseError("Field '" + field_name + "' not found");
  return *field;
}

std::vector<TField*> TEzArrayDataset::GetFieldList(const std::string& field_names) const {
  std::vector<TField*> list;
  size_t start = 0;
  // Empty names are skipped: "NAME;;COUNT" gives two fields and an empty text gives none. The last
  // name has no separator, so its end is the length of the text, and the next start lies beyond it
  // and ends the loop.
  while (start <= field_names.size()) {
    size_t end = field_names.find(';', start);
    if (end == std::string::npos) end = field_names.size();
    std::string name = field_names.substr(start, end - start);
    if (!name.empty()) list.push_back(&FieldByName(name));
    start = end + 1;
  }
  return list;
}

void TEzArrayDataset::Open() {
  if (Active()) return;
  // The state has to change before First, which refuses to work on a closed dataset.
  state_ = TDataSetState::dsBrowse;
  First();
}

void TEzArrayDataset::Close() {
  if (!Active()) return;
  // Closing drops a pending edit or insert instead of posting it.
  Cancel();
  state_ = TDataSetState::dsInactive;
  current_ = -1;
  bof_ = eof_ = true;
  CursorPosChanged();
}

bool TEzArrayDataset::IsEmpty() { return GetRecordCount() <= 0; }

void TEzArrayDataset::First() {
  CheckBrowseMode();
  int count = GetRecordCount();
  current_ = count > 0 ? 0 : -1;
  bof_ = true;
  eof_ = count <= 0;
  CursorPosChanged();
}

void TEzArrayDataset::Last() {
  CheckBrowseMode();
  int count = GetRecordCount();
  current_ = count > 0 ? count - 1 : -1;
  eof_ = true;
  bof_ = count <= 0;
  CursorPosChanged();
}

void TEzArrayDataset::Next() {
  CheckBrowseMode();
  if (current_ + 1 < GetRecordCount()) {
    ++current_;
    bof_ = eof_ = false;
    CursorPosChanged();
  } else {
    // The cursor stays on the last record and Bof is left alone, so with a single record First
    // followed by Next leaves both flags true.
    eof_ = true;
  }
}

void TEzArrayDataset::Prior() {
  CheckBrowseMode();
  if (current_ > 0) {
    --current_;
    bof_ = eof_ = false;
    CursorPosChanged();
  } else {
    bof_ = true;
  }
}

int TEzArrayDataset::RecNo() const {
  if (state_ == TDataSetState::dsInsert || state_ == TDataSetState::dsInactive) return 0;
  return current_ + 1;
}

void TEzArrayDataset::SetRecNo(int rec_no) {
  CheckActive();
  CheckBrowseMode();
  GotoBookmark(TBookmark{rec_no - 1});
}

void TEzArrayDataset::Edit() {
  CheckActive();
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  if (current_ < 0 || IsEmpty()) {
    Insert();
    return;
  }
  // Filled while the state is still dsBrowse, since GetFieldData would read `buffer_` itself once
  // the state is dsEdit.
  std::vector<Variant> buffer;
  buffer.reserve(fields_.size());
  for (const auto& field : fields_) buffer.push_back(GetFieldData(*field));
  buffer_ = std::move(buffer);
  state_ = TDataSetState::dsEdit;
}

void TEzArrayDataset::Insert() {
  CheckActive();
  CheckBrowseMode();
  buffer_.assign(fields_.size(), Variant::Null());
  // CheckBrowseMode may have posted an earlier edit or insert and moved the cursor, so the place
  // to return to is taken after it.
  insert_return_ = current_;
  state_ = TDataSetState::dsInsert;
}

void TEzArrayDataset::Append() {
  Insert();
  // With three records the hook gets index 3 from Append, whereas Insert passes on the index of
  // the current record. Both end on the last record after Post.
  current_ = std::max(GetRecordCount(), 0);
}

void TEzArrayDataset::Post() {
  CheckActive();
  if (state_ == TDataSetState::dsEdit) {
    // The state and the buffer are kept until the hook returns: it reads the new values through
    // the fields, and if it throws, the edit stays pending and can be corrected or cancelled.
    DoPostData(current_);
    state_ = TDataSetState::dsBrowse;
    buffer_.clear();
    CursorPosChanged();
  } else if (state_ == TDataSetState::dsInsert) {
    DoPostData(std::max(current_, 0));
    if (state_ != TDataSetState::dsInsert) return;  // the hook cancelled the insert
    state_ = TDataSetState::dsBrowse;
    buffer_.clear();
    // The stored record is the last one.
    current_ = GetRecordCount() - 1;
    bof_ = eof_ = false;
    CursorPosChanged();
  }
}

void TEzArrayDataset::Cancel() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  bool inserting = state_ == TDataSetState::dsInsert;
  // Cancelling an edit leaves the cursor alone, so the details are not told; cancelling an insert
  // goes back to the remembered record.
  state_ = TDataSetState::dsBrowse;
  buffer_.clear();
  if (inserting) GotoBookmark(TBookmark{insert_return_});
}

void TEzArrayDataset::Delete() {
  CheckActive();
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (current_ < 0 || IsEmpty()) {
    throw EDatabaseError("Cannot perform this operation on an empty dataset");
  }
  DoDeleteRecord(current_);
  state_ = TDataSetState::dsBrowse;
  buffer_.clear();
  // The same index now means the following record. Deleting index 2 of three records leaves two,
  // and the index is clamped to 1.
  GotoBookmark(TBookmark{current_});
}

TBookmark TEzArrayDataset::GetBookmark() const { return TBookmark{current_}; }

void TEzArrayDataset::GotoBookmark(TBookmark bookmark) {
  CheckActive();
  int count = GetRecordCount();
  if (count <= 0) {
    current_ = -1;
    bof_ = eof_ = true;
  } else {
    current_ = std::clamp(bookmark.index, 0, count - 1);
    bof_ = eof_ = false;
  }
  CursorPosChanged();
}

void TEzArrayDataset::EnableControls() {
  // Calls nest, and the details are told when the last disable is undone. Surplus calls are
  // ignored, so the count cannot go below zero.
  if (disable_count_ > 0 && --disable_count_ == 0 && changed_while_disabled_) {
    changed_while_disabled_ = false;
    DataSetChanged();
  }
}

void TEzArrayDataset::SetMasterSource(TEzArrayDataset* master) {
  // The walk starts at the new master itself, so a dataset cannot be its own master either. It
  // runs before any link changes, and a refusal leaves the old master in place.
  for (TEzArrayDataset* link = master; link != nullptr; link = link->master_) {
    if (link == this) throw EDatabaseError("Circular datalinks are not allowed");
  }
  if (master_ != nullptr) std::erase(master_->details_, this);
  master_ = master;
  if (master_ != nullptr) master_->details_.push_back(this);
  if (Active()) First();
}

Variant TEzArrayDataset::GetFieldData(const TField& field) {
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
    return buffer_[static_cast<size_t>(field.Index())];
  }
  if (state_ == TDataSetState::dsInactive || current_ < 0) return Variant::Null();
  // A hook that does not set the value therefore yields Null. A stored value is converted to the
  // field's type on the way out.
  Variant value = Variant::Null();
  DoGetFieldValue(*fields_[static_cast<size_t>(field.Index())], current_, value);
  return field.Typed(value);
}

void TEzArrayDataset::SetFieldData(const TField& field, Variant value) {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) {
    throw EDatabaseError("Dataset not in edit or insert mode");
  }
  buffer_[static_cast<size_t>(field.Index())] = std::move(value);
}

void TEzArrayDataset::CursorPosChanged() {
  if (ControlsDisabled()) {
    changed_while_disabled_ = true;
  } else {
    DataSetChanged();
  }
}

void TEzArrayDataset::CheckActive() const {
  if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

// Before the cursor leaves a record, pending edits are stored: the details' first, since
// their rows live inside this dataset's current row.
void TEzArrayDataset::CheckBrowseMode() {
  CheckActive();
  for (TEzArrayDataset* detail : details_) {
    if (detail->Active()) detail->CheckBrowseMode();
  }
  // Posting has to happen before the master moves: MasterChanged would also post through First,
  // but by then the master is already on another row.
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Post();
}

void TEzArrayDataset::MasterChanged() {
  if (Active()) First();
}

void TEzArrayDataset::DataSetChanged() {
  for (TEzArrayDataset* detail : details_) detail->MasterChanged();
}

}  // namespace framework::data
