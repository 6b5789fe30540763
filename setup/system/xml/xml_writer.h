#pragma once

#include <optional>
#include <string>

#include "setup/system/xml/xml_document.h"
#include "setup/system/xml/xml_encoding.h"

namespace qex {

// How a document is laid out when written. kNone writes the nodes as they are; kFlat puts each
// node on a line of its own; kIndent also indents each level by two blanks. An element holding
// text is written on one line as it is, so no layout changes a text.
enum class XmlLayout { kNone = 0, kFlat = 1, kIndent = 2 };

// The bytes of a document, in the encoding its declaration names (without one: the encoding it
// was read in). Lines end in CR LF. A character the encoding lacks is written as a character
// reference in texts and attribute values. nullopt when the declaration is malformed or names an
// unknown encoding, a name, comment or processing instruction cannot be written in the encoding,
// or the tree holds what XML cannot (a name that is none, a control character, "--" in a comment,
// a processing instruction named "xml" other than the declaration). A document without root
// element is written as it is (it reads again with `XmlRootRule::kOptional`).
std::optional<std::string> WriteXmlDocument(const XmlDocument& document, XmlLayout layout,
                                            CodePageConverter& converter);

}  // namespace qex
