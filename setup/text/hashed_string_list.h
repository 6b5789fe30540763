#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qex {

// An ordered list of lines with a hashed look-up that ignores ASCII case: IndexOf finds the first
// line equal to a text in constant time. Lines are only appended, so the index stays exact.
//
// A script's lists hold a line or more for each statement, and a long script's start-up pays
// for every byte of memory they take: the lines are kept one after the other in one text, each
// with its end, not as a string each. The index is built on the first look-up, not when the
// lines are read: most lists are only read line by line. Look-ups may come from several threads
// at once; changes (Add, Reserve, assignment) may not run beside them.
class HashedStringList {
 public:
  HashedStringList();
  explicit HashedStringList(const std::vector<std::string>& lines);
  HashedStringList(std::initializer_list<std::string_view> lines);
  HashedStringList(const HashedStringList& other);
  HashedStringList(HashedStringList&& other) noexcept;
  HashedStringList& operator=(const HashedStringList& other);
  HashedStringList& operator=(HashedStringList&& other) noexcept;
  ~HashedStringList();

  // Room for `lines` more lines of `bytes` bytes in all, so that a list read whole takes its
  // memory once.
  void Reserve(size_t lines, size_t bytes);
  void Add(std::string_view line);

  int Count() const { return static_cast<int>(ends_.size()); }
  bool Empty() const { return ends_.empty(); }
  // The line at `index`, valid while the list lives unchanged; outside 0..Count()-1 raises
  // EStringListError "List index out of bounds (<index>)".
  std::string_view Get(long long index) const;
  // 0-based index of the first line equal to `text` ignoring ASCII case; -1 when none is.
  int IndexOf(std::string_view text) const;
  // Copies of the lines.
  std::vector<std::string> Lines() const;

  bool operator==(const HashedStringList& other) const {
    return ends_ == other.ends_ && text_ == other.text_;
  }

 private:
  class Index;

  // The line at `index`, which lies in the list.
  std::string_view Line(size_t index) const {
    const size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(start, ends_[index] - start);
  }
  // The index, made by the first look-up.
  const Index& BuiltIndex() const;

  std::string text_;
  std::vector<uint32_t> ends_;
  // The index once made, and the same pointer for look-ups that need no lock; made under the
  // lock.
  mutable std::unique_ptr<Index> index_;
  mutable std::atomic<const Index*> ready_index_{nullptr};
  mutable std::mutex index_lock_;
};

// A hash of a text that ignores ASCII case: texts that SameTextAscii finds equal hash alike.
uint64_t CaselessHash(std::string_view text);

}  // namespace qex
