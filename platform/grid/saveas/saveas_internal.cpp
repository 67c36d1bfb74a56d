#include "platform/grid/saveas/saveas_internal.h"

#include <cassert>

namespace dw::saveas::detail {

std::string cell_text(const Column& column, const rt::Value& v) {
    if (v.is_null()) return {};
    if (column.kind == ColumnKind::Date && v.kind() == rt::Kind::DateTime)
        return rt::String(rt::Value(v.as_datetime().date));
    return rt::String(v);
}

std::optional<double> number_of(const rt::Value& v) {
    if (v.is_null()) return std::nullopt;
    switch (v.kind()) {
        case rt::Kind::Long:
        case rt::Kind::Decimal:
        case rt::Kind::Boolean:
            return v.as_double();
        case rt::Kind::String:
            if (rt::is_number(v.as_string())) return rt::Double(v.as_string());
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<rt::Date> date_of(const rt::Value& v) {
    if (v.is_null()) return std::nullopt;
    switch (v.kind()) {
        case rt::Kind::Date:
            return v.as_date();
        case rt::Kind::DateTime:
            return v.as_datetime().date;
        case rt::Kind::String:
            return rt::parse_date(v.as_string());
        default:
            return std::nullopt;
    }
}

int64_t days_from_civil(const rt::Date& d) {
    // Proleptic Gregorian calendar, counted in eras of 400 years.
    int64_t y = d.year - (d.month <= 2 ? 1 : 0);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t mp = (d.month + 9) % 12;
    int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void check_shape(const Table& table) {
    for ([[maybe_unused]] const auto& row : table.rows) assert(row.size() == table.columns.size());
}

std::string where(const Column& column, size_t row) {
    std::string s = "列“" + (column.heading.empty() ? column.name : column.heading) + "”";
    s += row == 0 ? std::string("的标题") : "第 " + std::to_string(row) + " 行";
    return s + "：";
}

}  // namespace dw::saveas::detail
