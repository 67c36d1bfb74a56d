// The HTML table writer.

#include <span>
#include <string>

#include "platform/grid/saveas/save_as.h"
#include "platform/grid/saveas/saveas_internal.h"
#include "platform/runtime/text.h"

namespace dw::saveas {
namespace {

void append_table(std::string& out, const Table& table, bool headings) {
    detail::check_shape(table);
    out += "<table border=\"1\">\n";
    if (headings) {
        out += "<tr>";
        for (const auto& col : table.columns) {
            out += "<th>";
            rt::append_markup_escaped(out, col.heading, rt::Markup::Html);
            out += "</th>";
        }
        out += "</tr>\n";
    }
    for (const auto& row : table.rows) {
        out += "<tr>";
        for (size_t c = 0; c < table.columns.size(); ++c) {
            out += "<td>";
            rt::append_markup_escaped(out, detail::cell_text(table.columns[c], row[c]),
                                      rt::Markup::Html);
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table>\n";
}

std::string document(std::span<const Table> tables, bool headings, const std::string& title) {
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    rt::append_markup_escaped(out, title, rt::Markup::Html);
    out += "</title>\n</head>\n<body>\n";
    for (const Table& table : tables) append_table(out, table, headings);
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace

Encoded encode_html(const Table& table, bool headings, const std::string& title) {
    return {document({&table, 1}, headings, title), {}};
}

Encoded encode_html(std::span<const Table> tables, bool headings, const std::string& title) {
    return {document(tables, headings, title), {}};
}

}  // namespace dw::saveas
