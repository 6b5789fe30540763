// Reads any bytes as a document; what is written of it reads back to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "setup/system/xml/test_support/latin1_converter.h"
#include "setup/system/xml/xml_reader.h"
#include "setup/system/xml/xml_writer.h"

namespace {

// Stops the run unless the bytes read, with or without white space, to the tree.
void ExpectTree(std::string_view bytes, bool preserve, qex::XmlRootRule root_rule,
                const qex::XmlDocument& tree, qex::Latin1Converter& converter) {
  const qex::XmlReadResult read = qex::ReadXmlDocument(bytes, preserve, converter, root_rule);
  if (!read.document || !(*read.document == tree)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qex::Latin1Converter converter;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (qex::XmlRootRule root_rule : {qex::XmlRootRule::kRequired, qex::XmlRootRule::kOptional}) {
    const qex::XmlReadResult stripped = qex::ReadXmlDocument(bytes, false, converter, root_rule);
    for (bool preserve : {true, false}) {
      const qex::XmlReadResult first = qex::ReadXmlDocument(bytes, preserve, converter, root_rule);
      if (!first.document) continue;
      // Whether white space is kept decides no more than that.
      if (!stripped.document) std::abort();
      for (qex::XmlLayout layout : {qex::XmlLayout::kNone, qex::XmlLayout::kIndent}) {
        const auto written = qex::WriteXmlDocument(*first.document, layout, converter);
        // A name the declared encoding lacks cannot be written; that is refused, not written wrong.
        if (!written) continue;
        // Written as it is, the tree comes back with its white space.
        if (layout == qex::XmlLayout::kNone && preserve) {
          ExpectTree(*written, true, root_rule, *first.document, converter);
        }
        // A layout adds white space only between elements: without it, the tree is the same.
        ExpectTree(*written, false, root_rule, *stripped.document, converter);
      }
    }
  }
  return 0;
}
