#pragma once

#include <windows.h>
// The automation declarations need windows.h first.
#include <oleauto.h>

#include <string>

#include "tests/app_host_server/app_host_schema.h"

namespace qex::app_host_server {

// The text the configuration file writes for a value put into the attribute: a truth value as
// "true" or "false" (from a truth value or that text), a number in decimal, a time span as
// "[d.]hh:mm:ss", an enumeration's value by its name, flags by their names joined by ", ", each
// from its text or its number. Raises ConfigError for a value the attribute cannot hold.
std::wstring StoredText(const AttributeSchema& attribute, const VARIANT& value);

// The value as the administration objects answer it: a truth value, an unsigned number, the
// number of an enumeration's value or of the flags, else the text.
void AnswerValue(const AttributeSchema& attribute, const std::wstring& text, VARIANT* answer);

}  // namespace qex::app_host_server
