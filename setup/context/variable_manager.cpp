#include "setup/context/variable_manager.h"

#include <algorithm>
#include <memory>

#include "setup/text/text.h"

namespace qex {

TVariableManager::TVariableManager(bool case_sensitive, bool lock_reads)
    : lock_reads_(lock_reads), table_(case_sensitive, 0, 2.0) {}

void TVariableManager::Lock(bool for_write) {
  if (for_write || lock_reads_) lock_.lock();
}

void TVariableManager::Unlock(bool for_write) {
  if (for_write || lock_reads_) lock_.unlock();
}

void TVariableManager::AddValue(std::string_view name, std::string_view value) {
  std::lock_guard guard(lock_);
  CountChange(name);
  DropDeferred(name);
  table_.SetValue(name, value);
}

void TVariableManager::SetValue(std::string_view name, std::string_view value) {
  std::lock_guard guard(lock_);
  CountChange(name);
  DropDeferred(name);
  table_.SetValue(name, value);
}

void TVariableManager::Write(std::string_view name, std::string_view value, bool replace) {
  std::lock_guard guard(lock_);
  CountChange(name);
  if (!replace && table_.ContainsKey(name)) return;
  DropDeferred(name);
  table_.SetValue(name, value);
}

void TVariableManager::SetDeferredValue(std::string_view name,
                                        std::function<std::string()> compute) {
  if (name.empty()) return;
  std::lock_guard guard(lock_);
  CountChange(name);
  DropDeferred(name);
  table_.SetValue(name, {});
  deferred_.push_back(DeferredValue{std::string(name), std::move(compute)});
  has_deferred_.store(true, std::memory_order_release);
}

void TVariableManager::Clear() {
  std::lock_guard guard(lock_);
  CountChange({});
  deferred_.clear();
  has_deferred_.store(false, std::memory_order_release);
  table_.Clear();
}

void TVariableManager::Watch(std::span<const std::string_view> names) {
  std::lock_guard guard(lock_);
  watched_.clear();
  for (std::string_view name : names) {
    watched_.push_back(WatchedName{table_.HashOf(name), std::string(name)});
  }
  watched_changes_.fetch_add(1, std::memory_order_acq_rel);
}

void TVariableManager::CountChange(std::string_view name) {
  bool watched = name.empty();
  if (!watched && !watched_.empty()) {
    const uint32_t hash = table_.HashOf(name);
    for (const WatchedName& each : watched_) {
      if (each.hash == hash &&
          (table_.CaseSensitive() ? each.name == name : SameTextAscii(each.name, name))) {
        watched = true;
        break;
      }
    }
  }
  if (watched) watched_changes_.fetch_add(1, std::memory_order_acq_rel);
}

void TVariableManager::DropDeferred(std::string_view name) {
  if (!has_deferred_.load(std::memory_order_acquire)) return;
  std::erase_if(deferred_, [&](const DeferredValue& deferred) {
    return table_.CaseSensitive() ? deferred.name == name : SameTextAscii(deferred.name, name);
  });
  has_deferred_.store(!deferred_.empty(), std::memory_order_release);
}

void TVariableManager::ResolveDeferred(std::string_view name) {
  if (!has_deferred_.load(std::memory_order_acquire)) return;
  std::lock_guard guard(lock_);
  ResolveDeferredLocked(name);
}

void TVariableManager::ResolveDeferredLocked(std::string_view name) {
  for (size_t i = 0; i < deferred_.size();) {
    const std::string& deferred = deferred_[i].name;
    if (!name.empty() &&
        !(table_.CaseSensitive() ? deferred == name : SameTextAscii(deferred, name))) {
      ++i;
      continue;
    }
    // Taken off the list before it runs, so that a computation that reads the store does not
    // run itself again.
    DeferredValue taken = std::move(deferred_[i]);
    deferred_.erase(deferred_.begin() + static_cast<std::ptrdiff_t>(i));
    table_.SetValue(taken.name, taken.compute());
    CountChange(taken.name);
  }
  has_deferred_.store(!deferred_.empty(), std::memory_order_release);
}

bool TVariableManager::Exists(std::string_view name) {
  Lock(false);
  const bool found = table_.ContainsKey(name);
  Unlock(false);
  return found;
}

std::string TVariableManager::GetValue(std::string_view name) {
  std::string value;
  LookUp(name, value);
  return value;
}

bool TVariableManager::LookUp(std::string_view name, std::string& value) {
  if (name.empty()) return false;
  // One lock for both steps: a look-up runs many times a statement.
  const bool deferred = has_deferred_.load(std::memory_order_acquire);
  if (!deferred && !lock_reads_) return table_.TryGetValue(name, value);
  std::lock_guard guard(lock_);
  if (deferred) ResolveDeferredLocked(name);
  return table_.TryGetValue(name, value);
}

void TVariableManager::GetAll(std::vector<std::string>& list) {
  ResolveDeferred({});
  list.clear();
  for (auto it = table_.GetEnumerator(); it.MoveNext();) {
    TPair pair = it.Current();
    list.push_back(std::move(pair.Key));
    list.push_back(std::move(pair.Value));
  }
}

std::string TVariableManager::Expand(std::string_view text) { return ExpandFrom(text, {}, false); }

std::string TVariableManager::ExpandQuoted(std::string_view text) {
  return ExpandFrom(text, {}, true);
}

namespace {

std::string QuoteOperand(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// The names of the references that led to an inserted value, innermost first; shared, so that
// inserting a value costs one link.
struct ChainLink {
  std::string name;
  std::shared_ptr<const ChainLink> outer;
  size_t depth;
};
using Chain = std::shared_ptr<const ChainLink>;

size_t DepthOf(const Chain& chain) { return chain ? chain->depth : 0; }

Chain Extend(const Chain& chain, std::string name) {
  return std::make_shared<const ChainLink>(ChainLink{std::move(name), chain, DepthOf(chain) + 1});
}

bool OnChain(const Chain& chain, std::string_view name) {
  for (const ChainLink* link = chain.get(); link; link = link->outer.get()) {
    if (SameTextAscii(link->name, name)) return true;
  }
  return false;
}

// The text still to scan: a stack of pieces, the innermost inserted value on top, each with the
// chain that led to it. A reference may begin in an inserted value and end in the text after
// it, as when values are spliced in place.
class PendingText {
 public:
  void Push(std::string text, Chain chain) {
    remaining_ += text.size();
    pieces_.push_back(Piece{std::move(text), 0, std::move(chain)});
    Trim();
  }
  bool Empty() const { return pieces_.empty(); }
  size_t Remaining() const { return remaining_; }
  // The chain at the scan position; it includes every piece below, which were pushed earlier.
  const Chain& TopChain() const { return pieces_.back().chain; }
  // Moves the bytes before the next "$" of the top piece to `out`; false when a "$" is next.
  bool CopyRun(std::string& out) {
    Piece& top = pieces_.back();
    const size_t dollar = top.text.find('$', top.pos);
    const size_t end = dollar == std::string::npos ? top.text.size() : dollar;
    if (end == top.pos) return false;
    out.append(top.text, top.pos, end - top.pos);
    remaining_ -= end - top.pos;
    top.pos = end;
    Trim();
    return true;
  }
  void Take(size_t n, std::string* out) {
    while (n > 0) {
      Piece& top = pieces_.back();
      const size_t k = std::min(n, top.text.size() - top.pos);
      if (out) out->append(top.text, top.pos, k);
      top.pos += k;
      remaining_ -= k;
      n -= k;
      Trim();
    }
  }
  // The name after the "$" at the scan position, up to the next "$"; false without one.
  bool NameAhead(std::string& name) const {
    bool first = true;
    for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
      const size_t from = it->pos + (first ? 1 : 0);
      first = false;
      const size_t dollar = it->text.find('$', from);
      if (dollar != std::string::npos) {
        name.append(it->text, from, dollar - from);
        return true;
      }
      name.append(it->text, from, std::string::npos);
    }
    return false;
  }

 private:
  struct Piece {
    std::string text;
    size_t pos;
    Chain chain;
  };
  void Trim() {
    while (!pieces_.empty() && pieces_.back().pos == pieces_.back().text.size()) pieces_.pop_back();
  }
  std::vector<Piece> pieces_;
  size_t remaining_ = 0;
};

}  // namespace

std::string TVariableManager::ExpandFrom(std::string_view text, std::string_view origin,
                                         bool quoted) {
  if (text.find('$') == std::string_view::npos) return std::string(text);
  std::string out;
  PendingText pending;
  const Chain base = origin.empty() ? nullptr : Extend(nullptr, std::string(origin));
  const size_t base_depth = DepthOf(base);
  pending.Push(std::string(text), base);
  size_t substitutions = 0;
  while (!pending.Empty()) {
    if (pending.CopyRun(out)) continue;
    std::string name;
    const bool closed = pending.NameAhead(name);
    const Chain chain = pending.TopChain();
    const bool top_level = DepthOf(chain) == base_depth;
    std::string value;
    // A name already on the chain of references that led here would expand without end, and so
    // would a chain deeper than the limit: such references stay as written.
    bool defined = closed && DepthOf(chain) < kMaxExpansionDepth &&
                   substitutions < kMaxSubstitutions && !OnChain(chain, name) &&
                   LookUp(name, value);
    if (defined && quoted && top_level) value = QuoteOperand(ExpandFrom(value, name, false));
    if (defined &&
        out.size() + pending.Remaining() + value.size() > kMaxExpandedSize + text.size()) {
      defined = false;
    }
    if (!defined) {
      // Leave "$NAME" as written; the closing "$" may open the next reference.
      pending.Take(name.size() + 1, &out);
      continue;
    }
    pending.Take(name.size() + 2, nullptr);
    ++substitutions;
    if (quoted && top_level) {
      out += value;
    } else {
      pending.Push(std::move(value), Extend(chain, std::move(name)));
    }
  }
  return out;
}

std::string TVariableManager::ExpandValueOf(std::string_view name) {
  std::string value;
  if (!LookUp(name, value)) return {};
  return ExpandFrom(value, name, false);
}

}  // namespace qex
