#pragma once

#include <string>
#include <string_view>

#include "setup/dialogs/forms/class_schemas.h"
#include "setup/dialogs/forms/form_stream.h"
#include "setup/text/exceptions.h"

namespace qex {

// A text that a property does not accept, or a property that cannot be set from text.
class EPropertyError : public Exception {
 public:
  using Exception::Exception;
};

// The text of a property value, as rules compare it: integers in decimal, Booleans as True /
// False, enumerations by identifier, sets as [a,b] in the type's order, strings as they are,
// colours by name or as $ and 8 hex digits, events and references by name (empty for none),
// nested objects and lists as "(TClassName)".
std::string PropertyValueText(const PropertyType& type, const FormValue& value);

// The value for a text; raises EPropertyError when the property does not take it. Identifiers
// are matched in any case and stored as the type spells them. References to components are not
// checked here (the form knows its components).
FormValue ParsePropertyText(const PropertyType& type, std::string_view text);

// Whether a value that a dialog file stores fits the property (tag and, for identifiers, name);
// `problem` then says what was expected.
bool StoredValueFits(const PropertyType& type, const FormValue& value, std::string& problem);

// The type of a property that a dialog file stores but no schema describes, from its tag.
const PropertyType& UntypedPropertyType(TValueType type);

// A string value as ANSI bytes: wide and UTF-8 text narrowed (code points 0-255 become that
// byte, others "?").
std::string NarrowText(const FormValue& value);

// A floating-point number as text: up to 15 significant digits, "E" exponent when very large or
// small ("1.5", "0.1", "1E20", "1E-5").
std::string FloatText(double value);

}  // namespace qex
