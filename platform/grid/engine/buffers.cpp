/*
 * Keeps a grid's rows in three owned lists and turns incoming values and texts into what a column
 * can store. The conversion functions answer a bool and write `out` only on success, so a caller
 * converts first and then hands the result to Row::set, which compares it, flags the item and
 * moves the row status on. RowBuffers::insert and take pass ownership of a row and raise the
 * version themselves. Row::set knows nothing of the buffer it is in, so its caller must call
 * touch(), as must code that changes the vectors from rows() directly.
 */
#include "platform/grid/engine/buffers.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace dw {

namespace {

}  // namespace

std::string ColumnSpec::db_column() const {
    // The last dot counts: "vuto_m_table.prj_hname" gives "prj_hname". With an empty dbname, or
    // nothing after the dot, the grid's own column name stands in.
    auto dot = dbname.rfind('.');
    std::string c = dot == std::string::npos ? dbname : dbname.substr(dot + 1);
    return c.empty() ? name : c;
}

bool convert_to_column(const ColumnSpec& col, const rt::Value& in, rt::Value& out) {
    if (in.is_null()) {
        // The null takes the column's kind, whatever kind of null came in.
        out = rt::Value::null(col.kind);
        return true;
    }
    switch (col.kind) {
        case rt::Kind::Long:
            if (in.kind() == rt::Kind::Long) {
                out = in;
            } else if (in.kind() == rt::Kind::Decimal) {
                double d = in.as_double();
                // llround has no defined result for infinity or NaN, so they are refused first.
                // Halves then go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
                if (!std::isfinite(d)) return false;
                out = rt::Value(static_cast<int64_t>(std::llround(d)));
            } else if (in.kind() == rt::Kind::Boolean) {
                out = rt::Value(static_cast<int64_t>(in.as_bool() ? 1 : 0));
            } else {
                return false;
            }
            return true;
        case rt::Kind::Decimal:
            if (in.kind() == rt::Kind::Long || in.kind() == rt::Kind::Decimal) {
                out = rt::Value(in.as_double());
                return true;
            }
            return false;
        case rt::Kind::String:
            if (in.kind() != rt::Kind::String) return false;
            out = in;
            return true;
        case rt::Kind::Date:
            if (in.kind() == rt::Kind::Date) {
                out = in;
                return true;
            }
            if (in.kind() == rt::Kind::DateTime) {
                // The time of day is dropped, so a later time on the same day compares as no
                // change in Row::set.
                out = rt::Value(in.as_datetime().date);
                return true;
            }
            return false;
        case rt::Kind::DateTime:
            if (in.kind() == rt::Kind::DateTime || in.kind() == rt::Kind::Date) {
                out = rt::Value(in.as_datetime());
                return true;
            }
            return false;
        case rt::Kind::Time:
            if (in.kind() != rt::Kind::Time) return false;
            out = in;
            return true;
        case rt::Kind::Boolean:
            if (in.kind() != rt::Kind::Boolean) return false;
            out = in;
            return true;
        case rt::Kind::Null:
            out = in;
            return true;
    }
    return false;
}

bool parse_for_column(const ColumnSpec& col, std::string_view text, rt::Value& out) {
    std::string_view t = rt::trim(text, " \t");
    switch (col.kind) {
        case rt::Kind::Long:
        case rt::Kind::Decimal:
            if (t.empty()) {
                out = rt::Value::null(col.kind);
                return true;
            }
            if (!rt::is_number(t)) return false;
            if (col.kind == rt::Kind::Long) {
                double d = rt::Double(t);
                // int64_t ends a little above 9.22e18; this bound keeps llround within its range.
                if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return false;
                out = rt::Value(static_cast<int64_t>(std::llround(d)));
            } else {
                out = rt::Value(rt::Double(t));
            }
            return true;
        case rt::Kind::Date: {
            if (t.empty()) {
                out = rt::Value::null(col.kind);
                return true;
            }
            auto d = rt::parse_date(t);
            if (!d) return false;
            out = rt::Value(*d);
            return true;
        }
        case rt::Kind::DateTime: {
            if (t.empty()) {
                out = rt::Value::null(col.kind);
                return true;
            }
            auto d = rt::parse_datetime(t);
            if (!d) return false;
            out = rt::Value(*d);
            return true;
        }
        default:
            // Text keeps its blanks as typed.
            out = rt::Value(std::string(text));
            return true;
    }
}

