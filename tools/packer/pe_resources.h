#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qex::packer {

// A data resource (RCDATA) to add to a program: its name and its bytes.
struct DataResource {
  std::string name;
  std::string bytes;
};

// Adds data resources to a PE image (32- or 64-bit) that ends where its last section ends. The
// program's resource tree is rebuilt in a new last section, holding the resources it had (their
// data stays where it was) and the new ones, language neutral; a new resource replaces one of
// the same name. Names are kept in upper case, as resource compilers store them. Throws
// std::runtime_error for an image it cannot extend.
void AddDataResources(std::string& image, const std::vector<DataResource>& resources);

}  // namespace qex::packer
