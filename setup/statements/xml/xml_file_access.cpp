/*
 * Gives the XML statements their file access and text conversion. Loading turns the file's bytes
 * into a tree through ReadXmlDocument; saving turns the tree into bytes and replaces the file with
 * them. LocaleCodePages lends the platform's code pages to both directions. A load or save that
 * fails hands back its reason as text, and the caller decides whether that ends the statement.
 */
#include "setup/statements/xml/xml_file_access.h"

#include "setup/system/file_checks.h"
#include "setup/system/file_replacement.h"
#include "setup/system/xml/xml_reader.h"
#include "unicode/utf8.h"

namespace qex {

std::optional<std::u16string> LocaleCodePages::ToUtf16(std::string_view bytes, uint32_t code_page) {
  std::u16string wide = locale_.CodePageToUtf16(bytes, code_page);
  // The conversion gives nothing for bytes it cannot read.
  if (wide.empty() && !bytes.empty()) return std::nullopt;
  return wide;
}

std::optional<std::string> LocaleCodePages::FromUtf16(std::u16string_view text,
                                                      uint32_t code_page) {
  return locale_.Utf16ToCodePage(text, code_page);
}

std::string AnsiToUtf8(platform::Locale& locale, std::string_view ansi) {
  // The system's conversion never gives a lone surrogate.
  return unicode::Utf16ToUtf8Strict(locale.AnsiToUtf16(ansi)).value_or(std::string());
}

std::string Utf8ToAnsi(platform::Locale& locale, std::string_view utf8) {
  const auto wide = unicode::Utf8ToUtf16Strict(utf8);
  // Text that the strict decoder rejects gives an empty string, not a partly converted one.
  return wide ? locale.Utf16ToAnsi(*wide) : std::string();
}

std::vector<std::string> ElementPathComponents(platform::Locale& locale, std::string_view path) {
  // Converted before splitting, because in a double-byte ANSI code page the byte of "\" can be the
  // second half of a character. In UTF-8 it stands only for itself.
  const std::string utf8 = AnsiToUtf8(locale, path);
  std::vector<std::string> components;
  size_t start = 0;
  // For "\c\i" the starts are 0, 1 and 3: the first piece is empty and dropped, then "c" and "i"
  // are kept. The next start, 5, is past the size 4 and ends the loop.
  while (start <= utf8.size()) {
    size_t end = utf8.find('\\', start);
    if (end == std::string::npos) end = utf8.size();
    if (end > start) components.push_back(utf8.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

std::vector<XmlNode*> ChildElementsNamed(const XmlNode& element, std::string_view name) {
  std::vector<XmlNode*> found;
  for (const auto& child : element.children) {
    // The pointers do not own the nodes and are good only while those children stay in the tree.
    if (child->IsElement() && child->name == name) found.push_back(child.get());
  }
  return found;
}

XmlFileLoad LoadXmlFile(const platform::Platform& seams, const std::string& file,
                        bool preserve_white_space) {
  XmlFileLoad load;
  load.exists = FileExistsAnsi(*seams.file_system, file);
  // A missing file leaves `error` empty, so callers have to tell it from a failed read by
  // `exists`.
  if (!load.exists) return load;
  const auto bytes = seams.file_system->ReadFile(file);
  if (!bytes) {
    load.error = "the file cannot be opened";
    return load;
  }
  LocaleCodePages code_pages(*seams.locale);
  XmlReadResult read =
      ReadXmlDocument(*bytes, preserve_white_space, code_pages, XmlRootRule::kOptional);
  load.document = std::move(read.document);
  load.error = std::move(read.error);
  return load;
}

std::string BackupFileName(platform::FileSystem& fs, const std::string& file) {
  for (int number = 0;; ++number) {
    std::string name = file + ".backup. " + std::to_string(number);
    // A gap is filled: with 0 and 2 taken, the result is 1. The name is not reserved, so the
    // caller should write to it at once.
    if (!fs.Attributes(name)) return name;
  }
}

std::optional<std::string> SaveXmlFile(const platform::Platform& seams, const XmlDocument& document,
                                       const std::string& file, XmlLayout layout,
                                       bool preserve_white_space) {
  LocaleCodePages code_pages(*seams.locale);
  auto bytes = WriteXmlDocument(document, layout, code_pages);
  if (!bytes) return "the document cannot be written as XML in its encoding";
  if (layout != XmlLayout::kNone && !preserve_white_space) {
    // The second pass writes the tree read back from the first output, not `document`. The file is
    // untouched until both passes have succeeded.
    XmlReadResult again = ReadXmlDocument(*bytes, false, code_pages, XmlRootRule::kOptional);
    if (!again.document) return "the document written does not read again: " + again.error;
    bytes = WriteXmlDocument(*again.document, layout, code_pages);
    if (!bytes) return "the document cannot be written as XML in its encoding";
  }
  return ReplaceFileContents(*seams.file_system, file, *bytes);
}

}  // namespace qex
