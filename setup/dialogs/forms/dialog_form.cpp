/*
 * Builds a dialog's component tree from a parsed form stream and answers reads and writes of
 * properties by name. Each component gets one slot per published property of its class, and
 * loading appends slots for names the schema lacks. A read takes the form's value for a mirrored
 * property, else the stored value, else the default. Loading and writes from text share one
 * storing step, but only the setters report to the change callback. The form component must exist
 * before the others, since they hang from it and mirrored properties read it.
 */
#include "setup/dialogs/forms/dialog_form.h"

#include <utility>

#include "setup/dialogs/forms/form_reader.h"
#include "setup/dialogs/forms/property_text.h"
#include "setup/text/text.h"

namespace qex {

namespace {

constexpr std::string_view kStringsSuffix = ".Strings";

bool IsTopLevel(std::string_view name) { return name.find('.') == std::string_view::npos; }

}  // namespace

TDialogComponent::TDialogComponent(TDialogForm& form, const ClassSchema& schema,
                                   std::string class_name, std::string name,
                                   TDialogComponent* parent)
    : form_(&form),
      schema_(&schema),
      class_name_(std::move(class_name)),
      name_(std::move(name)),
      parent_(parent) {
  // Slots start without a value, so a component reads as its schema's defaults until something is
  // loaded or set.
  for (const PropertySchema* property : PublishedProperties(schema)) {
    slots_.push_back(Slot{property->name, property->type, property->default_text, std::nullopt,
                          FormPropertyShown(schema, property->name)});
  }
}

bool TDialogComponent::InheritsFrom(std::string_view ancestor) const {
  return qex::InheritsFrom(*schema_, ancestor);
}

const TDialogComponent::Slot* TDialogComponent::FindSlot(std::string_view name) const {
  for (const Slot& slot : slots_) {
    if (SameTextAscii(slot.name, name)) return &slot;
  }
  return nullptr;
}

TDialogComponent::Slot* TDialogComponent::FindSlot(std::string_view name) {
  // The const search is reused; casting const away is sound because this overload runs only on a
  // non-const component.
  return const_cast<Slot*>(std::as_const(*this).FindSlot(name));
}

std::vector<std::string> TDialogComponent::PublishedPropertyNames() const {
  std::vector<std::string> names;
  for (const Slot& slot : slots_) {
    if (IsTopLevel(slot.name)) names.push_back(slot.name);
  }
  return names;
}

bool TDialogComponent::HasProperty(std::string_view name) const {
  return FindSlot(name) != nullptr;
}

bool TDialogComponent::IsStored(std::string_view name) const {
  const Slot* slot = FindSlot(name);
  return slot != nullptr && slot->value.has_value();
}

const PropertyType* TDialogComponent::PropertyTypeOf(std::string_view name) const {
  const Slot* slot = FindSlot(name);
  return slot ? slot->type : nullptr;
}

// For a mirrored property the form's value wins even over one the dialog file stored in this
// component; the slot's own value is used only if the form has no such slot.
FormValue TDialogComponent::CurrentValue(const Slot& slot) const {
  if (slot.form_property != nullptr) {
    const TDialogComponent& form = form_->Form();
    if (const Slot* shown = form.FindSlot(slot.form_property)) return form.CurrentValue(*shown);
  }
  if (slot.value) return *slot.value;
  // Nothing is stored from here on. Kinds without a default text get an empty value of their own
  // tag, the name comes from the component, and the rest parse their default text, with null taken
  // as an empty string.
  switch (slot.type->kind) {
    case PropertyKind::kName:
      return StringValue(name_);
    case PropertyKind::kStrings:
      return EmptyValue(TValueType::vaList);
    case PropertyKind::kBinary:
      return EmptyValue(TValueType::vaBinary);
    case PropertyKind::kCollection:
      return EmptyValue(TValueType::vaCollection);
    case PropertyKind::kClass:
      return EmptyValue(TValueType::vaNil);
    default:
      return ParsePropertyText(*slot.type, slot.default_text ? slot.default_text : "");
  }
}

std::optional<FormValue> TDialogComponent::PropertyValue(std::string_view name) const {
  const Slot* slot = FindSlot(name);
  if (!slot) return std::nullopt;
  return CurrentValue(*slot);
}

std::optional<std::string> TDialogComponent::PropertyText(std::string_view name) const {
  const Slot* slot = FindSlot(name);
  if (!slot) return std::nullopt;
  return PropertyValueText(*slot->type, CurrentValue(*slot));
}

// Stores without comparing or reporting, so that loading can use it too. When a partner slot
// changes along with this one, the callback hears nothing of the partner.
void TDialogComponent::Store(Slot& slot, FormValue value) {
  // A check box keeps Checked and State in step, whichever is set.
  const bool checked_slot = SameTextAscii(slot.name, "Checked");
  const bool state_slot = SameTextAscii(slot.name, "State");
  slot.value = std::move(value);
  if (checked_slot) {
    if (Slot* state = FindSlot("State")) {
      state->value =
          IdentValue(slot.value->type == TValueType::vaTrue ? "cbChecked" : "cbUnchecked");
    }
  } else if (state_slot && slot.value->type == TValueType::vaIdent) {
    if (Slot* checked = FindSlot("Checked")) {
      // The partner is assigned directly, not through Store: State set to cbGrayed makes Checked
      // False, and a nested Store of that False would turn State into cbUnchecked and lose the
      // grey.
      checked->value = BooleanValue(SameTextAscii(slot.value->text, "cbChecked"));
    }
  }
}

bool TDialogComponent::SetPropertyText(std::string_view name, std::string_view text) {
  Slot* slot = FindSlot(name);
  if (!slot) {
    throw EPropertyError(class_name_ + " has no published property " + std::string(name));
  }
  FormValue value = ParsePropertyText(*slot->type, text);
  // The lookup applies only to values that parse to an identifier. It checks that the component
  // exists, not that its class suits the property.
  if (slot->type->kind == PropertyKind::kComponent && value.type == TValueType::vaIdent &&
      form_->FindComponent(value.text) == nullptr) {
    throw EPropertyError("'" + std::string(text) + "' names no component of the dialog");
  }
  // Before and after are compared as formatted text, so "true" set over True is no change. The
  // value is stored even then, so IsStored turns true for a property set to its default.
  const std::string before = PropertyValueText(*slot->type, CurrentValue(*slot));
  Store(*slot, std::move(value));
  const std::string after = PropertyValueText(*slot->type, *slot->value);
  if (after == before) return false;
  // Reads of a mirrored property go to the form, so without this call the new value would sit in
  // the slot unseen. Here the form's own change is reported, before the component's.
  if (slot->form_property != nullptr) form_->Form().SetPropertyText(slot->form_property, after);
  // The value is already stored, so a handler that reads the property back gets the new one.
  if (form_->OnPropertyChanged) form_->OnPropertyChanged(*this, slot->name);
  return true;
}

std::vector<std::string> TDialogComponent::StringsProperty(std::string_view name) const {
  std::vector<std::string> lines;
  const Slot* slot = FindSlot(name);
  if (!slot || slot->type->kind != PropertyKind::kStrings) return lines;
  for (const FormValue& item : CurrentValue(*slot).list) lines.push_back(NarrowText(item));
  return lines;
}

bool TDialogComponent::SetStringsProperty(std::string_view name,
                                          const std::vector<std::string>& lines) {
  Slot* slot = FindSlot(name);
  if (!slot || slot->type->kind != PropertyKind::kStrings) {
    throw EPropertyError(class_name_ + " has no string list " + std::string(name));
  }
  // Compares with the current lines, so setting an empty list over one that was never stored
  // changes nothing and leaves it unstored.
  if (StringsProperty(name) == lines) return false;
  FormValue value = EmptyValue(TValueType::vaList);
  for (const std::string& line : lines) value.list.push_back(StringValue(line));
  slot->value = std::move(value);
  if (form_->OnPropertyChanged) form_->OnPropertyChanged(*this, slot->name);
  return true;
}

std::string TDialogComponent::EventHandler(std::string_view event) const {
  const Slot* slot = FindSlot(event);
  if (!slot || slot->type->kind != PropertyKind::kEvent) return "";
  return PropertyValueText(*slot->type, CurrentValue(*slot));
}

// The exact name is tried first, then a string list without its suffix, and last a new slot is
// added. A property that occurs twice in the file keeps its later value. Component references are
// not looked up in the dialog here, unlike in SetPropertyText.
void TDialogComponent::LoadProperty(const FormProperty& property) {
  std::string_view name = property.name;
  Slot* slot = FindSlot(name);
  // A string list is stored as "<name>.Strings".
  if (!slot && name.size() > kStringsSuffix.size() &&
      SameTextAscii(name.substr(name.size() - kStringsSuffix.size()), kStringsSuffix)) {
    // "Items.Strings" is 13 characters and the suffix 8, which leaves "Items". The strict size
    // test above keeps a bare ".Strings" from matching an empty name.
    Slot* list = FindSlot(name.substr(0, name.size() - kStringsSuffix.size()));
    if (list && list->type->kind == PropertyKind::kStrings) slot = list;
  }
  if (!slot) {
    slots_.push_back(Slot{property.name, &UntypedPropertyType(property.value.type), nullptr,
                          std::nullopt, nullptr});
    // Appending can move the slots in memory, so the pointer is taken from the vector afterwards.
    slot = &slots_.back();
  }
  std::string expected;
  // The check comes before Store, so a value of the wrong type never reaches a slot; it also fills
  // in the wording for the error.
  if (!StoredValueFits(*slot->type, property.value, expected)) {
    std::string found = ValueTypeName(property.value.type);
    if (property.value.type == TValueType::vaIdent) found += " '" + property.value.text + "'";
    throw EFormStreamError(property.offset, "expected " + expected + " for " + class_name_ + "." +
                                                slot->name + ", found " + found);
  }
  Store(*slot, property.value);
}

std::unique_ptr<TDialogForm> TDialogForm::FromStream(const FormComponent& root) {
  auto form = std::make_unique<TDialogForm>(ConstructionKey{});
  const ClassSchema& schema = FormClassSchema();
  form->form_ = std::make_unique<TDialogComponent>(*form, schema, schema.name, "", nullptr);
  // The form's properties are loaded before its children are created. If anything throws, the
  // unique_ptr frees the half-built model.
  for (const FormProperty& property : root.properties) form->form_->LoadProperty(property);
  form->AddChildren(*form->form_, root);
  return form;
}

// Appends each child before descending into it, which gives the depth-first order with a container
// ahead of its contents.
void TDialogForm::AddChildren(TDialogComponent& parent, const FormComponent& node) {
  for (const FormComponent& child : node.children) {
    const ClassSchema* schema = FindClassSchema(child.class_name);
    if (!schema) {
      throw EFormStreamError(child.offset,
                             "expected a registered class, found \"" + child.class_name + "\"");
    }
    // Unnamed components may repeat; only a name that is not empty has to be unique.
    if (!child.name.empty() && FindComponent(child.name)) {
      throw EFormStreamError(
          child.offset + 1 + child.class_name.size(),
          "expected a new component name, found \"" + child.name + "\" a second time");
    }
    // Takes the schema's spelling of the class, so "tbitbtn" in a file becomes "TBitBtn".
    components_.push_back(
        std::make_unique<TDialogComponent>(*this, *schema, schema->name, child.name, &parent));
    // Each component lives in its own heap allocation, so this reference and the parent pointers
    // stay valid while the recursion grows the vector.
    TDialogComponent& component = *components_.back();
    if (child.filer_flags & ffChildPos) component.child_pos_ = child.child_pos;
    parent.children_.push_back(&component);
    for (const FormProperty& property : child.properties) component.LoadProperty(property);
    AddChildren(component, child);
  }
}

// Both checks come before anything is added, so a refused call leaves the dialog as it was. The
// callback is not called for a new component.
TDialogComponent& TDialogForm::AddComponent(std::string_view class_name, std::string_view name) {
  const ClassSchema* schema = FindClassSchema(class_name);
  if (!schema) throw EPropertyError(std::string(class_name) + " is not a registered class");
  if (FindComponent(name)) {
    throw EPropertyError("the dialog already has a component named " + std::string(name));
  }
  components_.push_back(std::make_unique<TDialogComponent>(*this, *schema, schema->name,
                                                           std::string(name), form_.get()));
  form_->children_.push_back(components_.back().get());
  return *components_.back();
}

// Searches the owned components only, so the form is never found by name.
TDialogComponent* TDialogForm::FindComponent(std::string_view name) const {
  for (const auto& component : components_) {
    if (SameTextAscii(component->Name(), name)) return component.get();
  }
  return nullptr;
}

}  // namespace qex
