#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/text/hashed_string_list.h"
#include "setup/text/prefix_coded_lines.h"

namespace qex {

// The compiled setup script appended to the setup program: 27 items of CR LF lines in a fixed
// order (the number of each item is given below). A list item is its lines up to a line that is
// exactly "$".
//
// The statement lists (items 1, 2, 4, 15, 25) have one line per statement: statement i (0-based)
// is line i of each.
struct CompiledScript {
  // 1: statement names in script order ("Set Variable", "If", ...).
  HashedStringList StatementNames;
  // 2: statement GUIDs in registry form with braces, same order.
  HashedStringList StatementIds;
  // 3: the parameter block as the one entry of ParameterLists (the start-up's ParameterLines).
  // Per statement, grouped by statement name: its GUID line, then its parameter lines; parameter
  // n is the n-th line after the GUID line. Lines "$WILD_DOLLAR$" and "$DOLLAR$" (any case) were
  // turned into "$". Read through GetStatementParam.
  std::vector<HashedStringList> ParameterLists;
  // 4: "C" for a statement that is commented out, otherwise empty.
  HashedStringList StatementFlags;
  // 5: product code (GUID).
  std::string ProductCode;
  // 6: product title; also the base of file names such as <title>.mtx.
  std::string ProductTitle;
  // 7: names of the statements served by plug-in libraries.
  HashedStringList PlugInStatements;
  // 8-13: the product's registration texts.
  std::string Publisher;
  std::string Contact;
  std::string HelpLink;
  std::string UpdateLink;
  std::string Comments;
  std::string ProductVersion;
  // 14: web media blocks, kept as stored (scrambled).
  std::vector<std::string> WebMediaBlocks;
  // 15: media folder of each statement: empty or a folder such as "OFFLINE\".
  HashedStringList MediaFolders;
  // 16: installer-cache mode.
  int32_t CacheMode = 0;
  // 17: pairs component name, size in bytes; the first name is "QUIB-PREDEF-COMPONENT".
  std::vector<std::string> Components;
  // 18: package code (GUID).
  std::string PackageCode;
  // 19: triples kind ("OFFLINE"), file path relative to its media folder, media folder.
  std::vector<std::string> MediaFiles;
  // 20: the language chooser is on: the line was exactly "TRUE".
  bool LanguageChooser = false;
  // 21: name of the script's default language ("English").
  std::string DefaultLanguage;
  // 22: pairs command header, 0-based statement index in decimal. Read through GetCommandHeader.
  HashedStringList CommandHeaders;
  // 23: pairs NAME, value of the compile-time constants. Applied by ExpandConstants.
  std::vector<std::string> CompileConstants;
  // 24: ANSI code page of the script's language (the low 32 bits of a 64-bit number).
  uint32_t CodePage = 0;
  // 25: source position of each statement: "<source path>*<line number>".
  PrefixCodedLines SourceLines;
  // 26: total progress weight of the native install actions.
  int64_t NativeWeight = 0;
  // 27: native file groups: per command header the header, "NEWHEADER", then pairs media file
  // path, target subfolder.
  std::vector<std::string> NativeHeaders;

  bool operator==(const CompiledScript&) const = default;
};

}  // namespace qex
