/*
 * Maps dataset rows onto the elements of one DOM document and moves that document to and from
 * files and streams. Row operations first turn the chain of masters and their current records into
 * a path through the document, so a detail's rows follow its master without any node being kept
 * between calls. Posting depends on the dataset's state to tell a new row from a stored one, and
 * creates missing containers on the way. A save follows the option set beforehand, writing either
 * the data or a transformation result. A file that exists but did not load is remembered, and data
 * saves refuse to replace it.
 */
#include "framework/data/xml_dataset/xml_adapter.h"

#include <iostream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "framework/data/dataset/text_case.h"
#include "framework/data/xml_dataset/file_replace.h"

namespace framework::data {
namespace {

// Only the content of the declaration; the "xml" target is passed separately when the instruction
// is inserted.
constexpr char kDeclaration[] = "version=\"1.0\" encoding=\"Windows-1250\"";
constexpr char kErrorCaption[] = "Błąd";
constexpr char kDefaultSaveError[] =
    "Nie udał się zapis danych do pliku.\r\n"
    "Możliwe przyczyny niepowodzenia to:\r\n"
    " - podano nieprawidłową ścieżkę i/lub nazwę pliku\r\n"
    " - brak uprawnień do zapisu we wskazanej lokalizacji\r\n"
    " - jeśli zapisywano na dysku sieciowym, być może utracono połączenie z serwerem\r\n"
    " - wskazany plik już istnieje i jest używany przez inną aplikację.";
constexpr char kMasterInEdit[] =
    "\r\nMaster dataset in insert or edit mode. Post changes in master dataset.\r\n";

// Field types whose empty text reads as Null rather than as an empty string.
bool EmptyIsNull(TFieldType type) {
  switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftBoolean:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
      return true;
    default:
      return false;
  }
}

// MasterSource yields the base type, while the element names needed here exist on
// TVqVirtualDataset; any other kind of master is refused with an exception.
TVqVirtualDataset& AsVirtualDataset(TEzArrayDataset& data_set) {
  auto* virtual_data_set = dynamic_cast<TVqVirtualDataset*>(&data_set);
  if (virtual_data_set == nullptr) throw EDatabaseError("Invalid class typecast");
  return *virtual_data_set;
}

// Turns the one-based RecNo into a zero-based row index: record 1 gives 0. A closed dataset, or
// one with no current record, gives -1, which callers must test before using it as an index.
int CurrentRecordIndex(const TEzArrayDataset& data_set) {
  return data_set.Active() && data_set.RecNo() > 0 ? data_set.RecNo() - 1 : -1;
}

// Asks the file system whether both names lead to the same file, so different spellings of a path
// still match. An error, such as a missing file, counts as not the same.
bool SameExistingFile(const std::string& first, const std::string& second) {
  std::error_code error;
  return std::filesystem::equivalent(Utf8Path(first), Utf8Path(second), error) && !error;
}

}  // namespace

// The parameter is moved into host_ first, so the journal takes its encoder from host_, not from
// `host`. This relies on host_ being declared before journal_ in the class.
TJkXMLVirtualDataSetAdapter::TJkXMLVirtualDataSetAdapter(DomFactory& factory, XmlAdapterHost host)
    : host_(std::move(host)),
      data_document_(factory.CreateDocument()),
      source_document_(factory.CreateDocument()),
      transform_document_(factory.CreateStylesheetDocument()),
      schema_cache_(factory.CreateSchemaCache()),
      journal_(host_.journal_encoding) {
  Clear();
}

void TJkXMLVirtualDataSetAdapter::Log(const std::string& line) const {
  if (host_.debug_log) host_.debug_log(line);
}

// Lists the masters from the nearest outwards: for positions under invoices under customers, the
// invoices come first and the customers last. Code that descends from the document's root
// therefore walks the chain backwards.
std::vector<TJkMasterDatasetInfo> TJkXMLVirtualDataSetAdapter::MasterChain(
    TVqVirtualDataset& data_set) const {
  std::vector<TJkMasterDatasetInfo> chain;
  for (TEzArrayDataset* link = data_set.MasterSource(); link != nullptr;
       link = link->MasterSource()) {
    TVqVirtualDataset& master = AsVirtualDataset(*link);
    chain.push_back({master.RootElementName(), master.ElementName(), CurrentRecordIndex(master)});
  }
  return chain;
}

