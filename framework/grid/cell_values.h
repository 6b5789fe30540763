#pragma once

#include <optional>
#include <string>

#include "framework/api/variant.h"
#include "framework/data/dataset/format_settings.h"
#include "framework/grid/grid_types.h"

// Values of grid cells by the kind of their column: the number behind a date, currency,
// number or duration (texts read in the view's formats) and the text a cell shows.
namespace framework::grid {

struct TCellFormat {
  TValueKind kind = TValueKind::vkText;
  int duration_day_digits = 3;
  TcxDurationEditValuePrecision duration_precision = vpSeconds;
};

// The number of a cell of a non-text kind; nullopt for Null or a text that does not read.
std::optional<double> CellNumber(const Variant& value, const TCellFormat& cell,
                                 const data::FormatSettings& format);

// The text shown for a value: dates in the date format (with the time when not midnight),
// currency with two decimals, durations in their mask; Null shows nothing.
std::string CellText(const Variant& value, const TCellFormat& cell,
                     const data::FormatSettings& format);

// A number with two decimals and the format's decimal separator.
std::string CurrencyText(double value, const data::FormatSettings& format);

}  // namespace framework::grid
