#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Resource strings of the grid components and the repository that offers them for translation:
// a product registers its strings by name; a translation replaces a string's text by name.
namespace framework::grid {

// A resource string: its name and the text the program carries.
struct TResString {
  std::string_view name;
  std::string_view text;
};

class TcxResourceStringsRepository {
 public:
  // Adds one named string of the product being registered.
  using TAddString = std::function<void(const TResString&)>;
  // Registers a product: `add_strings` is called at once with the adder.
  void RegisterProduct(std::string product,
                       const std::function<void(const TAddString&)>& add_strings);
  void UnRegisterProduct(const std::string& product);
  bool IsProductRegistered(const std::string& product) const;
  // The strings a product registered, in their order; empty when not registered.
  std::vector<TResString> ProductStrings(const std::string& product) const;
  // The string of this name that a registered product offers; nullptr when none does.
  const TResString* FindResString(std::string_view name) const;

  // A translation of a registered string (by name); an empty text drops it.
  void SetTranslation(std::string_view name, std::string text);
  // The text of a string: its translation, or the text the program carries.
  std::string LoadResString(const TResString& res) const;

 private:
  std::map<std::string, std::vector<TResString>> products_;
  std::map<std::string, std::string, std::less<>> translations_;
};

// The text of a string through `repository`; without one, the text the program carries.
std::string LoadResString(const TResString& res, const TcxResourceStringsRepository* repository);

}  // namespace framework::grid
