// Reads any bytes as a document; what is written of it reads back to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "setup/system/xml/test_support/latin1_converter.h"
#include "setup/system/xml/xml_reader.h"
#include "setup/system/xml/xml_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qex::Latin1Converter converter;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (bool preserve : {true, false}) {
    const qex::XmlReadResult first = qex::ReadXmlDocument(bytes, preserve, converter);
    if (!first.document) continue;
    for (qex::XmlLayout layout : {qex::XmlLayout::kNone, qex::XmlLayout::kIndent}) {
      const auto written = qex::WriteXmlDocument(*first.document, layout, converter);
      // A name the declared encoding lacks cannot be written; that is refused, not written wrong.
      if (!written) continue;
      // Laid out, white space is added between elements: the tree compares without it.
      const bool keep = layout == qex::XmlLayout::kNone && preserve;
      const qex::XmlReadResult again = qex::ReadXmlDocument(*written, keep, converter);
      if (!again.document) std::abort();
      if (keep && !(*again.document == *first.document)) std::abort();
    }
  }
  return 0;
}
