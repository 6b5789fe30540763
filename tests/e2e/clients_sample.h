#pragma once

#include <string>

namespace qex::e2e {

// A clients' document for the grid module VqSiatka.zpk: `rows` rows of name, city, date,
// amount, time spent and a description (every tenth a long one, from the third row on), made
// up from the row number.
void WriteClientsSample(const std::string& file, int rows);

}  // namespace qex::e2e
