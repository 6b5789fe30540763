// The XML processor of the adapter: loads, validation, transformation, journal.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <system_error>

#include "framework/data/dataset/date_text.h"
#include "framework/data/xml_dataset/file_replace.h"
#include "framework/data/xml_dataset/xml_adapter.h"

namespace framework::data {
namespace {

// Closing line shared by the load operations, whatever their outcome.
constexpr char kLoadEnd[] = "KONIEC ŁADOWANIA";

// A path that cannot be examined counts as missing, since the error code overload does not throw.
// A folder is no file either.
bool FileExists(const std::string& file_name) {
  std::error_code error;
  return std::filesystem::is_regular_file(Utf8Path(file_name), error);
}

// Cuts behind the last backslash, slash or colon: both "C:\dane\a.xml" and "C:a.xml" give "a.xml".
// A name without any of them comes back whole.
std::string WithoutFolder(const std::string& file_name) {
  size_t separator = file_name.find_last_of("\\/:");
  return separator == std::string::npos ? file_name : file_name.substr(separator + 1);
}

std::string ReadAll(std::istream& stream) {
  // Buffer iterators take the bytes as they are, white space included, which formatted reading
  // with >> would skip.
  std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) throw std::runtime_error("Reading the stream failed");
  return bytes;
}

}  // namespace

void TJkXMLVirtualDataSetAdapter::WriteTime() {
  // The host's clock takes precedence, and the local time is used when the host supplies none.
  WriteJournal(TimeText(host_.now ? host_.now() : LocalNow(), host_.format));
}

// An operation appears in the journal as its title, "<", the start time and its own lines.
// EndBlock closes it in mirrored order with the end line, the end time and ">".
void TJkXMLVirtualDataSetAdapter::BeginBlock(const std::string& title) {
  WriteJournal(title);
  WriteJournal("<");
  WriteTime();
}

void TJkXMLVirtualDataSetAdapter::EndBlock(const std::string& end_line) {
  WriteJournal(end_line);
  WriteTime();
  WriteJournal(">");
}

// Goes inside the block of the running operation, so it has brackets but no times of its own.
void TJkXMLVirtualDataSetAdapter::WriteParseErrorBlock(const DomParseError& error) {
  WriteJournal("Błąd parsowania");
  WriteJournal("<");
  WriteJournal("Kod błędu (Error code): " + std::to_string(error.error_code));
  WriteJournal("Url: " + error.url);
  WriteJournal("Powód (Reason): " + error.reason);
  WriteJournal("Kod źródłowy (Source text): " + error.source_text);
  WriteJournal("Linia (Line): " + std::to_string(error.line) +
               "; pozycja w linii (line position): " + std::to_string(error.line_position) +
               ", pozycja w pliku (file position): " + std::to_string(error.file_position));
  WriteJournal(">");
}

bool TJkXMLVirtualDataSetAdapter::OpenJournal(const std::string& file_name) {
  try {
    journal_.Open(file_name);
    // Read once for both texts, so that date and time in the heading belong to the same moment
    // even around midnight.
    double now = host_.now ? host_.now() : LocalNow();
    // The file is appended to, so a near-empty line separates this session from the one before.
    WriteJournal(" ");
    WriteJournal("[ DZIENNIK: " + DateText(now, host_.format) + " " + TimeText(now, host_.format) +
                 " ]");
    return true;
  } catch (const std::exception& error) {
    // A failure while writing the heading is treated like a failed open. The journal ends up
    // closed, where XmlJournal::Write does nothing, and the other operations can go on without it.
    journal_.Close();
    Log("The journal was not opened: " + std::string(error.what()));
    return false;
  }
}

// Flag, document and name are reset together, so the flag cannot stay set for an emptied slot.
void TJkXMLVirtualDataSetAdapter::ClearXML() {
  source_loaded_ = false;
  source_document_.Clear();
  source_file_name_.clear();
}

void TJkXMLVirtualDataSetAdapter::ClearSchema() {
  // Two flags are needed: schema_loaded_ says whether Validate may use the schema,
  // schema_in_cache_ whether the cache still holds an entry to remove. They differ when the
  // removal below fails.
  schema_loaded_ = false;
  if (!schema_in_cache_) return;
  try {
    schema_cache_->Remove(kSchemaNamespace);
    schema_in_cache_ = false;
  } catch (const std::exception& error) {
    // The slot is empty all the same: validation needs a schema loaded again, whose load
    // replaces the one left in the cache.
    Log("Removing the schema failed: " + std::string(error.what()));
  }
}

