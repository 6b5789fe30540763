// qexpack: packs a readable setup source into a compiled script, alone or appended to a copy of
// an executable. Usage: qexpack <source> <output> [<executable>]
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "tools/packer/setup_source.h"

namespace {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: qexpack <source> <output> [<executable>]\n";
    return 2;
  }
  const std::string source_path = argv[1];
  const std::string output_path = argv[2];
  const auto source = ReadWholeFile(source_path);
  if (!source) {
    std::cerr << "qexpack: cannot read " << source_path << "\n";
    return 1;
  }
  std::string output;
  if (argc == 4) {
    const auto executable = ReadWholeFile(argv[3]);
    if (!executable) {
      std::cerr << "qexpack: cannot read " << argv[3] << "\n";
      return 1;
    }
    output = *executable;
  }
  try {
    output += qex::packer::PackSetupSource(*source, source_path);
  } catch (const std::exception& error) {
    std::cerr << "qexpack: " << error.what() << "\n";
    return 1;
  }
  std::ofstream out(output_path, std::ios::binary | std::ios::trunc);
  out << output;
  out.close();
  if (!out) {
    std::cerr << "qexpack: cannot write " << output_path << "\n";
    return 1;
  }
  return 0;
}
