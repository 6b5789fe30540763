// wzdc: compiles a dialog written in the readable text form (setup/dialogs/forms/form_text.h) into
// a dialog definition file (.wzd), and checks it the way the setup program reads it.
//
//   wzdc <dialog.txt> <dialog.wzd>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "setup/dialogs/forms/dialog_file.h"
#include "setup/dialogs/forms/form_text.h"
#include "setup/dialogs/forms/form_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: wzdc <dialog.txt> <dialog.wzd>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "wzdc: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    const std::string file = qex::WriteFormResource(qex::CompileFormText(text), "TPOOLTEMPLATE");
    qex::ReadDialogForm(file);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out.flush()) {
      std::cerr << "wzdc: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const qex::Exception& error) {
    std::cerr << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
