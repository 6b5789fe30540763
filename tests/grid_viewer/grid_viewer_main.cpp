// The grid test program: shows the clients of an XML dataset (the file named on the command
// line, or a sample of 300 rows written beside the program) in the grid window;
// `--filter-row` shows the grid's filter row.
#include <windows.h>

#include <string>

#include "tests/grid_viewer/grid_viewer.h"

int main(int argc, char** argv) {
  std::string file;
  qex::grid_viewer::GridViewerOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--filter-row") {
      options.filter_row = true;
    } else {
      file = argv[i];
    }
  }
  if (file.empty()) {
    file = "grid_viewer_sample.xml";
    qex::grid_viewer::WriteSampleDataset(file, 300);
  }
  qex::grid_viewer::GridViewer viewer;
  if (!viewer.Open(file, options)) return 2;
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(viewer.Window(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
