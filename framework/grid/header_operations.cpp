/*
 * Answers what a header-menu item shows by layering fixed defaults, per-class overrides and forced
 * states, and keeps the list that owns the items. The list registers its operations while it is
 * constructed and hands each one a pointer back to itself. Captions and pictures later travel
 * through that pointer, to the string repository and the shared picture names. An operation must
 * therefore be added to a list before it can give a picture index or a translated caption. The
 * component owner is a plain lookup of styles and columns by name.
 */
#include "framework/grid/header_operations.h"

#include <algorithm>

namespace framework::grid {

const TcxStyle& TComponentOwner::AddStyle(TcxStyle style) {
  styles_.push_back(std::make_unique<TcxStyle>(std::move(style)));
  return *styles_.back();
}

void TComponentOwner::AddView(TGridView& view) { views_.push_back(&view); }

// With duplicate names the style added first wins; an unknown name gives nullptr.
const TcxStyle* TComponentOwner::FindStyle(std::string_view name) const {
  for (const auto& style : styles_) {
    if (style->name == name) return style.get();
  }
  return nullptr;
}

TGridColumn* TComponentOwner::FindColumn(std::string_view name) const {
  for (TGridView* view : views_) {
    // Views are asked in the order they were added, so a column name used in two views resolves to
    // the earlier view.
    if (TGridColumn* column = view->FindColumn(std::string(name))) return column;
  }
  return nullptr;
}

void TcxGridPopupMenuOperation::Execute(TcxGridPopupMenu&) {}

int TcxGridPopupMenuOperation::GetImageIndex() {
  std::string_view name = GetImageResourceName();
  if (name.empty() || !list_) return -1;
  // The index is asked for once and then kept, which stays correct because the list only appends
  // names and does not reorder or remove them.
  if (!image_index_) image_index_ = list_->LoadImage(name);
  return *image_index_;
}

std::string_view TcxGridPopupMenuOperation::GetImageResourceName() const { return {}; }

std::string TcxGridPopupMenuOperation::GetCaption(const TcxGridPopupMenu&) const {
  if (!caption_) return {};
  return list_ ? list_->LoadCaption(*caption_) : std::string(caption_->text);
}

bool TcxGridPopupMenuOperation::GetDown(const TcxGridPopupMenu&) const { return false; }

bool TcxGridPopupMenuOperation::GetDownState(const TcxGridPopupMenu& menu) const {
  // The optional is tested for presence, not for its value, so a state forced to false still wins
  // over a true answer.
  return forced_down_ ? *forced_down_ : GetDown(menu);
}

bool TcxGridPopupMenuOperation::GetEnabled(const TcxGridPopupMenu&) const { return true; }

bool TcxGridPopupMenuOperation::GetEnabledState(const TcxGridPopupMenu& menu) const {
  return forced_enabled_ ? *forced_enabled_ : GetEnabled(menu);
}

bool TcxGridPopupMenuOperation::GetVisible(const TcxGridPopupMenu&) const { return true; }

bool TcxGridPopupMenuOperation::GetVisibleState(const TcxGridPopupMenu& menu) const {
  return forced_visible_ ? *forced_visible_ : GetVisible(menu);
}

void TcxGridPopupMenuOperation::Create(TcxGridHeaderPopupMenuOperations& list) { list_ = &list; }

std::string_view TcxGridPopupMenuOperation::GetParentOperationClass() const { return {}; }

void TcxGridPopupMenuOperation::SetUp(const TResString* caption, int tag, bool begin_group) {
  caption_ = caption;
  tag_ = tag;
  begin_group_ = begin_group;
}

TcxGridHeaderPopupMenuOperations::TcxGridHeaderPopupMenuOperations(
    const TcxResourceStringsRepository* repository)
    : repository_(repository) {
  // The list's own registration; a derived list adds its operations after this.
  TcxGridHeaderPopupMenuOperations::RegisterOperations();
}

TcxGridHeaderPopupMenuOperations::~TcxGridHeaderPopupMenuOperations() = default;

TcxGridPopupMenuOperation* TcxGridHeaderPopupMenuOperations::FindByClassName(
    std::string_view class_name) const {
  for (const auto& operation : operations_) {
    if (operation->ClassName() == class_name) return operation.get();
  }
  return nullptr;
}

int TcxGridHeaderPopupMenuOperations::LoadImage(std::string_view resource_name) {
  // A name already present keeps its position, so two operations naming the same picture share one
  // index. Loading "HdrImg2" and then "HdrImg1" gives 0 and 1.
  auto found = std::find(image_names_.begin(), image_names_.end(), resource_name);
  if (found != image_names_.end()) return static_cast<int>(found - image_names_.begin());
  image_names_.emplace_back(resource_name);
  return static_cast<int>(image_names_.size()) - 1;
}

std::string TcxGridHeaderPopupMenuOperations::LoadCaption(const TResString& res) const {
  return LoadResString(res, repository_);
}

void TcxGridHeaderPopupMenuOperations::AddOperation(
    std::unique_ptr<TcxGridPopupMenuOperation> operation) {
  // The back pointer is set before the list takes ownership. The operation must not be null, and
  // the pointer holds because the list cannot be copied.
  operation->Create(*this);
  operations_.push_back(std::move(operation));
}

}  // namespace framework::grid
