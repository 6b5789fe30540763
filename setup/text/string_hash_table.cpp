/*
 * Keeps string pairs in buckets of singly linked chains, each item owned by the link before it.
 * Writes go from SetValue through the hash to DoSetValue, which grows the table if needed and then
 * replaces or inserts; reads go through Find. Enumerators raise a counter in the table, and Clear
 * and DoSetValue refuse to work while it is above zero. Copying and loading are built on Clear and
 * SetValue, so they follow the same guard and the target's own case rule.
 */
#include "setup/text/string_hash_table.h"

#include <bit>
#include <cmath>

#include "setup/text/exceptions.h"
#include "setup/text/text.h"

namespace qex {

namespace {

constexpr char kIteratingMessage[] = "Can not modify a collection while iterating";

uint32_t ThresholdFor(uint32_t capacity, double load_factor) {
  // Round half to even, as the engine's rounding always did.
  return static_cast<uint32_t>(std::nearbyint(static_cast<double>(capacity) * load_factor));
}

}  // namespace

TCustomHashTable::TCustomHashTable(uint32_t initial_capacity, double load_factor)
    : initial_capacity_(initial_capacity), load_factor_(load_factor) {
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(load_factor >= 0.1 && load_factor <= 7.0)) {
    throw EArgumentOutOfRangeException("Argument out of range");
  }
  AllocateBuckets(initial_capacity);
}

TCustomHashTable::~TCustomHashTable() { UnlinkAll(); }

void TCustomHashTable::AllocateBuckets(uint32_t capacity) {
  buckets_.clear();
  buckets_.resize(capacity);
  capacity_ = capacity;
  // A capacity of 0 gives threshold 0, so the first insertion finds the count at the threshold and
  // allocates buckets.
  threshold_ = capacity == 0 ? 0 : ThresholdFor(capacity, load_factor_);
}

uint32_t TCustomHashTable::GetGrowCapacity(uint32_t current) const {
  return current == 0 ? 32 : current * 2;
}

void TCustomHashTable::Assign(const TCustomHashTable* source) {
  if (source == nullptr) {
    throw EConvertError(std::string("Cannot assign a nil to a ") + ClassName());
  }
  // The source does the copying because it knows its own item type; a source class without an
  // override ends in the refusal below.
  source->AssignTo(this);
}

void TCustomHashTable::AssignTo(TCustomHashTable* target) const {
  throw EConvertError(std::string("Cannot assign a ") + ClassName() + " to a " +
                      (target ? target->ClassName() : "nil"));
}

void TCustomHashTable::CheckNotIterating() const {
  if (iterating_ > 0) throw ENotSupportedException(kIteratingMessage);
}

void TCustomHashTable::UnlinkAll() {
  // One item at a time: a long chain must not recurse in destructors.
  for (auto& head : buckets_) {
    while (head) head = std::move(head->next);
  }
  count_ = 0;
}

void TCustomHashTable::Clear() {
  CheckNotIterating();
  // Chains are emptied before AllocateBuckets clears the vector, which would otherwise destroy
  // them recursively.
  UnlinkAll();
  AllocateBuckets(initial_capacity_);
}

uint32_t TCustomHashTable::BucketOf(uint32_t hash) const {
  // The tables grow by doubling from 32: a mask then does what the division does.
  return (capacity_ & (capacity_ - 1)) == 0 ? hash & (capacity_ - 1) : hash % capacity_;
}

THashItem* TCustomHashTable::Find(std::string_view key, uint32_t hash) const {
  // With no buckets there is nothing to index, so a lookup in a table that has not grown yet ends
  // here.
  if (capacity_ == 0) return nullptr;
  for (THashItem* item = buckets_[BucketOf(hash)].get(); item; item = item->next.get()) {
    // The stored hash is compared first, which spares the text comparison for most other keys in
    // the chain.
    if (item->hash == hash && KeysEqual(item->key, key)) return item;
  }
  return nullptr;
}

