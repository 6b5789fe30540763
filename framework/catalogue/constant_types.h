#pragma once

#include <string_view>

// Record types of the framework's constant tables.
namespace framework::constants {

// A calendar date without time.
struct Date {
  int year;
  int month;
  int day;
};

// A parameter a declaration form definition knows: the section it belongs to (an index into the
// section names), its value kind (1 to 6), its default and its group (0 to 3).
struct rKnownPar {
  int section;
  std::string_view name;
  int kind;
  std::string_view default_value;
  int group;
};

}  // namespace framework::constants
