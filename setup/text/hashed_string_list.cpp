/*
 * Keeps lines end to end in one text and answers caseless look-ups from hash tables, one for each
 * line length in demand. IndexOf goes through IndexOfLength, which builds a missing table under
 * the lock and, for lengths below kDirectLengths, publishes it in an atomic slot. `indexes_` owns
 * the tables; the slots only point to them. A table holds line numbers, not text, so its methods
 * are passed the list, and Add must store a line before inserting its number.
 */
#include "setup/text/hashed_string_list.h"

#include <cstring>
#include <stdexcept>

#include "setup/text/exceptions.h"
#include "setup/text/text.h"

namespace qex {

uint64_t CaselessHash(std::string_view text) {
  // Eight lowered bytes at a time, each mixed in by a multiplication; the last one to seven
  // bytes as one more word.
  constexpr uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
  // The length is part of the start value because the last word is filled up with zeros: "a" and
  // "a" followed by a NUL give the same word.
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
  const char* bytes = text.data();
  size_t left = text.size();
  for (;; bytes += 8, left -= 8) {
    uint64_t word = 0;
    if (left >= 8) {
      std::memcpy(&word, bytes, 8);
    } else {
      for (size_t i = 0; i < left; ++i) word |= uint64_t{static_cast<uint8_t>(bytes[i])} << (8 * i);
    }
    hash = (hash ^ AsciiLower8(word)) * kMultiplier;
    hash ^= hash >> 29;
    // A text of exactly 8 bytes ends here after its one full word, and an empty text after one
    // zero word; `left` never drops below zero.
    if (left <= 8) break;
  }
  hash *= 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 32);
}

// Open addressing over the numbers of the lines of one length, keyed by their caseless hash: the
// first line of each text, no allocation per line. At most three quarters full.
class HashedStringList::Index {
 public:
  // `expected`: lines of the length still to come.
  Index(const HashedStringList& list, size_t length, size_t expected = 0) : length_(length) {
    // Counting first sizes the table once, so the inserts below need not grow it.
    size_t count = 0;
    for (size_t i = 0; i < list.ends_.size(); ++i) count += LengthOf(list, i) == length_;
    Reserve(count + expected);
    for (size_t i = 0; i < list.ends_.size(); ++i) {
      if (LengthOf(list, i) == length_) Insert(list, i);
    }
  }

  // Adds line `line`, of the index's length, unless an earlier line holds the same text.
  void Insert(const HashedStringList& list, size_t line) {
    // With 16 slots, 12 texts fit; the next gives 13 * 4 = 52 > 48 and the table grows. The slots
    // kept free are what ends the probing for a text that is not there.
    if ((used_ + 1) * 4 > slots_.size() * 3) {
      // Again from the first line, so that the first line of each text stays the one found.
      Reserve(used_ + 1);
      // Reserve has emptied the table and made room for one text more than it held, so these
      // nested calls do not grow it again.
      for (size_t earlier = 0; earlier < line; ++earlier) {
        if (LengthOf(list, earlier) == length_) Insert(list, earlier);
      }
    }
    const std::string_view text = list.Line(line);
    const uint64_t hash = CaselessHash(text);
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (slot.line < 0) {
        slot = Slot{static_cast<uint32_t>(hash), static_cast<int32_t>(line)};
        ++used_;
        return;
      }
      // The stored 32 bits of the hash only spare most text comparisons; equal hashes still need
      // equal texts. A repeated text is dropped here, which keeps the earlier line as the answer.
      if (slot.hash == static_cast<uint32_t>(hash) &&
          SameTextAscii(list.Line(static_cast<size_t>(slot.line)), text)) {
        return;
      }
    }
  }

  // `text` has the index's length.
  int Find(const HashedStringList& list, std::string_view text) const {
    const uint64_t hash = CaselessHash(text);
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.line < 0) return -1;
      if (slot.hash == static_cast<uint32_t>(hash) &&
          SameTextAscii(list.Line(static_cast<size_t>(slot.line)), text)) {
        return slot.line;
      }
    }
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    int32_t line = -1;
  };

  static size_t LengthOf(const HashedStringList& list, size_t line) {
    return list.ends_[line] - (line == 0 ? 0 : list.ends_[line - 1]);
  }

  // Empty, with room for `count` texts.
  void Reserve(size_t count) {
    // The size stays a power of two, so that `hash & mask_` picks a slot and probing wraps around.
    // 13 texts need 32 slots, as 16 * 3 < 13 * 4.
    size_t size = 16;
    while (size * 3 < count * 4) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    used_ = 0;
  }

  size_t length_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t used_ = 0;
};

