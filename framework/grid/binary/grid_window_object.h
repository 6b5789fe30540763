#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "framework/api/aggreg_object.h"
#include "framework/data/xml_dataset/virtual_dataset.h"
#include "framework/grid/binary/grid_intf.h"
#include "framework/grid/binary/grid_object.h"
#include "framework/grid/grid_view.h"
#include "framework/grid/header_operations.h"
#include "framework/grid/win32/grid_form.h"

namespace framework::grid::binary {

// One grid form behind IVqGridWindow: the view with its columns, the styles and names the
// header menu looks up, the dataset it shows, and the form while ShowModal runs. The header
// menu's captions come through the unit's repository.
class TVqGridWindowObject final : public VqImplements<TVqAggregObject, IVqGridWindow> {
 public:
  explicit TVqGridWindowObject(ComPtr<TVqGridObject> unit);

  HRESULT VQ_STDCALL SetCaption(BSTR caption) override;
  HRESULT VQ_STDCALL AddColumn(const TVqGridColumnDef* column) override;
  HRESULT VQ_STDCALL AddStyle(BSTR name, uint32_t color, uint32_t text_color) override;
  HRESULT VQ_STDCALL SetContentStyles(BSTR even_style, BSTR odd_style) override;
  HRESULT VQ_STDCALL SetPopupMenuNames(BSTR odd_row_style_name, BSTR preview_column_name) override;
  HRESULT VQ_STDCALL SetFilterRowVisible(VqBool visible) override;
  HRESULT VQ_STDCALL SetDataset(data::binary::IVqVirtualDataset* data_set) override;
  HRESULT VQ_STDCALL ShowModal() override;
  HRESULT VQ_STDCALL Close() override;

  HRESULT VQ_STDCALL GetHandle(HWND* window) override;
  HRESULT VQ_STDCALL GetViewState(TVqGridViewState* state) override;
  HRESULT VQ_STDCALL GetColumnCount(int32_t order, int32_t* count) override;
  HRESULT VQ_STDCALL GetColumn(int32_t order, int32_t index, BSTR* name) override;
  HRESULT VQ_STDCALL GetColumnState(BSTR column, TVqGridColumnState* state) override;
  HRESULT VQ_STDCALL GetRowRecord(int32_t row, int32_t* record) override;
  HRESULT VQ_STDCALL GetRowLines(int32_t row, int32_t* first_line, int32_t* line_count) override;
  HRESULT VQ_STDCALL GetDisplayText(int32_t record, BSTR column, BSTR* text) override;
  HRESULT VQ_STDCALL GetValue(int32_t record, BSTR column, VqVariant* value) override;
  HRESULT VQ_STDCALL GetSearchParams(TVqGridSearchParams* params) override;
  HRESULT VQ_STDCALL GetFooterText(BSTR column, BSTR* text) override;

 protected:
  const char* ClassName() const override { return "TVqGridWindow"; }
  void* OwnInterface(const IID& iid) override;

 private:
  // Runs an operation as SafeCall does, on the form's thread while the form is shown.
  HRESULT Call(const std::function<void()>& operation);
  TGridColumn& Column(BSTR name) const;
  std::vector<TGridColumn*> Columns(int32_t order) const;
  // Shows the dataset's records again, keeping the focused row.
  void Reload();
  // The grid's data binding: an edited cell goes to the dataset's record.
  void WriteCell(int record, TGridColumn& column, const Variant& value);

  ComPtr<TVqGridObject> unit_;
  std::string caption_;
  TGridView view_;
  TComponentOwner owner_;
  std::string odd_row_style_name_;
  std::string preview_column_name_;
  // Declared before the dataset's pointer into it.
  ComPtr<data::binary::IVqVirtualDataset> data_set_;
  data::TVqVirtualDataset* dataset_ = nullptr;
  std::unique_ptr<GridForm> form_;
  // While ShowModal runs: set, and the form's window, read by calls from other threads.
  std::mutex shown_mutex_;
  bool showing_ = false;
  HWND shown_window_ = nullptr;
};

}  // namespace framework::grid::binary