void TCustomHashTable::Rehash() {
  const uint32_t new_capacity = GetGrowCapacity(capacity_);
  if (new_capacity == capacity_) return;
  // The chains must leave buckets_ first, since AllocateBuckets clears it and would destroy the
  // items.
  std::vector<std::unique_ptr<THashItem>> old = std::move(buckets_);
  AllocateBuckets(new_capacity);
  for (auto& head : old) {
    while (head) {
      std::unique_ptr<THashItem> item = std::move(head);
      // The rest of the chain is saved before the item's next link is overwritten below. Items are
      // relinked, not copied, so their addresses survive growth, but the order within a chain may
      // change.
      head = std::move(item->next);
      auto& slot = buckets_[BucketOf(item->hash)];
      item->next = std::move(slot);
      slot = std::move(item);
    }
  }
}

void TCustomHashTable::DoSetValue(std::string_view key, uint32_t hash, std::string_view value) {
  CheckNotIterating();
  // Growth comes before the bucket is chosen, because a new capacity changes BucketOf. It also
  // comes before the lookup, so replacing a value in a table at its threshold doubles it as well.
  if (count_ >= threshold_) Rehash();
  if (THashItem* item = Find(key, hash)) {
    // Just the value changes: the key keeps the spelling it was first stored with.
    item->value.assign(value);
    return;
  }
  auto item = std::make_unique<THashItem>();
  item->hash = hash;
  item->key.assign(key);
  item->value.assign(value);
  auto& slot = buckets_[BucketOf(hash)];
  item->next = std::move(slot);
  slot = std::move(item);
  ++count_;
}

// The enumerator keeps a reference and its destructor writes to the table, so the table must
// outlive it.
THashEnumerator::THashEnumerator(const TCustomHashTable& table) : table_(table) {
  ++table_.iterating_;
}

THashEnumerator::~THashEnumerator() { --table_.iterating_; }

bool THashEnumerator::MoveNext() {
  // Once the end has been reached, further calls keep returning false instead of starting over.
  if (started_ && current_ == nullptr) return false;
  if (current_ != nullptr) {
    current_ = current_->next.get();
    if (current_ != nullptr) return true;
    // The chain is used up, so the search for a non-empty bucket goes on with the next one.
    ++bucket_;
  }
  started_ = true;
  while (bucket_ < table_.capacity_) {
    current_ = table_.buckets_[bucket_].get();
    if (current_ != nullptr) return true;
    ++bucket_;
  }
  return false;
}

TCustomStringHashTable::TCustomStringHashTable(bool case_sensitive, uint32_t initial_capacity,
                                               double load_factor)
    : TCustomHashTable(initial_capacity, load_factor), case_sensitive_(case_sensitive) {}

uint32_t TCustomStringHashTable::HashOf(std::string_view key, bool case_sensitive) {
  uint32_t h = 0;
  for (char ch : key) {
    const char c = case_sensitive ? ch : AsciiLower(ch);
    // The cast to uint8_t keeps bytes from 0x80 up from being sign-extended into the upper bits.
    // For "ab" the steps are 0x61, then 0xC20 ^ 0x62 = 0xC42.
    h = std::rotl(h, 5) ^ static_cast<uint8_t>(c);
  }
  return h;
}

bool TCustomStringHashTable::KeysEqual(std::string_view a, std::string_view b) const {
  return case_sensitive_ ? a == b : SameTextAscii(a, b);
}

TStringHashTable::TStringHashTable(bool case_sensitive, uint32_t initial_capacity,
                                   double load_factor)
    : TCustomStringHashTable(case_sensitive, initial_capacity, load_factor) {}

TPair TStringHashTable::TPairEnumerator::Current() const {
  // Valid only after MoveNext has returned true; before the first call and after the end there is
  // no item to read.
  const THashItem* item = current_item();
  return TPair{item->key, item->value};
}

void TStringHashTable::SetValue(std::string_view key, std::string_view value) {
  if (key.empty()) return;
  DoSetValue(key, HashOf(key), value);
}

