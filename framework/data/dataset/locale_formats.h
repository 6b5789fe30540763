#pragma once

#include "framework/data/dataset/format_settings.h"
#include "platform/locale.h"

namespace framework::data {

// The formats of the user's locale. What the locale does not tell, or tells in a form whose
// texts would not read back (a date picture with day or month names, a separator of several
// bytes), is taken from its other answers or kept as the earlier builds' fixed format.
FormatSettings FormatSettingsFromLocale(const platform::LocaleFormats& locale);

// The formats of the machine the framework runs on (its locale service), read anew on every
// call; the earlier builds' fixed formats when the framework was given no locale.
FormatSettings CurrentFormatSettings();

}  // namespace framework::data