void TJkXMLVirtualDataSetAdapter::ClearTransform() {
  transform_loaded_ = false;
  transform_document_.Clear();
}

void TJkXMLVirtualDataSetAdapter::Clear() {
  ClearXML();
  ClearSchema();
  ClearTransform();
}

bool TJkXMLVirtualDataSetAdapter::LoadXMLFromFile(const std::string& file_name) {
  BeginBlock("OPERACJA ŁADOWANIA DOKUMENTU XML Z PLIKU (" + file_name + ")");
  bool loaded = false;
  if (!FileExists(file_name)) {
    WriteJournal("Plik " + file_name + " nie istnieje");
  } else {
    DomDocument& document = source_document_.Own();
    // Validating a document switches validation on parse on, so it is switched off explicitly
    // here. The check against the schema belongs to Validate().
    document.SetValidateOnParse(false);
    loaded = document.Load(file_name);
    if (loaded) {
      source_file_name_ = file_name;
      WriteJournal("Dokument XML został załadowany bez błędów");
    } else {
      // Set only when parsing fails. A missing file leaves the earlier parse error in place, and
      // so does a successful load.
      last_parse_error_ = document.ParseError();
      WriteJournal("Wystąpił błąd w czasie analizy dokumentu");
      WriteParseErrorBlock(*last_parse_error_);
    }
  }
  EndBlock(kLoadEnd);
  source_loaded_ = loaded;
  // The content after a failed load is unspecified, so the slot is emptied. A document loaded
  // earlier is gone as well, even when the new file did not exist.
  if (!loaded) ClearXML();
  return loaded;
}

// Shared by the source and stylesheet loads from a stream. It fills the slot and writes the
// journal, while the caller sets the loaded flag and clears the slot on failure. A parse failure
// updates last_parse_error_; an exception goes to the journal alone.
bool TJkXMLVirtualDataSetAdapter::LoadSlotFromStream(DocumentSlot& slot, std::istream& stream,
                                                     const std::string& loaded_text) {
  try {
    DomDocument& document = slot.Own();
    if (document.LoadBytes(ReadAll(stream))) {
      WriteJournal(loaded_text);
      return true;
    }
    last_parse_error_ = document.ParseError();
    WriteJournal("Wystąpił błąd w czasie analizy dokumentu");
    WriteParseErrorBlock(*last_parse_error_);
  } catch (const std::exception& error) {
    WriteJournal("Ładowanie zakończone błędem: " + std::string(error.what()));
  }
  return false;
}

bool TJkXMLVirtualDataSetAdapter::LoadXMLFromStream(std::istream& stream) {
  BeginBlock("OPERACJA ŁADOWANIA DOKUMENTU XML ZE STRUMIENIA");
  const bool loaded =
      LoadSlotFromStream(source_document_, stream, "Dokument został poprawnie załadowany");
  EndBlock(kLoadEnd);
  source_loaded_ = loaded;
  if (!loaded) ClearXML();
  return loaded;
}

bool TJkXMLVirtualDataSetAdapter::LoadXMLFromDOM(std::shared_ptr<DomDocument> document) {
  BeginBlock("OPERACJA ŁADOWANIA DOKUMENTU XML DOM Z MSXML");
  bool loaded = false;
  try {
    // Nothing is parsed: the slot refers to the given document, and no file name is recorded for
    // it.
    source_document_.Refer(std::move(document));
    loaded = true;
    WriteJournal("Dokument XML został załadowany bez błędów");
  } catch (const std::exception& error) {
    WriteJournal("Wystąpił błąd " + std::string(error.what()));
  }
  EndBlock(kLoadEnd);
  source_loaded_ = loaded;
  if (!loaded) ClearXML();
  return loaded;
}

