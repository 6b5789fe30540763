/*
 * Keeps products and translations in separate maps that meet by string name when a text is loaded.
 * A translation may be set before its product registers and outlasts its removal, but it takes
 * effect only while some registered product offers the name.
 */
#include "framework/grid/res_strings.h"

#include <algorithm>

namespace framework::grid {

void TcxResourceStringsRepository::RegisterProduct(
    std::string product, const std::function<void(const TAddString&)>& add_strings) {
  // Collected aside first, so a callback that throws leaves an earlier registration intact;
  // otherwise the new list replaces the old one. The copies hold views, so the characters behind
  // them must outlive the registration.
  std::vector<TResString> strings;
  add_strings([&strings](const TResString& res) { strings.push_back(res); });
  products_[std::move(product)] = std::move(strings);
}

void TcxResourceStringsRepository::UnRegisterProduct(const std::string& product) {
  products_.erase(product);
}

bool TcxResourceStringsRepository::IsProductRegistered(const std::string& product) const {
  return products_.contains(product);
}

std::vector<TResString> TcxResourceStringsRepository::ProductStrings(
    const std::string& product) const {
  auto found = products_.find(product);
  return found == products_.end() ? std::vector<TResString>{} : found->second;
}

const TResString* TcxResourceStringsRepository::FindResString(std::string_view name) const {
  for (const auto& [product, strings] : products_) {
    for (const TResString& res : strings) {
      // Points into the stored list, so it is valid until that product is registered again or
      // removed. If several products offer the name, the first by product name wins.
      if (res.name == name) return &res;
    }
  }
  return nullptr;
}

void TcxResourceStringsRepository::SetTranslation(std::string_view name, std::string text) {
  if (text.empty()) {
    if (auto found = translations_.find(name); found != translations_.end()) {
      translations_.erase(found);
    }
    return;
  }
  translations_.insert_or_assign(std::string(name), std::move(text));
}

std::string TcxResourceStringsRepository::LoadResString(const TResString& res) const {
  // Only strings a registered product offers are translated.
  for (const auto& [product, strings] : products_) {
    bool offered = std::any_of(strings.begin(), strings.end(),
                               [&res](const TResString& s) { return s.name == res.name; });
    if (!offered) continue;
    if (auto found = translations_.find(res.name); found != translations_.end()) {
      return found->second;
    }
    // Translations are keyed by string name alone, so another product offering the same name could
    // not change the result.
    break;
  }
  return std::string(res.text);
}

std::string LoadResString(const TResString& res, const TcxResourceStringsRepository* repository) {
  return repository ? repository->LoadResString(res) : std::string(res.text);
}

}  // namespace framework::grid
