#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qex {

// An ordered list of lines that mostly begin like the line before them (a path followed by a
// number, line after line), kept small: each line is kept as the length of the beginning it
// shares with the line before and the rest. Every 16th line is kept whole, so that reading a
// line rebuilds it from at most 15 lines before it.
class PrefixCodedLines {
 public:
  PrefixCodedLines() = default;
  PrefixCodedLines(std::initializer_list<std::string_view> lines);

  // Room for `lines` more lines.
  void Reserve(size_t lines);
  void Add(std::string_view line);

  int Count() const { return static_cast<int>(ends_.size()); }
  // The line at `index`; outside 0..Count()-1 raises EStringListError
  // "List index out of bounds (<index>)".
  std::string Get(long long index) const;
  std::vector<std::string> Lines() const;

  bool operator==(const PrefixCodedLines& other) const = default;

 private:
  static constexpr size_t kWholeEvery = 16;

  std::string_view Rest(size_t index) const {
    const size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(rests_).substr(start, ends_[index] - start);
  }

  std::string rests_;
  std::vector<uint32_t> ends_;
  // The length of the beginning each line shares with the line before it.
  std::vector<uint16_t> shared_;
  // The last line added, to compare the next one with.
  std::string last_;
};

}  // namespace qex
