#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/context/run_context.h"
#include "setup/system/wow64_redirection.h"
#include "setup/system/xml/xml_document.h"
#include "setup/system/xml/xml_encoding.h"
#include "setup/system/xml/xml_writer.h"

namespace qex {

// The platform's code-page conversions, for the XML reader and writer.
class LocaleCodePages : public CodePageConverter {
 public:
  explicit LocaleCodePages(platform::Locale& locale) : locale_(locale) {}
  std::optional<std::u16string> ToUtf16(std::string_view bytes, uint32_t code_page) override;
  std::optional<std::string> FromUtf16(std::u16string_view text, uint32_t code_page) override;

 private:
  platform::Locale& locale_;
};

// Script texts are ANSI, the document model's are UTF-8.
std::string AnsiToUtf8(platform::Locale& locale, std::string_view ansi);
std::string Utf8ToAnsi(platform::Locale& locale, std::string_view utf8);

// The components of an element path: split at "\", empty ones left out.
std::vector<std::string> ElementPathComponents(platform::Locale& locale, std::string_view path);

// The element children of `element` named `name`, in document order.
std::vector<XmlNode*> ChildElementsNamed(const XmlNode& element, std::string_view name);

// A document read from a file: nullopt in `document` with the reason in `error`, and whether the
// file exists at all. A file without root element (empty, or the declaration only, as a removed
// root leaves it) reads as a document without one.
struct XmlFileLoad {
  bool exists = false;
  std::optional<XmlDocument> document;
  std::string error;
};
XmlFileLoad LoadXmlFile(const platform::Platform& seams, const std::string& file,
                        bool preserve_white_space);

// `<file>.backup. <n>` with the smallest n from 0 that no file has.
std::string BackupFileName(platform::FileSystem& fs, const std::string& file);

// Writes the document to the file: first to a new file in the same folder, which is then renamed
// over the old one, so that the file holds the old or the whole new document. With a layout and
// without `preserve_white_space` the bytes are read again without white space and written anew.
// The reason when it fails.
std::optional<std::string> SaveXmlFile(const platform::Platform& seams, const XmlDocument& document,
                                       const std::string& file, XmlLayout layout,
                                       bool preserve_white_space);

}  // namespace qex