// Finds the element holding the dataset's rows, or null when a step is missing. For invoices whose
// customers master is on its third record, the index is 2: the path is the customers container,
// its child element 2, then the invoices container inside that row.
std::unique_ptr<DomNode> TJkXMLVirtualDataSetAdapter::FindDataNode(TVqVirtualDataset& data_set) {
  std::vector<TJkMasterDatasetInfo> chain = MasterChain(data_set);
  std::unique_ptr<DomNode> root = data_document_->Root();
  if (chain.empty()) return root->FirstChildElement(data_set.RootElementName());
  std::unique_ptr<DomNode> node = root->FirstChildElement(chain.back().RootElementName);
  // A master without a current record has no details, so the search stops before -1 is used as an
  // index.
  if (!node || chain.back().RecordIndex == -1) return nullptr;
  node = node->ChildElement(chain.back().RecordIndex);
  // The outermost master is already resolved; each further step enters the container inside the
  // current row, then picks the row of that master.
  for (auto info = chain.rbegin() + 1; node && info != chain.rend(); ++info) {
    if (info->RecordIndex == -1) return nullptr;
    node = node->FirstChildElement(info->RootElementName);
    if (node) node = node->ChildElement(info->RecordIndex);
  }
  if (!node) return nullptr;
  return node->FirstChildElement(data_set.RootElementName());
}

std::unique_ptr<DomNode> TJkXMLVirtualDataSetAdapter::FindDataNodeUnder(TVqVirtualDataset& data_set,
                                                                        const DomNode& start) {
  std::vector<TJkMasterDatasetInfo> chain = MasterChain(data_set);
  if (chain.empty()) return start.FirstChildElement(data_set.RootElementName());
  std::unique_ptr<DomNode> node = start.FirstChildElement(chain.back().RootElementName);
  for (auto info = chain.rbegin() + 1; node && info != chain.rend(); ++info) {
    node = node->FirstChildElement(info->RootElementName);
  }
  return node;
}

// -1 means there is no container at all, while 0 means the container exists but is empty.
int TJkXMLVirtualDataSetAdapter::GetRecordCount(TVqVirtualDataset& data_set) {
  std::unique_ptr<DomNode> container = FindDataNode(data_set);
  return container ? container->ChildElementCount() : -1;
}

void TJkXMLVirtualDataSetAdapter::GetFieldValue(TVqVirtualDataset& data_set, TField& field,
                                                int index, Variant& value) {
  // Outside the try block below, so an invalid master in the chain still reaches the caller as an
  // exception.
  std::unique_ptr<DomNode> container = FindDataNode(data_set);
  if (!container) return;
  // A field that cannot be read is a field not found: the value stays as passed.
  try {
    std::unique_ptr<DomNode> row = container->ChildElement(index);
    if (!row) return;
    // Keeps a missing field apart from an empty one: missing leaves `value` alone, empty sets it
    // to Null or "".
    std::optional<std::string> text;
    if (data_set.StoreInAttributes()) {
      text = row->Attribute(field.FieldName());
    } else if (auto element = row->FirstChildElement(field.FieldName())) {
      text = element->Text();
    }
    if (!text) return;
    if (text->empty() && EmptyIsNull(field.DataType())) {
      value = Variant::Null();
    } else {
      value = Variant::String(std::move(*text));
    }
  } catch (const std::exception& error) {
    Log("Reading field " + field.FieldName() + " of row " + std::to_string(index) +
        " failed: " + error.what());
  }
}

// Does nothing when there is no container, but throws when the container exists and the index has
// no row.
void TJkXMLVirtualDataSetAdapter::DeleteRecord(TVqVirtualDataset& data_set, int index) {
  std::unique_ptr<DomNode> container = FindDataNode(data_set);
  if (!container) return;
  std::unique_ptr<DomNode> row = container->ChildElement(index);
  if (!row) throw EDomError("No row " + std::to_string(index) + " to delete");
  container->RemoveChild(*row);
}