bool number_fits(const ColumnSpec& col, const rt::Value& value) {
    if (value.is_null() || !value.is_number()) return true;
    const double x = value.as_double();
    if (!std::isfinite(x)) return false;
    // With no declared digits (decimals is -1) any finite number fits.
    if (col.kind != rt::Kind::Decimal || col.decimals < 0) return true;
    constexpr int kDigits = 18;
    // With decimals 2 the limit is 10^16. The min keeps the exponent from going negative: 18 or
    // more digits after the point leave a limit of 10^0 = 1.
    return std::fabs(x) < std::pow(10.0, kDigits - std::min(col.decimals, kDigits));
}

rt::Value initial_value(const ColumnSpec& col) {
    std::string_view t = rt::trim(col.initial, " \t");
    // Tested before the quotes come off, so 'null' in quotes is the text null, and '' in a text
    // column is an empty string, not a null.
    if (t.empty() || rt::iequals(t, "null")) return rt::Value::null(col.kind);
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') t = t.substr(1, t.size() - 2);
    rt::Value v;
    if (parse_for_column(col, t, v)) return v;
    return rt::Value::null(col.kind);
}

Row::Row(size_t columns) : values(columns), originals(columns), item_modified(columns, 0) {}

bool Row::set(size_t column, rt::Value v) {
    assert(column < values.size());
    // Compares with the current value, not the original: an item set to something else and then
    // back again stays flagged as modified.
    if (values[column] == v) return false;
    values[column] = std::move(v);
    item_modified[column] = 1;
    if (status == RowStatus::NotModified) status = RowStatus::DataModified;
    if (status == RowStatus::New) status = RowStatus::NewModified;
    return true;
}

void Row::reset_update() {
    // The current values become the baseline for the next update. A new row also ends as
    // NotModified, so from here on is_new() is false for it.
    originals = values;
    std::fill(item_modified.begin(), item_modified.end(), 0);
    status = RowStatus::NotModified;
}

std::vector<std::unique_ptr<Row>>& RowBuffers::rows(Buffer b) {
    switch (b) {
        case Buffer::Primary:
            return primary_;
        case Buffer::Filter:
            return filter_;
        case Buffer::Delete:
            return delete_;
    }
    return primary_;
}

const std::vector<std::unique_ptr<Row>>& RowBuffers::rows(Buffer b) const {
    return const_cast<RowBuffers*>(this)->rows(b);
}

Row& RowBuffers::at(Buffer b, long row) {
    if (!valid(b, row)) {
        throw rt::RuntimeError("行号无效：第 " + std::to_string(row) + " 行不在" +
                               std::string(buffer_name(b)) + "缓冲区中");
    }
    return *rows(b)[static_cast<size_t>(row - 1)];
}

const Row& RowBuffers::at(Buffer b, long row) const {
    return const_cast<RowBuffers*>(this)->at(b, row);
}

long RowBuffers::insert(Buffer b, long before, std::unique_ptr<Row> row) {
    auto& v = rows(b);
    long n = count(b);
    // With 3 rows, `before` 2 puts the row at 2, while 0 or 9 puts it at 4.
    long at_pos = (before <= 0 || before > n) ? n + 1 : before;
    v.insert(v.begin() + (at_pos - 1), std::move(row));
    touch();
    return at_pos;
}

std::unique_ptr<Row> RowBuffers::take(Buffer b, long row) {
    auto& v = rows(b);
    // at() is called only for its exception, so the erase below never sees an invalid position.
    if (!valid(b, row)) at(b, row);  // throws
    auto it = v.begin() + (row - 1);
    std::unique_ptr<Row> r = std::move(*it);
    v.erase(it);
    touch();
    return r;
}

long RowBuffers::modified_count() const {
    long n = 0;
    // Rows in the delete buffer are not counted, even when they were changed before they were
    // deleted.
    for (Buffer b : {Buffer::Primary, Buffer::Filter}) {
        for (const auto& r : rows(b)) {
            if (r->status == RowStatus::DataModified || r->status == RowStatus::NewModified) ++n;
        }
    }
    return n;
}

void RowBuffers::clear() {
    primary_.clear();
    filter_.clear();
    delete_.clear();
    touch();
}

std::string_view buffer_name(Buffer b) {
    switch (b) {
        case Buffer::Primary:
            return "主";
        case Buffer::Filter:
            return "过滤";
        case Buffer::Delete:
            return "删除";
    }
    return "";
}

}  // namespace dw
