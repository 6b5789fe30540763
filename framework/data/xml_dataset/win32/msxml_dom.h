#pragma once

#include <unknwn.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data/xml_dataset/xml_dom.h"
#include "framework/data/xml_dataset/xml_journal.h"

namespace framework::data {

// Makes MSXML 6 DOM documents through COM. It enters a single-threaded COM apartment on the
// creating thread for its lifetime: documents must be released before it and used on that
// thread.
std::unique_ptr<DomFactory> CreateMsxmlDomFactory();

// The seam's view of a caller's MSXML DOM document (any object that answers IXMLDOMDocument2),
// holding a reference to it; throws EDomError for another object.
std::shared_ptr<DomDocument> WrapMsxmlDocument(IUnknown* document);

// Writes journal lines in the system's ANSI code page.
XmlJournal::Encoder AnsiJournalEncoding();

// The MSXML libraries in the system folder (read with a buffer of 200 characters), without
// "msxml4.dll".
std::vector<std::string> FindInstalledMSXMLVersions();

}  // namespace framework::data