// Appends an empty row and creates its container if this is the first one. A null `container`
// means that FindDataNode found none.
std::unique_ptr<DomNode> TJkXMLVirtualDataSetAdapter::InsertRow(
    TVqVirtualDataset& data_set, std::unique_ptr<DomNode> container) {
  if (data_set.MasterSource() != nullptr) {
    TVqVirtualDataset& master = AsVirtualDataset(*data_set.MasterSource());
    // A master's new row enters the document only when it is posted, so until then a detail might
    // have no parent row to go into.
    if (master.State() == TDataSetState::dsEdit || master.State() == TDataSetState::dsInsert) {
      // Cancels the detail's own edit first, so the dataset is not left in insert state when the
      // exception leaves.
      data_set.Cancel();
      throw EDatabaseError(kMasterInEdit);
    }
    // Either the master's row has no details yet or there is no master row; only the first case
    // can be mended by adding a container.
    if (!container) {
      std::unique_ptr<DomNode> master_container = FindDataNode(master);
      int master_index = CurrentRecordIndex(master);
      std::unique_ptr<DomNode> master_row;
      if (master_container && master_index >= 0) {
        master_row = master_container->ChildElement(master_index);
      }
      if (!master_row) throw EDatabaseError("Master dataset has no current record");
      container = master_row->AppendElement(data_set.RootElementName());
    }
  } else if (!container) {
    container = data_document_->Root()->AppendElement(data_set.RootElementName());
  }
  return container->AppendElement(data_set.ElementName());
}

// In insert state `index` is ignored and the row goes to the end of the container; otherwise the
// row at `index` must exist and is overwritten.
void TJkXMLVirtualDataSetAdapter::PostData(TVqVirtualDataset& data_set, int index) {
  std::unique_ptr<DomNode> container = FindDataNode(data_set);
  // Every text is formed before the document changes, so a field that fails writes nothing.
  std::vector<std::string> texts;
  for (const auto& field : data_set.Fields()) texts.push_back(field->AsString());
  std::unique_ptr<DomNode> row;
  if (data_set.State() == TDataSetState::dsInsert) {
    row = InsertRow(data_set, std::move(container));
  } else {
    if (container) row = container->ChildElement(index);
    if (!row) throw EDomError("No row " + std::to_string(index) + " to store");
  }
  bool attributes = data_set.StoreInAttributes();
  // texts[i] belongs to Fields()[i], so the field list must not change between forming the texts
  // and this loop.
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& name = data_set.Fields()[i]->FieldName();
    if (attributes) {
      row->SetAttribute(name, texts[i]);
    } else if (auto element = row->FirstChildElement(name)) {
      element->SetText(texts[i]);
    } else {
      row->AppendElement(name)->SetText(texts[i]);
    }
  }
  // Drops attributes that match no field, so a stored row carries just the dataset's fields. Rows
  // that keep fields in child elements retain their unknown children.
  if (attributes) {
    // Works from a list of names taken beforehand, so removing attributes does not disturb the
    // iteration.
    std::vector<std::string> names = row->AttributeNames();
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
      if (data_set.FindField(*name) == nullptr) row->RemoveAttribute(*name);
    }
  }
}

// With a handler set, the document is not touched here and the result is true whatever the handler
// did, unless it throws.
bool TJkXMLVirtualDataSetAdapter::LoadFromFile(const std::string& file_name) {
  if (load_handler_) {
    load_handler_(file_name);
    return true;
  }
  if (data_document_->Load(file_name)) {
    // A successful load lifts the protection of a file that failed earlier.
    unreadable_file_.clear();
    return true;
  }
  last_parse_error_ = data_document_->ParseError();
  Log("Loading " + file_name + " failed: " + last_parse_error_->reason);
  std::error_code error;
  // A file that does not exist has nothing to protect, so a later save may create it. The
  // error_code overload makes a failed check count as false instead of throwing.
  if (std::filesystem::exists(Utf8Path(file_name), error)) unreadable_file_ = file_name;
  return false;
}

