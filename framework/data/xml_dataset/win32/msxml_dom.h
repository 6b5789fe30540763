#pragma once

#include <unknwn.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data/xml_dataset/xml_dom.h"
#include "framework/data/xml_dataset/xml_journal.h"

struct IXMLDOMParseError;

namespace framework::data {

// Makes MSXML 6 DOM documents through COM. It enters a single-threaded COM apartment on the
// creating thread for its lifetime: documents must be released before it and used on that
// thread.
std::unique_ptr<DomFactory> CreateMsxmlDomFactory();

// The seam's view of a caller's MSXML DOM document (any object that answers IXMLDOMDocument2),
// holding a reference to it; throws EDomError for another object.
std::shared_ptr<DomDocument> WrapMsxmlDocument(IUnknown* document);

// The seam's view of a caller's MSXML node (any object that answers IXMLDOMNode, a document
// too), holding a reference to it: it works on the node in place, and the elements it makes
// belong to the node's own document. Throws EDomError for another object.
std::unique_ptr<DomNode> WrapMsxmlNode(IUnknown* node);

// MSXML's own error object behind `error`, with a reference for the caller; null when the error
// did not come from MSXML.
IXMLDOMParseError* MsxmlParseErrorOf(const DomParseError& error);

// Writes journal lines in the system's ANSI code page.
XmlJournal::Encoder AnsiJournalEncoding();

// The MSXML libraries in the system folder (read with a buffer of 200 characters), without
// "msxml4.dll".
std::vector<std::string> FindInstalledMSXMLVersions();

}  // namespace framework::data
