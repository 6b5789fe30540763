#pragma once

#include <optional>
#include <span>
#include <string_view>

// The Polish texts shown when a database constraint of the warehouse, sales, production, price
// list, currency, exchange-rate and document-code tables is violated.
namespace framework::addon {

struct TVqTlumaczenie {
  std::string_view ConstraintName;  // at most 255 characters
  std::string_view Message;         // lines separated by CR LF
};

// All 324 entries in their order; two names (GM_FZ_KOD_FK, GM_RE_KOD_FK) occur twice.
std::span<const TVqTlumaczenie> ConstraintMessages();

// The message of the first entry of that name that has one.
std::optional<std::string_view> FindConstraintMessage(std::string_view constraint_name);

}  // namespace framework::addon