bool TJkXMLVirtualDataSetAdapter::LoadFromStream(std::istream& stream) {
  // Reads from the stream's current position to its end. The braces make this a variable; with
  // parentheses it could parse as a function declaration.
  std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (data_document_->LoadBytes(bytes)) return true;
  last_parse_error_ = data_document_->ParseError();
  Log("Loading from a stream failed: " + last_parse_error_->reason);
  return false;
}

// Returns false, with the reason logged, when the target is protected or the write fails; errors
// of the document itself can leave as exceptions, which SaveToFile catches.
bool TJkXMLVirtualDataSetAdapter::SaveData(const std::string& file_name, bool indent) {
  if (!unreadable_file_.empty() && SameExistingFile(unreadable_file_, file_name)) {
    Log("Not saving over " + file_name + ": it did not load");
    return false;
  }
  std::function<void(const std::string&)> write;
  if (indent) {
    write = [this](const std::string& temporary) {
      WriteFileBytes(temporary, data_document_->SaveIndented());
    };
  } else {
    // Unlike the indented save, this changes the document in memory: any old declaration gives way
    // to the Windows-1250 one. Leaving the old one would produce two declarations, which is not
    // well-formed XML. FirstChild is tested because an empty document has none.
    std::unique_ptr<DomNode> root = data_document_->Root();
    std::unique_ptr<DomNode> first = root->FirstChild();
    if (first && first->Kind() == DomNodeKind::kProcessingInstruction &&
        UpperCase(first->Name()) == "XML") {
      root->RemoveChild(*first);
    }
    data_document_->InsertProcessingInstructionFirst("xml", kDeclaration);
    write = [this](const std::string& temporary) { data_document_->SaveToFile(temporary); };
  }
  std::string error;
  // `write` gets the temporary file's name, not the target's.
  if (!WriteReplacingFile(file_name, write, error)) {
    Log(error);
    return false;
  }
  return true;
}

void TJkXMLVirtualDataSetAdapter::SaveToFile(const std::string& file_name, bool silent,
                                             const std::string& error_message, bool indent) {
  bool saved = false;
  // An exception from any kind of save becomes a logged failure, so it is reported to the user in
  // the same way as a false result.
  try {
    switch (save_option_) {
      case TJkSaveOption::jsoData:
        saved = SaveData(file_name, indent);
        break;
      case TJkSaveOption::jsoTransformResult:
        saved = SaveTransformResultToFile(file_name);
        break;
      case TJkSaveOption::jsoTransform:
        // The && keeps the target file untouched when the transformation fails.
        saved = Transform(nullptr) && SaveTransformResultToFile(file_name);
        break;
      default:
        Log("Unknown save option " + std::to_string(static_cast<int>(save_option_)));
    }
  } catch (const std::exception& error) {
    Log("Saving " + file_name + " failed: " + error.what());
  }
  // A silent caller gets no sign of failure beyond the log. Otherwise the message is shown, or
  // logged without a message box, and EAbort tells the caller to stop without showing more.
  if (saved || silent) return;
  std::string text = error_message.empty() ? kDefaultSaveError : error_message;
  if (host_.show_message) {
    host_.show_message(text, kErrorCaption);
  } else {
    Log(text);
  }
  throw EAbort();
}

void TJkXMLVirtualDataSetAdapter::SaveToStream(std::ostream& stream) {
  if (save_option_ == TJkSaveOption::jsoTransformResult) {
    if (!SaveTransformResultToStream(stream)) {
      throw EDomError("Błąd zapisu wyniku transformacji do strumienia");
    }
    return;
  }
  // The document goes out as it stands; the declaration is not replaced as in SaveData.
  std::string bytes = data_document_->Save();
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Tested after the write, so it also catches a stream that had already failed when it was passed
  // in.
  if (!stream) throw EDomError("Writing the document to the stream failed");
}

}  // namespace framework::data
