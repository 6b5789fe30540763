#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qex {

// An ordered list of lines with a hashed look-up that ignores ASCII case: IndexOf finds the first
// line equal to a text in constant time. Lines are only appended, so the index stays exact.
class HashedStringList {
 public:
  HashedStringList() = default;
  explicit HashedStringList(std::vector<std::string> lines);

  void Add(std::string line);

  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  // The line at `index`; outside 0..Count()-1 raises EStringListError
  // "List index out of bounds (<index>)".
  const std::string& Get(long long index) const;
  // 0-based index of the first line equal to `text` ignoring ASCII case; -1 when none is.
  int IndexOf(std::string_view text) const;
  const std::vector<std::string>& Lines() const { return lines_; }

  bool operator==(const HashedStringList& other) const { return lines_ == other.lines_; }

 private:
  // Hash and equality that ignore ASCII case and take any text, so a look-up makes no
  // lowered copy of what it looks for.
  struct CaselessHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const;
  };
  struct CaselessEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };

  std::vector<std::string> lines_;
  // Line -> index of its first occurrence, ignoring ASCII case.
  std::unordered_map<std::string, int, CaselessHash, CaselessEqual> first_index_;
};

}  // namespace qex
