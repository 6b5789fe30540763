/*
 * Stores each line as a shared length plus the remaining bytes, all rests running together in one
 * string. Add compares with a full copy of the previous line, and Get and Lines rebuild by cutting
 * the line before to the shared length and appending the rest.
 */
#include "setup/text/prefix_coded_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "setup/text/exceptions.h"

namespace qex {

PrefixCodedLines::PrefixCodedLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) Add(line);
}

void PrefixCodedLines::Reserve(size_t lines) {
  ends_.reserve(ends_.size() + lines);
  shared_.reserve(shared_.size() + lines);
}

void PrefixCodedLines::Add(std::string_view line) {
  size_t shared = 0;
  if (ends_.size() % kWholeEvery != 0) {
    // Capped at 65535 because shared_ holds 16-bit lengths; a longer common beginning simply
    // leaves more in the rest.
    const size_t most = std::min({line.size(), last_.size(),
                                  size_t{std::numeric_limits<uint16_t>::max()}});
    // Eight bytes at a time, then byte by byte.
    while (shared + 8 <= most && std::memcmp(line.data() + shared, last_.data() + shared, 8) == 0) {
      shared += 8;
    }
    while (shared < most && line[shared] == last_[shared]) ++shared;
  }
  const std::string_view rest = line.substr(shared);
  // Line ends are 32-bit: the rests come to less than 4 GiB.
  if (rest.size() > UINT32_MAX - rests_.size()) throw std::length_error("PrefixCodedLines");
  rests_.append(rest);
  ends_.push_back(static_cast<uint32_t>(rests_.size()));
  shared_.push_back(static_cast<uint16_t>(shared));
  last_.assign(line);
}

std::string PrefixCodedLines::Get(long long index) const {
  if (index < 0 || index >= Count()) {
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  const size_t last = static_cast<size_t>(index);
  std::string line;
  for (size_t i = last - last % kWholeEvery; i <= last; ++i) {
    line.resize(shared_[i]);
    line.append(Rest(i));
  }
  return line;
}

std::vector<std::string> PrefixCodedLines::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(ends_.size());
  std::string line;
  for (size_t i = 0; i < ends_.size(); ++i) {
    line.resize(shared_[i]);
    line.append(Rest(i));
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qex
