// The text (tab-separated) and CSV writers.

#include <span>
#include <string>

#include "platform/grid/saveas/save_as.h"
#include "platform/grid/saveas/saveas_internal.h"

namespace dw::saveas {
namespace {

// A tab or line break would split the field or the line: it is written as a blank.
void append_text_field(std::string& out, std::string_view text) {
    for (char c : text) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

void append_csv_field(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

template <class AppendField>
void delimited(std::string& out, const Table& table, bool headings, char separator,
               AppendField append) {
    detail::check_shape(table);
    auto line = [&](auto&& field_of) {
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (c > 0) out += separator;
            append(out, field_of(c));
        }
        out += "\r\n";
    };
    if (headings) line([&](size_t c) { return table.columns[c].heading; });
    for (const auto& row : table.rows) {
        line([&](size_t c) { return detail::cell_text(table.columns[c], row[c]); });
    }
}

// The tables one after another, one empty line between two.
template <class AppendField>
std::string delimited(std::string out, std::span<const Table> tables, bool headings, char separator,
                      AppendField append) {
    for (size_t t = 0; t < tables.size(); ++t) {
        if (t > 0) out += "\r\n";
        delimited(out, tables[t], headings, separator, append);
    }
    return out;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

Encoded encode_text(std::span<const Table> tables, bool headings) {
    return {delimited({}, tables, headings, '\t', append_text_field), {}};
}

Encoded encode_csv(std::span<const Table> tables, bool headings) {
    return {delimited(std::string(kByteOrderMark), tables, headings, ',', append_csv_field), {}};
}

Encoded encode_text(const Table& table, bool headings) {
    return {delimited({}, {&table, 1}, headings, '\t', append_text_field), {}};
}

Encoded encode_csv(const Table& table, bool headings) {
    return {delimited(std::string(kByteOrderMark), {&table, 1}, headings, ',', append_csv_field),
            {}};
}

}  // namespace dw::saveas
