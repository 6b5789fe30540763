#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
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
// with its end, not as a string each. The look-up is indexed by the length of the text: the
// index of the lines of one length is built by the first look-up of a text of that length, not
// when the lines are read (most lists are only read line by line), and a list of parameters
// looked up by GUID indexes only its lines as long as a GUID. Look-ups may come from several
// threads at once; changes (Add, Reserve, assignment) may not run beside them.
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
  // Makes the index of the lines `length` bytes long now, with room for `expected` more of them,
  // and keeps it as lines are added: for a list whose look-ups are known to come, indexed while
  // its lines are at hand.
  void IndexLength(size_t length, size_t expected);
  void Add(std::string_view line);

  int Count() const { return static_cast<int>(ends_.size()); }
  bool Empty() const { return ends_.empty(); }
  // The line at `index`, valid while the list lives unchanged; outside 0..Count()-1 raises
  // EStringListError "List index out of bounds (<index>)".
  std::string_view Get(long long index) const {
    if (index < 0 || index >= Count()) ThrowOutOfBounds(index);
    return Line(static_cast<size_t>(index));
  }
  // 0-based index of the first line equal to `text` ignoring ASCII case; -1 when none is.
  int IndexOf(std::string_view text) const;
  // Copies of the lines.
  std::vector<std::string> Lines() const;

  bool operator==(const HashedStringList& other) const {
    return ends_ == other.ends_ && text_ == other.text_;
  }

 private:
  class Index;
  // Lengths whose index a look-up finds without the lock.
  static constexpr size_t kDirectLengths = 64;

  // The line at `index`, which lies in the list.
  [[gnu::always_inline]] std::string_view Line(size_t index) const {
    const size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_.data() + start, ends_[index] - start);
  }
  [[noreturn]] static void ThrowOutOfBounds(long long index);
  // The index of the lines `length` bytes long, made by the first look-up of that length.
  const Index& IndexOfLength(size_t length) const;
  // Publishes the indexes made (after a move) for the look-ups without the lock.
  void PublishIndexes();
  void DropIndexes();

  std::string text_;
  std::vector<uint32_t> ends_;
  // The indexes made so far, by length; made under the lock. Those of the shorter lengths are
  // also published for look-ups that take no lock.
  mutable std::map<size_t, std::unique_ptr<Index>> indexes_;
  mutable std::array<std::atomic<Index*>, kDirectLengths> direct_indexes_{};
  mutable std::mutex index_lock_;
};

// A hash of a text that ignores ASCII case: texts that SameTextAscii finds equal hash alike.
uint64_t CaselessHash(std::string_view text);

}  // namespace qex
