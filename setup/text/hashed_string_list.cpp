#include "setup/text/hashed_string_list.h"

#include <cstdint>

#include "setup/text/exceptions.h"
#include "setup/text/text.h"

namespace qex {

HashedStringList::HashedStringList(std::vector<std::string> lines) {
  lines_.reserve(lines.size());
  for (std::string& line : lines) Add(std::move(line));
}

size_t HashedStringList::CaselessHash::operator()(std::string_view text) const {
  // FNV-1a over the lowered bytes.
  uint64_t hash = 14695981039346656037ull;
  for (char c : text) {
    hash ^= static_cast<uint8_t>(AsciiLower(c));
    hash *= 1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

bool HashedStringList::CaselessEqual::operator()(std::string_view a, std::string_view b) const {
  return SameTextAscii(a, b);
}

void HashedStringList::Add(std::string line) {
  first_index_.try_emplace(line, Count());
  lines_.push_back(std::move(line));
}

const std::string& HashedStringList::Get(long long index) const {
  if (index < 0 || index >= Count()) {
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return lines_[static_cast<size_t>(index)];
}

int HashedStringList::IndexOf(std::string_view text) const {
  auto it = first_index_.find(text);
  return it == first_index_.end() ? -1 : it->second;
}

}  // namespace qex
