// The text (tab-separated) and CSV writers.

#include <span>
#include <string>

#include "platform/grid/saveas/save_as.h"
#include "platform/grid/saveas/saveas_internal.h"

namespace dw::saveas {
namespace {

// One field as a writer gets it: its text, and whether it stands for a number.
struct Field {
    std::string_view text;
    bool number;
};

// A tab or line break would split the field or the line: it is written as a blank.
void append_text_field(std::string& out, Field field) {
    for (char c : field.text) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

// A text that a spreadsheet program would take for a formula.
bool reads_as_formula(Field field) {
    if (field.number || field.text.empty()) return false;
    const char first = field.text.front();
    return first == '=' || first == '+' || first == '-' || first == '@';
}

void append_csv_field(std::string& out, Field field) {
    const bool guarded = reads_as_formula(field);
    const bool quoted = field.text.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quoted) out += '"';
    if (guarded) out += '\'';
    for (char c : field.text) {
        if (c == '"') out += '"';
        out += c;
    }
    if (quoted) out += '"';
}

// A value stands for a number when it is one, or when it is a text that is a number (a text
// column holding "-5"); such a field is never taken for a formula.
bool is_number_value(const rt::Value& v) {
    if (v.is_null()) return false;
    if (v.is_number() || v.kind() == rt::Kind::Boolean) return true;
    return v.kind() == rt::Kind::String && rt::is_number(v.as_string());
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
    if (headings) line([&](size_t c) { return Field{table.columns[c].heading, false}; });
    std::string text;
    for (const auto& row : table.rows) {
        line([&](size_t c) {
            text = detail::cell_text(table.columns[c], row[c]);
            return Field{text, is_number_value(row[c])};
        });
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