HashedStringList::HashedStringList() = default;

HashedStringList::HashedStringList(const std::vector<std::string>& lines) {
  size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  Reserve(lines.size(), bytes);
  for (const std::string& line : lines) Add(line);
}

HashedStringList::HashedStringList(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) Add(line);
}

// The copy builds its own tables when look-ups ask for them. Only the text and the ends are read,
// which look-ups in `other` do not change.
HashedStringList::HashedStringList(const HashedStringList& other)
    : text_(other.text_), ends_(other.ends_) {}

HashedStringList::HashedStringList(HashedStringList&& other) noexcept
    : text_(std::move(other.text_)),
      ends_(std::move(other.ends_)),
      indexes_(std::move(other.indexes_)) {
  // The tables keep their addresses when the map moves, so their pointers can be published again.
  // The slots of `other` still point to them and must be cleared.
  PublishIndexes();
  other.DropIndexes();
}

HashedStringList& HashedStringList::operator=(const HashedStringList& other) {
  if (this != &other) {
    text_ = other.text_;
    ends_ = other.ends_;
    DropIndexes();
  }
  return *this;
}

HashedStringList& HashedStringList::operator=(HashedStringList&& other) noexcept {
  if (this != &other) {
    text_ = std::move(other.text_);
    ends_ = std::move(other.ends_);
    // PublishIndexes sets slots only for the lengths it has, so old pointers of other lengths have
    // to go first.
    DropIndexes();
    indexes_ = std::move(other.indexes_);
    PublishIndexes();
    other.DropIndexes();
  }
  return *this;
}

HashedStringList::~HashedStringList() = default;

void HashedStringList::PublishIndexes() {
  for (const auto& [length, index] : indexes_) {
    if (length < kDirectLengths)
      direct_indexes_[length].store(index.get(), std::memory_order_release);
  }
}

void HashedStringList::DropIndexes() {
  for (auto& direct : direct_indexes_) direct.store(nullptr, std::memory_order_release);
  indexes_.clear();
}

const HashedStringList::Index& HashedStringList::IndexOfLength(size_t length) const {
  // The acquire pairs with the release store: a thread that sees the pointer also sees the
  // finished table.
  if (length < kDirectLengths) {
    if (const Index* ready = direct_indexes_[length].load(std::memory_order_acquire)) return *ready;
  }
  std::lock_guard guard(index_lock_);
  std::unique_ptr<Index>& index = indexes_[length];
  // Another thread may have built the table between the load above and taking the lock.
  if (!index) {
    index = std::make_unique<Index>(*this, length);
    if (length < kDirectLengths)
      direct_indexes_[length].store(index.get(), std::memory_order_release);
  }
  return *index;
}

void HashedStringList::Reserve(size_t lines, size_t bytes) {
  ends_.reserve(ends_.size() + lines);
  text_.reserve(text_.size() + bytes);
}

// Takes no lock, so it must not run beside look-ups, just like Add. A table already there is kept,
// and `expected` then has no effect.
void HashedStringList::IndexLength(size_t length, size_t expected) {
  std::unique_ptr<Index>& index = indexes_[length];
  if (index) return;
  index = std::make_unique<Index>(*this, length, expected);
  if (length < kDirectLengths)
    direct_indexes_[length].store(index.get(), std::memory_order_release);
}

void HashedStringList::Add(std::string_view line) {
  // Line ends are 32-bit: a list holds less than 4 GiB of text.
  if (line.size() > UINT32_MAX - text_.size()) throw std::length_error("HashedStringList");
  text_.append(line);
  ends_.push_back(static_cast<uint32_t>(text_.size()));
  if (indexes_.empty()) return;
  Index* index = nullptr;
  if (line.size() < kDirectLengths) {
    // Look-ups, which make indexes, do not run beside changes.
    index = direct_indexes_[line.size()].load(std::memory_order_relaxed);
  } else if (const auto found = indexes_.find(line.size()); found != indexes_.end()) {
    index = found->second.get();
  }
  // Without a table for this length nothing is lost: the one built later goes over all lines, this
  // one included.
  if (index != nullptr) index->Insert(*this, ends_.size() - 1);
}

void HashedStringList::ThrowOutOfBounds(long long index) {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

int HashedStringList::IndexOf(std::string_view text) const {
  // Spares an empty list a table for each length asked.
  if (Empty()) return -1;
  return IndexOfLength(text.size()).Find(*this, text);
}

std::vector<std::string> HashedStringList::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(ends_.size());
  for (size_t i = 0; i < ends_.size(); ++i) lines.emplace_back(Line(i));
  return lines;
}

}  // namespace qex
