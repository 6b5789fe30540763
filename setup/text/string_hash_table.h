#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace qex {

// One entry of a chain: the next entry, the key's hash, the key and the value.
struct THashItem {
  std::unique_ptr<THashItem> next;
  uint32_t hash = 0;
  std::string key;
  std::string value;
};

class THashEnumerator;

// Chained hash table with string items: buckets, count, growth and the enumeration guard.
// Tables always grow: when the count reaches the threshold the capacity doubles (32 from 0).
class TCustomHashTable {
 public:
  TCustomHashTable(const TCustomHashTable&) = delete;
  TCustomHashTable& operator=(const TCustomHashTable&) = delete;
  virtual ~TCustomHashTable();

  virtual const char* ClassName() const { return "TCustomHashTable"; }

  // Copies `source` into this table through source->AssignTo(this); nullptr counts as "nil".
  void Assign(const TCustomHashTable* source);
  // Removes every item and starts again with the initial capacity.
  void Clear();

  uint64_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }
  uint32_t Threshold() const { return threshold_; }
  double LoadFactor() const { return load_factor_; }

 protected:
  // Load factors outside 0.1..7 raise EArgumentOutOfRangeException.
  TCustomHashTable(uint32_t initial_capacity, double load_factor);

  virtual uint32_t GetGrowCapacity(uint32_t current) const;
  // The base refuses every target with EConvertError "Cannot assign a %s to a %s".
  virtual void AssignTo(TCustomHashTable* target) const;
  virtual bool KeysEqual(std::string_view a, std::string_view b) const = 0;

  // The bucket of a hash: hash mod capacity.
  uint32_t BucketOf(uint32_t hash) const;
  THashItem* Find(std::string_view key, uint32_t hash) const;
  // Inserts or replaces; raises while an enumerator is alive.
  void DoSetValue(std::string_view key, uint32_t hash, std::string_view value);
  void CheckNotIterating() const;

 private:
  friend class THashEnumerator;

  void Rehash();
  void UnlinkAll();
  void AllocateBuckets(uint32_t capacity);

  uint64_t count_ = 0;
  uint32_t initial_capacity_ = 0;
  // Live enumerators. A count, so that an inner enumerator's end does not unguard an outer one.
  mutable int iterating_ = 0;
  double load_factor_ = 0;
  uint32_t threshold_ = 0;
  std::vector<std::unique_ptr<THashItem>> buckets_;
  uint32_t capacity_ = 0;
};

// Walks the buckets in index order, each chain from its head. While it lives the table refuses
// changes.
class THashEnumerator {
 public:
  explicit THashEnumerator(const TCustomHashTable& table);
  THashEnumerator(const THashEnumerator&) = delete;
  THashEnumerator& operator=(const THashEnumerator&) = delete;
  ~THashEnumerator();

  bool MoveNext();

 protected:
  const THashItem* current_item() const { return current_; }

 private:
  const TCustomHashTable& table_;
  const THashItem* current_ = nullptr;
  uint32_t bucket_ = 0;
  bool started_ = false;
};

// String keys; the hash and the key comparison follow one case rule (ASCII fold when
// case-insensitive), so that keys that compare equal always land in the same bucket.
class TCustomStringHashTable : public TCustomHashTable {
 public:
  TCustomStringHashTable(bool case_sensitive, uint32_t initial_capacity, double load_factor);

  const char* ClassName() const override { return "TCustomStringHashTable"; }

  static uint32_t HashOf(std::string_view key, bool case_sensitive);
  uint32_t HashOf(std::string_view key) const { return HashOf(key, case_sensitive_); }
  bool CaseSensitive() const { return case_sensitive_; }

 protected:
  bool KeysEqual(std::string_view a, std::string_view b) const override;

 private:
  bool case_sensitive_;
};

struct TPair {
  std::string Key;
  std::string Value;
};

// String-to-string table with its stream format: per pair a 32-bit little-endian byte count and
// the key's bytes, then a count and the value's bytes; no header.
class TStringHashTable : public TCustomStringHashTable {
 public:
  class TPairEnumerator : public THashEnumerator {
   public:
    using THashEnumerator::THashEnumerator;
    TPair Current() const;
  };

  TStringHashTable(bool case_sensitive, uint32_t initial_capacity, double load_factor);

  const char* ClassName() const override { return "TStringHashTable"; }

  // An empty key is ignored.
  void SetValue(std::string_view key, std::string_view value);
  bool TryGetValue(std::string_view key, std::string& value) const;
  bool ContainsKey(std::string_view key) const;
  // Direct read by a precomputed hash; nullptr when absent.
  const std::string* DoGetValue(std::string_view key, uint32_t hash) const;
  TPairEnumerator GetEnumerator() const { return TPairEnumerator(*this); }

  // Clears the table, then reads pairs until the bytes end; a truncated pair raises EReadError.
  void LoadFromBytes(std::string_view bytes);
  std::string SaveToBytes() const;
  // Opens the file with writes denied to others (EFOpenError when it cannot be read).
  void LoadFromFile(platform::FileSystem& fs, const std::string& file_name);
  // Creates the file (EFCreateError when it cannot be written).
  void SaveToFile(platform::FileSystem& fs, const std::string& file_name) const;

 protected:
  void AssignTo(TCustomHashTable* target) const override;
};

}  // namespace qex
