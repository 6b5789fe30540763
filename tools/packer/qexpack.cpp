// qexpack: packs a readable setup source into a compiled script, alone or appended to a copy of
// an executable, which may be given data resources first.
// Usage: qexpack <source> <output> [<executable> [<NAME>=<file> ...]]
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/packer/pe_resources.h"
#include "tools/packer/setup_source.h"

namespace {

// No value means the file could not be opened, which a caller can tell from an empty file, as that
// gives an empty string.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: qexpack <source> <output> [<executable> [<NAME>=<file> ...]]\n";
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
  std::vector<qex::packer::DataResource> resources;
  if (argc >= 4) {
    const auto executable = ReadWholeFile(argv[3]);
    if (!executable) {
      std::cerr << "qexpack: cannot read " << argv[3] << "\n";
      return 1;
    }
    output = *executable;
  }
  for (int i = 4; i < argc; ++i) {
    const std::string argument = argv[i];
    // The first equals sign parts the name from the path, so A=b=c reads the file b=c as resource
    // A.
    const size_t equals = argument.find('=');
    const auto bytes =
        equals == std::string::npos ? std::nullopt : ReadWholeFile(argument.substr(equals + 1));
    if (!bytes) {
      std::cerr << "qexpack: cannot read the resource " << argument << "\n";
      return 1;
    }
    resources.push_back({argument.substr(0, equals), *bytes});
  }
  try {
    // Resources go in before the script is appended, because AddDataResources needs an image that
    // ends with its last section.
    if (!resources.empty()) qex::packer::AddDataResources(output, resources);
    output += qex::packer::PackSetupSource(*source, source_path);
  } catch (const std::exception& error) {
    std::cerr << "qexpack: " << error.what() << "\n";
    return 1;
  }
  // Opened only once the inputs are read and packed: an earlier failure leaves an existing output
  // file as it was, and the output path may be that of an input.
  std::ofstream out(output_path, std::ios::binary | std::ios::trunc);
  out << output;
  // Closing flushes the buffered bytes, so the check below also catches a write that fails only
  // then.
  out.close();
  if (!out) {
    std::cerr << "qexpack: cannot write " << output_path << "\n";
    return 1;
  }
  return 0;
}