bool TJkXMLVirtualDataSetAdapter::LoadSchemaFromFile(const std::string& file_name) {
  BeginBlock("OPERACJA ŁADOWANIA DOKUMENTU XSD Z PLIKU (" + file_name + ")");
  bool loaded = false;
  if (!FileExists(file_name)) {
    WriteJournal("Plik " + file_name + " nie istnieje");
  } else {
    try {
      schema_cache_->Add(kSchemaNamespace, file_name);
      // Set after Add has succeeded, so the flag is not raised for a schema that could not be
      // read.
      schema_in_cache_ = true;
      loaded = true;
      WriteJournal("Schemat załadowany bez błędów");
    } catch (const std::exception& error) {
      WriteJournal("Błąd ładowania schematu " + std::string(error.what()));
    }
  }
  EndBlock(kLoadEnd);
  schema_loaded_ = loaded;
  // A failed load also drops the schema loaded before it: schema_in_cache_ may still be true from
  // that load, and ClearSchema then removes the entry.
  if (!loaded) ClearSchema();
  return loaded;
}

bool TJkXMLVirtualDataSetAdapter::LoadTransformFromFile(const std::string& file_name) {
  BeginBlock("OPERACJA ŁADOWANIA TRANSFORMATY XSL(T) Z PLIKU (" + file_name + ")");
  bool loaded = false;
  if (!FileExists(file_name)) {
    WriteJournal("Plik " + WithoutFolder(file_name) + " nie istnieje");
  } else {
    DomDocument& document = transform_document_.Own();
    // Stylesheets are parsed with validation on, unlike source documents read from a file.
    document.SetValidateOnParse(true);
    loaded = document.Load(file_name);
    if (loaded) {
      WriteJournal("Transformata załdowana bez błędów");
    } else {
      last_parse_error_ = document.ParseError();
      WriteJournal("Wystąpił błąd");
      WriteParseErrorBlock(*last_parse_error_);
    }
  }
  EndBlock(kLoadEnd);
  transform_loaded_ = loaded;
  // As with the source, a failed load leaves the slot empty and does not bring back the previous
  // stylesheet.
  if (!loaded) ClearTransform();
  return loaded;
}

bool TJkXMLVirtualDataSetAdapter::LoadTransformFromStream(std::istream& stream) {
  BeginBlock("OPERACJA ŁADOWANIA DOKUMENTU XSL ZE STRUMIENIA");
  const bool loaded =
      LoadSlotFromStream(transform_document_, stream, "Transformata została poprawnie załadowana");
  EndBlock(kLoadEnd);
  transform_loaded_ = loaded;
  if (!loaded) ClearTransform();
  return loaded;
}

// Works like LoadXMLFromDOM for the stylesheet slot: it takes a reference without parsing, and an
// exception turns into a journal line and false.
bool TJkXMLVirtualDataSetAdapter::LoadTransformFromDOM(std::shared_ptr<DomDocument> document) {
  BeginBlock("OPERACJA ŁADOWANIA DOKUMENTU XSL Z MSXML");
  bool loaded = false;
  try {
    transform_document_.Refer(std::move(document));
    loaded = true;
    WriteJournal("Transformata została poprawnie załadowana");
  } catch (const std::exception& error) {
    WriteJournal("Ładowanie zakończone błędem: " + std::string(error.what()));
  }
  EndBlock(kLoadEnd);
  transform_loaded_ = loaded;
  if (!loaded) ClearTransform();
  return loaded;
}

bool TJkXMLVirtualDataSetAdapter::Validate() {
  BeginBlock("OPERACJA WALIDACJI XML v. XSD.");
  // A missing schema counts as valid, and this is tested before the source. With neither loaded
  // the result is true; with a schema but no source it is false.
  if (!schema_loaded_) {
    WriteJournal("Schemat XML (XSD) nie został określony.");
    WriteJournal("Dokument XML " + WithoutFolder(source_file_name_) +
                 " nie zostanie sprawdzony wzgl. XSD (przjmuje się go za poprawny).");
    return true;
  }
  if (!source_loaded_) {
    WriteJournal("Dokument XML nie został podany - brak obiektu do sprawdzenia");
    return false;
  }
  bool valid = false;
  try {
    DomParseError error = source_document_.Document().ValidateAgainst(*schema_cache_);
    // Code 0 means valid. Another code is kept as the last parse error, whereas an exception
    // leaves that error alone and just gives false.
    if (error.error_code != 0) {
      last_parse_error_ = error;
      WriteJournal("Dokument XML nie jest poprawny");
      WriteParseErrorBlock(error);
    } else {
      valid = true;
      WriteJournal("Dokument XML jest poprawny względem zadanego XSD");
    }
  } catch (const std::exception& error) {
    WriteJournal("Wystąpił błąd w czasie ładowania pliku schematu (XSD) do pamięci- " +
                 std::string(error.what()));
  }
  EndBlock("KONIEC WALIDACJI");
  return valid;
}

