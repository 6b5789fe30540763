#pragma once

#include <string>
#include <vector>

#include "setup/text/hashed_string_list.h"

namespace qex {

// The translations of statement parameters for the run language: three parallel line lists from
// the support folder. Line k of Keys holds the GUID of the statement whose parameter Originals[k]
// translates into Translated[k]; a statement's lines start with its parameter 1. Read by
// LocalizeParam.
struct ParameterTranslations {
  // <product title>.mtx
  HashedStringList Keys;
  // translations.Original
  std::vector<std::string> Originals;
  // translations.<language>
  std::vector<std::string> Translated;
};

}  // namespace qex
