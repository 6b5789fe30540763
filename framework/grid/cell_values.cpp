/*
 * Turns a cell's variant into a number and into its shown text. CellText sends dates, currency and
 * durations through CellNumber and formats the result, falling back to the variant's own text when
 * no number comes back. Text and number columns skip that step.
 */
#include "framework/grid/cell_values.h"

#include <cmath>
#include <cstdio>

#include "framework/data/dataset/date_text.h"
#include "framework/data/dataset/variant_convert.h"
#include "framework/grid/duration.h"

namespace framework::grid {

std::optional<double> CellNumber(const Variant& value, const TCellFormat& cell,
                                 const data::FormatSettings& format) {
  if (data::IsNullValue(value)) return std::nullopt;
  if (!value.IsText()) {
    // A variant that already holds a number is used whatever the column's kind; the kind matters
    // only for reading texts.
    if (value.IsReal() || value.IsInteger() || value.type() == kVarCurrency) {
      return static_cast<double>(value.ToNumber());
    }
    return std::nullopt;
  }
  switch (cell.kind) {
    case TValueKind::vkDate:
      return data::ParseDateTimeText(value.text(), format);
    case TValueKind::vkDuration:
      // ParseDuration has no failure result, so a text without digits yields 0 here, not nullopt,
      // and is shown as a zero duration.
      return ParseDuration(value.text(), cell.duration_precision);
    case TValueKind::vkText:
    case TValueKind::vkCurrency:
    case TValueKind::vkNumber:
      break;
  }
  try {
    return data::ConvertVariant(value, kVarDouble, format).real_value();
  } catch (const data::EVariantConversionError&) {
    return std::nullopt;
  }
}

// With a comma as separator, 1234.5 becomes "1234,50"; thousands are not grouped.
std::string CurrencyText(double value, const data::FormatSettings& format) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  if (size_t point = text.find('.'); point != std::string::npos) {
    text[point] = format.decimal_separator;
  }
  return text;
}

std::string CellText(const Variant& value, const TCellFormat& cell,
                     const data::FormatSettings& format) {
  if (data::IsNullValue(value)) return {};
  if (cell.kind == TValueKind::vkText || cell.kind == TValueKind::vkNumber) {
    return data::VariantText(value, format);
  }
  std::optional<double> number = CellNumber(value, cell, format);
  // A text that can't be read stays visible as it was stored.
  if (!number) return data::VariantText(value, format);
  switch (cell.kind) {
    case TValueKind::vkDate:
      return data::DateTimeText(*number, format);
    case TValueKind::vkCurrency:
      return CurrencyText(*number, format);
    case TValueKind::vkDuration:
      // Rounds to the nearest whole unit of the precision, halves away from zero.
      return FormatDuration(static_cast<int64_t>(std::llround(*number)), cell.duration_day_digits,
                            cell.duration_precision);
    case TValueKind::vkText:
    case TValueKind::vkNumber:
      break;
  }
  return data::VariantText(value, format);
}

}  // namespace framework::grid
