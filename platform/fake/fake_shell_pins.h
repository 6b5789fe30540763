#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/shell_pins.h"

namespace platform {

// A shell whose items show the verbs a test gives them. Invoked verbs are recorded as
// "<file>: <verb>"; link properties are kept per file.
class FakeShellPins : public ShellPins {
 public:
  class Verbs : public ShellItemVerbs {
   public:
    Verbs(FakeShellPins& shell, std::string file) : shell_(shell), file_(std::move(file)) {}
    int Count() override { return static_cast<int>(shell_.verbs[file_].size()); }
    std::optional<std::string> Name(int index) override {
      const std::vector<std::string>& names = shell_.verbs[file_];
      if (index < 0 || index >= static_cast<int>(names.size())) return std::nullopt;
      return names[index];
    }
    bool Invoke(int index) override {
      const std::optional<std::string> name = Name(index);
      if (!name || shell_.refused_verbs.contains(*name)) return false;
      shell_.invoked.push_back(file_ + ": " + *name);
      return true;
    }

   private:
    FakeShellPins& shell_;
    std::string file_;
  };

  std::unique_ptr<ShellItemVerbs> ItemVerbs(const std::string& folder,
                                            const std::string& file_name) override {
    const std::string file = folder + "\\" + file_name;
    if (!verbs.contains(file)) return nullptr;
    return std::make_unique<Verbs>(*this, file);
  }
  std::string ModuleString(const std::string& module_file, uint32_t id) override {
    const auto found = strings.find({module_file, id});
    return found == strings.end() ? std::string() : found->second;
  }
  bool LinkPropertiesAvailable() override { return properties_available; }
  bool SetLinkText(const std::string& link_file, LinkProperty property, const std::string& value,
                   std::string& error_text) override {
    if (!property_error.empty()) {
      error_text = property_error;
      return false;
    }
    texts[{link_file, property}] = value;
    return true;
  }
  bool SetLinkFlag(const std::string& link_file, LinkProperty property, bool value,
                   std::string& error_text) override {
    if (!property_error.empty()) {
      error_text = property_error;
      return false;
    }
    flags[{link_file, property}] = value;
    return true;
  }
  std::optional<std::string> LinkText(const std::string& link_file,
                                      LinkProperty property) override {
    const auto found = texts.find({link_file, property});
    if (found == texts.end()) return std::nullopt;
    return found->second;
  }
  std::optional<bool> LinkFlag(const std::string& link_file, LinkProperty property) override {
    const auto found = flags.find({link_file, property});
    if (found == flags.end()) return std::nullopt;
    return found->second;
  }

  // The verb captions of each file the shell knows, by full path; a file missing here has no
  // shell item.
  std::map<std::string, std::vector<std::string>> verbs;
  // Captions whose verb the shell refuses to run.
  std::set<std::string> refused_verbs;
  std::vector<std::string> invoked;
  // String resources by module file and id.
  std::map<std::pair<std::string, uint32_t>, std::string> strings;
  bool properties_available = true;
  // Every property write fails with this text (empty: they work).
  std::string property_error;
  std::map<std::pair<std::string, LinkProperty>, std::string> texts;
  std::map<std::pair<std::string, LinkProperty>, bool> flags;
};

}  // namespace platform
