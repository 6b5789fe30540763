#pragma once

#include <mutex>
#include <vector>

#include "framework/api/aggreg_object.h"
#include "framework/grid/binary/grid_intf.h"
#include "framework/grid/popup_menu_texts.h"
#include "framework/grid/res_strings.h"

namespace framework::grid::binary {

// The program's grid unit behind IVqGrid: the resource-string repository, in which the product
// "cxGridPopupMenu" offers the menus' captions for the object's whole life, and the list of the
// grid forms on screen. Forms on any thread list themselves.
class TVqGridObject final : public VqImplements<TVqAggregObject, IVqGrid> {
 public:
  TVqGridObject();

  const TcxResourceStringsRepository& Repository() const { return repository_; }
  // A form is listed while its ShowModal runs.
  void AddShownWindow(IVqGridWindow* window);
  void RemoveShownWindow(IVqGridWindow* window);

  HRESULT VQ_STDCALL NewWindow(IVqGridWindow** window) override;
  HRESULT VQ_STDCALL GetWindowCount(int32_t* count) override;
  HRESULT VQ_STDCALL GetWindow(int32_t index, IVqGridWindow** window) override;
  HRESULT VQ_STDCALL SetTranslation(BSTR name, BSTR text) override;
  HRESULT VQ_STDCALL LoadResString(BSTR name, BSTR* text) override;

 protected:
  const char* ClassName() const override { return "TVqGrid"; }
  void* OwnInterface(const IID& iid) override;

 private:
  TcxResourceStringsRepository repository_;
  // Declared after the repository: it registers there and unregisters before it goes.
  TGridPopupMenuResStringsRegistration registration_{repository_};
  std::mutex shown_mutex_;
  std::vector<IVqGridWindow*> shown_;
};

}  // namespace framework::grid::binary
