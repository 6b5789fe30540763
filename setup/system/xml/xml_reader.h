#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "setup/system/xml/xml_document.h"
#include "setup/system/xml/xml_encoding.h"

namespace qex {

// Bounds that keep a hostile file from exhausting the setup: the size of the file and the
// nesting of its elements.
inline constexpr size_t kMaxXmlBytes = 64 * 1024 * 1024;
inline constexpr int kMaxXmlDepth = 256;

// The document read, or why it did not load (`error`).
struct XmlReadResult {
  std::optional<XmlDocument> document;
  std::string error;
};

// Reads a document from a file's bytes. The encoding comes from the byte-order mark, else from the
// declaration (UTF-8 without one). Line ends become line feeds. Only the five predefined entities
// and character references are replaced; a document type declaration is refused, so nothing
// outside the bytes is ever read and nothing expands. A document may lack the root element.
// Without `preserve_white_space` text nodes
// of white space only are dropped.
XmlReadResult ReadXmlDocument(std::string_view bytes, bool preserve_white_space,
                              CodePageConverter& converter);

}  // namespace qex
