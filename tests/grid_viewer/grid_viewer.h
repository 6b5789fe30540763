#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/data/xml_dataset/virtual_dataset.h"
#include "framework/data/xml_dataset/xml_adapter.h"
#include "framework/grid/grid_view.h"
#include "framework/grid/header_operations.h"
#include "framework/grid/win32/duration_edit_control.h"
#include "framework/grid/win32/grid_window.h"

namespace qex::grid_viewer {

// The clients' XML document of the viewer: `rows` rows of name, city, date, amount, time spent
// and a description (every tenth a long one, from the third row on), made up from the row
// number.
void WriteSampleDataset(const std::string& file, int rows);

// What the viewer shows besides the grid's defaults.
struct GridViewerOptions {
  bool filter_row = false;  // the grid's filter row (`--filter-row` on the command line)
};

// The grid test program's window ("Siatka"): a stand-alone duration editor above a grid of the
// clients read from an XML dataset through MSXML. The grid's odd rows can be coloured with the
// style "stlOdd" and its preview shows the column "colOpis"; its footer sums the amounts and
// counts the names, its group footers the same. An edited duration cell is posted to the
// dataset, and the view reloads it. Lives on the thread that made it (MSXML's apartment).
class GridViewer {
 public:
  // False from Open when the file does not load.
  GridViewer();
  ~GridViewer();
  GridViewer(const GridViewer&) = delete;
  GridViewer& operator=(const GridViewer&) = delete;

  bool Open(const std::string& file, const GridViewerOptions& options = {});
  HWND Window() const { return window_; }
  framework::grid::GridWindow& Grid() const { return *grid_; }
  framework::grid::DurationEditControl& DurationEditor() const { return *duration_; }
  framework::grid::TGridView& View() { return view_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void DefineColumns();
  void WriteCell(int record, framework::grid::TGridColumn& column, const framework::Variant& value);

  std::unique_ptr<framework::data::DomFactory> factory_;
  std::shared_ptr<framework::data::TJkXMLVirtualDataSetAdapter> adapter_;
  framework::data::TVqVirtualDataset dataset_;
  framework::grid::TGridView view_;
  framework::grid::TComponentOwner owner_;
  HWND window_ = nullptr;
  std::unique_ptr<framework::grid::DurationEditControl> duration_;
  std::unique_ptr<framework::grid::GridWindow> grid_;
};

}  // namespace qex::grid_viewer
