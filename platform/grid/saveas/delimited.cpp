// The text (tab-separated) and CSV writers.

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
std::string delimited(const Table& table, bool headings, char separator, AppendField append) {
    detail::check_shape(table);
    std::string out;
    auto line = [&](auto&& field_text) {
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (c > 0) out += separator;
            append(out, field_text(c));
        }
        out += "\r\n";
    };
    if (headings) line([&](size_t c) { return table.columns[c].heading; });
    for (const auto& row : table.rows) {
        line([&](size_t c) { return detail::cell_text(table.columns[c], row[c]); });
    }
    return out;
}

}  // namespace

Encoded encode_text(const Table& table, bool headings) {
    return {delimited(table, headings, '\t', append_text_field), {}};
}

Encoded encode_csv(const Table& table, bool headings) {
    return {"\xEF\xBB\xBF" + delimited(table, headings, ',', append_csv_field), {}};
}

}  // namespace dw::saveas
