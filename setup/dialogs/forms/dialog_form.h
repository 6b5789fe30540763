#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/dialogs/forms/class_schemas.h"
#include "setup/dialogs/forms/form_stream.h"

namespace qex {

class TDialogForm;

// One component of a dialog (a control, or a non-visual component such as TVistaGlass), or the
// dialog form itself. Its published properties are those of its class schema plus any other
// property the dialog file stores (typed by the stored tag). Properties not stored read as the
// schema's default. Names are matched in any case; nested properties are dotted ("Font.Style");
// string lists are named without ".Strings" ("Items", "Lines").
class TDialogComponent {
 public:
  TDialogComponent(TDialogForm& form, const ClassSchema& schema, std::string class_name,
                   std::string name, TDialogComponent* parent);
  TDialogComponent(const TDialogComponent&) = delete;
  TDialogComponent& operator=(const TDialogComponent&) = delete;

  // The class as the schema spells it; for the form, the class of the host form.
  const std::string& ClassName() const { return class_name_; }
  // Empty for the form (its name is cleared when a dialog file is read into it).
  const std::string& Name() const { return name_; }
  const ClassSchema& Schema() const { return *schema_; }
  // The class is `ancestor` or derives from it ("TBitBtn" is a "TButton").
  bool InheritsFrom(std::string_view ancestor) const;
  // The component whose block in the dialog file holds this one (the form for top-level
  // controls); nullptr for the form.
  TDialogComponent* Parent() const { return parent_; }
  const std::vector<TDialogComponent*>& Children() const { return children_; }
  // The child position the file gives (ffChildPos), if any.
  std::optional<int64_t> ChildPos() const { return child_pos_; }

  // Published top-level property names (no dotted ones), in schema order, then the names the
  // file added. This is the list that rules search.
  std::vector<std::string> PublishedPropertyNames() const;
  bool HasProperty(std::string_view name) const;
  // Whether the dialog file stored the property or it was set since.
  bool IsStored(std::string_view name) const;
  // The property's type; nullptr when the component has no such property.
  const PropertyType* PropertyTypeOf(std::string_view name) const;

  // The current value (stored, set, or the default; for a property that shows one of the
  // form's, the form's value); nullopt when there is no such property.
  std::optional<FormValue> PropertyValue(std::string_view name) const;
  // The current value as text (see property_text.h); nullopt when there is no such property.
  std::optional<std::string> PropertyText(std::string_view name) const;
  // Sets a property from text. Raises EPropertyError when the component has no such property
  // or the property does not take the text (a reference must name a component of the dialog).
  // Returns whether the property's text changed; only then is the form's OnPropertyChanged
  // called. A property that shows one of the form's sets the form's as well (the form's
  // change is reported first); reading a dialog file sets only the component's own.
  bool SetPropertyText(std::string_view name, std::string_view text);
  // The lines of a string-list property ("Items", "Lines"); empty when it has none.
  std::vector<std::string> StringsProperty(std::string_view name) const;
  // Replaces the lines of a string-list property. Raises EPropertyError when the component has
  // no such property. Returns whether the lines changed; only then is OnPropertyChanged called.
  bool SetStringsProperty(std::string_view name, const std::vector<std::string>& lines);
  // The handler an event property ("OnClick") names; empty when unbound.
  std::string EventHandler(std::string_view event) const;

 private:
  friend class TDialogForm;

  struct Slot {
    std::string name;
    const PropertyType* type;
    const char* default_text;
    std::optional<FormValue> value;
    // The form's property this one shows (FormPropertyShown); nullptr for its own.
    const char* form_property;
  };

  const Slot* FindSlot(std::string_view name) const;
  Slot* FindSlot(std::string_view name);
  FormValue CurrentValue(const Slot& slot) const;
  void Store(Slot& slot, FormValue value);
  // Takes one property as the dialog file stores it; raises EFormStreamError when it does not fit.
  void LoadProperty(const FormProperty& property);

  TDialogForm* form_;
  const ClassSchema* schema_;
  std::string class_name_;
  std::string name_;
  TDialogComponent* parent_;
  std::vector<TDialogComponent*> children_;
  std::optional<int64_t> child_pos_;
  std::vector<Slot> slots_;
};

// A dialog as the component model: the form and the components it owns, in the order the
// dialog file gives them (depth first, a container before what it holds).
class TDialogForm {
  // Only FromStream builds a form.
  struct ConstructionKey {
    explicit ConstructionKey() = default;
  };

 public:
  explicit TDialogForm(ConstructionKey) {}

  // Builds the model from a read form stream. The root is read into the form (its class and
  // name in the file are not used); every other component must be of a registered class with a
  // name not used before in the dialog. Raises EFormStreamError naming the offset of an
  // unregistered class, a repeated name or a stored value that does not fit its property.
  static std::unique_ptr<TDialogForm> FromStream(const FormComponent& root);

  TDialogForm(const TDialogForm&) = delete;
  TDialogForm& operator=(const TDialogForm&) = delete;

  TDialogComponent& Form() { return *form_; }
  const TDialogComponent& Form() const { return *form_; }
  // The owned components in order; the form itself is not among them.
  const std::vector<std::unique_ptr<TDialogComponent>>& Components() const { return components_; }
  // The owned component of that name (any case); nullptr when none.
  TDialogComponent* FindComponent(std::string_view name) const;
  // Creates a component of a registered class at run time, placed on the form after the
  // others. Raises EPropertyError for an unregistered class or a name already used.
  TDialogComponent& AddComponent(std::string_view class_name, std::string_view name);

  // The dialog's rules file as one comma text (one rule per item), read with the dialog.
  std::string RulesText;

  // Called after a property's text changed through SetPropertyText: the component and the
  // property's published name. The view keeps its windows in step through it.
  std::function<void(TDialogComponent&, const std::string&)> OnPropertyChanged;

 private:
  void AddChildren(TDialogComponent& parent, const FormComponent& node);

  std::unique_ptr<TDialogComponent> form_;
  std::vector<std::unique_ptr<TDialogComponent>> components_;
};

}  // namespace qex
