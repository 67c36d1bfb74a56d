#pragma once

// Helpers the save-as writers share. Internal to platform/grid/saveas.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/grid/saveas/table.h"
#include "platform/runtime/value.h"

namespace dw::saveas::detail {

// The text a value writes as in the text formats (text, CSV, HTML): "" for a null, the
// runtime's String() otherwise; a date column shows only the date of a datetime.
std::string cell_text(const Column& column, const rt::Value& v);

// The number a value stands for: numbers and booleans as they are, a text that is a number as
// that number; nullopt for anything else.
std::optional<double> number_of(const rt::Value& v);

// The date a value stands for: a date, the date of a datetime, or a "yyyy-mm-dd" text.
std::optional<rt::Date> date_of(const rt::Value& v);

// Days since 1970-01-01 (negative before).
int64_t days_from_civil(const rt::Date& d);

// Asserts that every row has one value per column (a programmer error otherwise).
void check_shape(const Table& table);

// "列“<heading>”第 <n> 行：" for the reasons a save gives the user (the column's name when it
// has no heading); row 0 means the heading row ("列“<heading>”的标题：").
std::string where(const Column& column, size_t row);

}  // namespace dw::saveas::detail
