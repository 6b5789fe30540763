/*
 * Writes a description of datasets into an XML node: a METADANE element in front of the other
 * children, with one element per described dataset and a POLE child for each of its fields.
 * Writing and removing choose the parent the same way, so a caller must pass the same node to
 * both. Writing adds to a METADANE that is already there, while removing takes it away with its
 * descriptions.
 */
#include "framework/data/xml_dataset/xml_adapter.h"

namespace framework::data {
namespace {

constexpr char kMetadataElement[] = "METADANE";

const char* TypeName(TFieldType type) {
  switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
      return "String";
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
      return "Integer";
    case TFieldType::ftBoolean:
      return "Boolean";
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
      return "Float";
    case TFieldType::ftBCD:
      return "BCD";
    case TFieldType::ftDate:
      return "Date";
    case TFieldType::ftTime:
      return "Time";
    case TFieldType::ftDateTime:
      return "DateTime";
    case TFieldType::ftBlob:
      return "BLOB.bin";
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
      return "BLOB.text";
    case TFieldType::ftGraphic:
      return "Graphic";
    case TFieldType::ftVariant:
      return "Variant";
    // Types without a case, such as ftFixedChar, end up here.
    default:
      return "Unknown";
  }
}

}  // namespace

// The result is the caller's node or one owned by `holder`, so `holder` must outlive it. Without a
// node it is the first child of the document's first child, usually the first row. It is null when
// that first child has no children.
DomNode* TJkXMLVirtualDataSetAdapter::MetadataParent(DomNode* node,
                                                     std::unique_ptr<DomNode>& holder) {
  if (node != nullptr) return node;
  if (std::unique_ptr<DomNode> first = data_document_->Root()->FirstChild()) {
    holder = first->FirstChild();
  }
  return holder.get();
}

void TJkXMLVirtualDataSetAdapter::RemoveMetadata(DomNode* node) {
  std::unique_ptr<DomNode> holder;
  DomNode* parent = MetadataParent(node, holder);
  if (parent == nullptr) return;
  if (std::unique_ptr<DomNode> metadata = parent->FirstChildElement(kMetadataElement)) {
    parent->RemoveChild(*metadata);
  }
}

void TJkXMLVirtualDataSetAdapter::WriteMetadata(TVqVirtualDataset& data_set, DomNode* node) {
  std::unique_ptr<DomNode> holder;
  DomNode* parent = MetadataParent(node, holder);
  if (parent == nullptr) return;
  std::unique_ptr<DomNode> metadata = parent->FirstChildElement(kMetadataElement);
  if (!metadata) metadata = parent->InsertElementFirst(kMetadataElement);
  // A detail is described inside its master's description if that is already written. Without an
  // anchor the description goes directly under METADANE.
  std::unique_ptr<DomNode> anchor = FindDataNodeUnder(data_set, *metadata);
  DomNode& target = anchor ? *anchor : *metadata;
  std::unique_ptr<DomNode> description = target.AppendElement(data_set.RootElementName());
  for (const auto& field : data_set.Fields()) {
    std::unique_ptr<DomNode> pole = description->AppendElement("POLE");
    pole->SetAttribute("NAZWA", field->FieldName());
    pole->SetAttribute("TYP", TypeName(field->DataType()));
    pole->SetAttribute("SZEROKOŚĆ", std::to_string(field->Size()));
    pole->SetAttribute("OPIS", field->ConstraintErrorMessage());
    // A field tag of 1 marks the field as required.
    pole->SetAttribute("WYMAGANE", field->Tag() == 1 ? "Tak" : "Nie");
  }
}

}  // namespace framework::data
