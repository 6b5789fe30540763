#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/grid/grid_types.h"
#include "framework/grid/grid_view.h"
#include "framework/grid/res_strings.h"

// The operations of the grid's column-header popup menu: what each item shows (caption,
// picture, checked, enabled, visible) and does to the view under the menu. The Win32 menu is
// built from the list in its order, each item under its parent's submenu or at the top.
namespace framework::grid {

// The form that owns the components the menu looks up by name: styles and grid columns.
class TComponentOwner {
 public:
  // The style is kept by the owner; pointers to it stay valid.
  const TcxStyle& AddStyle(TcxStyle style);
  void AddView(TGridView& view);
  const TcxStyle* FindStyle(std::string_view name) const;
  TGridColumn* FindColumn(std::string_view name) const;

 private:
  std::vector<std::unique_ptr<TcxStyle>> styles_;
  std::vector<TGridView*> views_;
};

// What the Win32 side lends the menu; an unset hook does nothing.
struct TGridPopupMenuHooks {
  std::function<void(const std::string&)> set_clipboard_text;
  // Opens the row-search dialog for a view and its column (nullptr: the focused column).
  std::function<void(TGridView&, TGridColumn*)> show_search_dialog;
  // The view of the screen's active control when that is a grid site; nullptr otherwise.
  std::function<TGridView*()> active_grid_view;
  // Gives the view's site the focus when it can take it.
  std::function<void(TGridView&)> focus_view_site;
};

// The popup-menu component as the operations see it: the view under the mouse, the column of
// the clicked header, the owner and the names of the odd-row style and the preview column.
struct TcxGridPopupMenu {
  TGridView* view = nullptr;
  TGridColumn* column = nullptr;
  TComponentOwner* owner = nullptr;
  std::string OddRowStyleName;
  std::string PreviewColumnName;
  TGridPopupMenuHooks hooks;

  bool HasViewAndColumn() const { return view != nullptr && column != nullptr; }
};

class TcxGridHeaderPopupMenuOperations;

// The base of every header operation, its virtual operations in slot order. Each state slot
// answers the slot before it unless its state was forced.
class TcxGridPopupMenuOperation {
 public:
  virtual ~TcxGridPopupMenuOperation() = default;

  virtual void Execute(TcxGridPopupMenu& menu);                        // 0
  virtual int GetImageIndex();                                         // 1
  virtual std::string_view GetImageResourceName() const;               // 2
  virtual std::string GetCaption(const TcxGridPopupMenu& menu) const;  // 3
  virtual bool GetDown(const TcxGridPopupMenu& menu) const;            // 4
  virtual bool GetDownState(const TcxGridPopupMenu& menu) const;       // 5
  virtual bool GetEnabled(const TcxGridPopupMenu& menu) const;         // 6
  virtual bool GetEnabledState(const TcxGridPopupMenu& menu) const;    // 7
  virtual bool GetVisible(const TcxGridPopupMenu& menu) const;         // 8
  virtual bool GetVisibleState(const TcxGridPopupMenu& menu) const;    // 9
  virtual void Create(TcxGridHeaderPopupMenuOperations& list);         // 10
  virtual std::string_view GetParentOperationClass() const;            // 11

  // The class name, by which children name their parent.
  virtual std::string_view ClassName() const = 0;

  int Tag() const { return tag_; }
  bool BeginGroup() const { return begin_group_; }
  const TResString* CaptionResString() const { return caption_; }

  // Forced states win over the answers of slots 4, 6 and 8; nullopt lets them answer again.
  void ForceDownState(std::optional<bool> state) { forced_down_ = state; }
  void ForceEnabledState(std::optional<bool> state) { forced_enabled_ = state; }
  void ForceVisibleState(std::optional<bool> state) { forced_visible_ = state; }

 protected:
  // What Create stores: the caption, the tag and the separator before the item.
  void SetUp(const TResString* caption, int tag, bool begin_group);
  TcxGridHeaderPopupMenuOperations* List() const { return list_; }

 private:
  TcxGridHeaderPopupMenuOperations* list_ = nullptr;
  const TResString* caption_ = nullptr;
  int tag_ = 0;
  bool begin_group_ = false;
  std::optional<bool> forced_down_;
  std::optional<bool> forced_enabled_;
  std::optional<bool> forced_visible_;
  std::optional<int> image_index_;
};

// The header menu's operations in menu order, and the image list they share: a picture is
// added (by its resource name, "HdrImg1".."HdrImg11") the first time an operation asks for it.
class TcxGridHeaderPopupMenuOperations {
 public:
  // `repository` gives translated captions; nullptr: the texts the program carries.
  explicit TcxGridHeaderPopupMenuOperations(
      const TcxResourceStringsRepository* repository = nullptr);
  virtual ~TcxGridHeaderPopupMenuOperations();
  TcxGridHeaderPopupMenuOperations(const TcxGridHeaderPopupMenuOperations&) = delete;
  TcxGridHeaderPopupMenuOperations& operator=(const TcxGridHeaderPopupMenuOperations&) = delete;

  // Adds one operation of each class, in menu order (called by the constructor).
  virtual void RegisterOperations();

  int Count() const { return static_cast<int>(operations_.size()); }
  TcxGridPopupMenuOperation& Operation(int index) const { return *operations_.at(index); }
  TcxGridPopupMenuOperation* FindByClassName(std::string_view class_name) const;

  // The shared image list: resource names in the order they were loaded.
  const std::vector<std::string>& ImageNames() const { return image_names_; }
  int LoadImage(std::string_view resource_name);

  std::string LoadCaption(const TResString& res) const;

 protected:
  void AddOperation(std::unique_ptr<TcxGridPopupMenuOperation> operation);

 private:
  const TcxResourceStringsRepository* repository_;
  std::vector<std::unique_ptr<TcxGridPopupMenuOperation>> operations_;
  std::vector<std::string> image_names_;
};

}  // namespace framework::grid