bool TJkXMLVirtualDataSetAdapter::Transform(std::string* error_text) {
  BeginBlock(
      "OPERACJA PRZEKSZTAŁCANIA (zadanego dokumentu XML wg przekazanej transformaty XSL(T)).");
  // Whatever this transformation ends with, an earlier result is no longer its result.
  transform_succeeded_ = false;
  result_stream_.str(std::string());
  // Replacing the text does not reset the stream state, and a caller who read the last result to
  // its end may have left the end-of-file flag set.
  result_stream_.clear();
  // Without a source of its own the transformation runs on the adapter's data document. That load
  // writes its own block inside this one.
  if (!source_loaded_) LoadXMLFromDOM(data_document_);
  if (!source_loaded_) {
    WriteJournal("Błąd: dokument XML nie został załadowany");
    return false;
  }
  // The early returns skip Clear() below, so a source that was loaded stays in its slot. They also
  // leave error_text untouched.
  if (!transform_loaded_) {
    WriteJournal("Błąd: transformata XSL(T) nie została określona");
    return false;
  }
  bool transformed = false;
  try {
    result_stream_.str(
        transform_document_.Document().TransformToBytes(source_document_.Document()));
    transformed = true;
    WriteJournal("Przekształcenie wykonało się bez błędów.");
  } catch (const std::exception& error) {
    WriteJournal("Wystąpił błąd w trakcie przekształcenia- " + std::string(error.what()));
    if (error_text != nullptr) *error_text = error.what();
  }
  // Success or failure, an attempted transformation uses up its inputs: source, schema and
  // stylesheet must be loaded again for the next one. The result stream is kept.
  Clear();
  EndBlock("KONIEC PRZEKSZTAŁCANIA");
  // Saving the result afterwards is journalled only if OpenJournal is called again in between.
  journal_.Close();
  transform_succeeded_ = transformed;
  return transformed;
}

bool TJkXMLVirtualDataSetAdapter::SaveTransformResultToFile(const std::string& file_name) {
  BeginBlock("OPERACJA - ZAPIS WYNIKU TRANSFORMACJI DO PLIKU " + file_name);
  // Without a successful transformation there is no result to write: the file stays as it is.
  if (!transform_succeeded_) {
    WriteJournal("Transformacja nie została wykonana");
    Log("Not saving " + file_name + ": the transformation did not succeed");
    EndBlock("KONIEC ZAPISU");
    return false;
  }
  std::string error;
  // The result is written under the temporary name passed to the lambda, so an existing file is
  // not opened for writing here. When this gives false, `error` holds the reason for the journal.
  bool saved = WriteReplacingFile(
      file_name,
      [this](const std::string& temporary) { WriteFileBytes(temporary, result_stream_.str()); },
      error);
  if (saved) {
    WriteJournal("Zapis wykonany poprawnie");
  } else {
    WriteJournal("Wystąpił błąd w czasie zapisywania wyniku transformacji do pliku " + file_name +
                 "- " + error);
  }
  EndBlock("KONIEC ZAPISU");
  return saved;
}

bool TJkXMLVirtualDataSetAdapter::SaveTransformResultToStream(std::ostream& stream) {
  BeginBlock("ZAPIS WYNIKU TRANSFORMACJI DO STRUMIENIA");
  bool saved = false;
  if (transform_succeeded_) {
    std::string bytes = result_stream_.str();
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked after the write but not flushed, so bytes may still wait in the
    // caller's buffer. Without a result the stream is not touched.
    if (stream) {
      saved = true;
    } else {
      WriteJournal("Błąd zapisu do strumienia: Writing the stream failed");
    }
  } else {
    WriteJournal("Transformacja nie została wykonana");
  }
  EndBlock("KONIEC ZAPISU");
  return saved;
}

// Returns null without a successful transformation. The stream belongs to the adapter: the caller
// must not delete it, and the next Transform replaces its content.
std::istream* TJkXMLVirtualDataSetAdapter::GetTransformResult() {
  if (!transform_succeeded_) return nullptr;
  // Flags go first, because seekg fails while the fail flag from an earlier read is set. After
  // both steps a repeated call reads the result from its start again.
  result_stream_.clear();
  result_stream_.seekg(0);
  return &result_stream_;
}

}  // namespace framework::data
