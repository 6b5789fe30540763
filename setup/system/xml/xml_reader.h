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

// Whether a document must hold a root element, as XML wants. The file statements also take a
// file without one (empty, or a declaration and comments only): a document whose root they
// make, or removed themselves.
enum class XmlRootRule { kRequired, kOptional };

// Reads a document from a file's bytes. The encoding comes from the byte-order mark, else from the
// declaration (UTF-8 without one). The declaration stands only at the very start and is read by
// XML's rules; no other processing instruction may be named "xml" in any case. Line ends become
// line feeds. Only the five predefined entities and character references are replaced; a
// document type declaration is refused, so nothing outside the bytes is ever read and nothing
// expands. Without `preserve_white_space` text nodes of white space only are dropped.
XmlReadResult ReadXmlDocument(std::string_view bytes, bool preserve_white_space,
                              CodePageConverter& converter,
                              XmlRootRule root_rule = XmlRootRule::kRequired);

}  // namespace qex