// The hash must come from HashOf under this table's case rule, or a present key is missed. The
// pointer leads into the item, so it dies with Clear and sees later replacements.
const std::string* TStringHashTable::DoGetValue(std::string_view key, uint32_t hash) const {
  const THashItem* item = Find(key, hash);
  return item ? &item->value : nullptr;
}

bool TStringHashTable::TryGetValue(std::string_view key, std::string& value) const {
  const std::string* found = DoGetValue(key, HashOf(key));
  // On a miss the caller's `value` stays untouched.
  if (found == nullptr) return false;
  value = *found;
  return true;
}

bool TStringHashTable::ContainsKey(std::string_view key) const {
  return !key.empty() && DoGetValue(key, HashOf(key)) != nullptr;
}

void TStringHashTable::AssignTo(TCustomHashTable* target) const {
  // The cast also yields null for a null target, which the base then names "nil" in its message.
  auto* table = dynamic_cast<TStringHashTable*>(target);
  if (table == nullptr) {
    TCustomHashTable::AssignTo(target);
    return;
  }
  // Assigning a table to itself keeps it as it is (clearing first would lose every pair).
  if (table == this) return;
  table->Clear();
  for (auto it = GetEnumerator(); it.MoveNext();) {
    TPair pair = it.Current();
    // SetValue hashes again with the target's rule: "Path" and "PATH" from a case-sensitive source
    // become one entry in a case-insensitive target, with the value enumerated last.
    table->SetValue(pair.Key, pair.Value);
  }
}

namespace {

void AppendCounted(std::string& bytes, const std::string& part) {
  const uint32_t n = static_cast<uint32_t>(part.size());
  // Shifting out the bytes fixes the order whatever the machine's own: a size of 70000 (0x11170)
  // is written as 70 11 01 00.
  const char le[4] = {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                      static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 24) & 0xFF)};
  bytes.append(le, 4);
  bytes += part;
}

// The counted part at the front of `bytes`, which moves past it.
std::string ReadCounted(std::string_view& bytes) {
  if (bytes.size() < 4) throw EReadError("Stream read error");
  const auto* le = reinterpret_cast<const unsigned char*>(bytes.data());
  // The top byte is widened to unsigned before the shift, so a set high bit does not land in the
  // sign bit of an int.
  const uint32_t n = le[0] | (le[1] << 8) | (le[2] << 16) | (static_cast<uint32_t>(le[3]) << 24);
  bytes.remove_prefix(4);
  // A count beyond the end is damaged data, not a reason to allocate.
  if (n > bytes.size()) throw EReadError("Stream read error");
  std::string part(bytes.substr(0, n));
  bytes.remove_prefix(n);
  return part;
}

}  // namespace

std::string TStringHashTable::SaveToBytes() const {
  std::string bytes;
  for (auto it = GetEnumerator(); it.MoveNext();) {
    TPair pair = it.Current();
    AppendCounted(bytes, pair.Key);
    AppendCounted(bytes, pair.Value);
  }
  return bytes;
}

void TStringHashTable::LoadFromBytes(std::string_view bytes) {
  // The old pairs go first, so when damaged data raises an error the table holds the pairs read up
  // to that point.
  Clear();
  while (!bytes.empty()) {
    std::string key = ReadCounted(bytes);
    std::string value = ReadCounted(bytes);
    SetValue(key, value);
  }
}

void TStringHashTable::LoadFromFile(platform::FileSystem& fs, const std::string& file_name) {
  std::optional<std::string> bytes = fs.ReadFile(file_name);
  // Raised before anything is cleared, so a file that cannot be read leaves the table as it was.
  if (!bytes) throw EFOpenError("Cannot open file \"" + file_name + "\"");
  LoadFromBytes(*bytes);
}

void TStringHashTable::SaveToFile(platform::FileSystem& fs, const std::string& file_name) const {
  if (!fs.WriteFile(file_name, SaveToBytes())) {
    throw EFCreateError("Cannot create file \"" + file_name + "\"");
  }
}

}  // namespace qex
