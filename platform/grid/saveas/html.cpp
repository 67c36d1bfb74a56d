// The HTML table writer.

#include <string>

#include "platform/grid/saveas/save_as.h"
#include "platform/grid/saveas/saveas_internal.h"

namespace dw::saveas {
namespace {

void append_escaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace

Encoded encode_html(const Table& table, bool headings, const std::string& title) {
    detail::check_shape(table);
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    append_escaped(out, title);
    out += "</title>\n</head>\n<body>\n<table border=\"1\">\n";
    if (headings) {
        out += "<tr>";
        for (const auto& col : table.columns) {
            out += "<th>";
            append_escaped(out, col.heading);
            out += "</th>";
        }
        out += "</tr>\n";
    }
    for (const auto& row : table.rows) {
        out += "<tr>";
        for (size_t c = 0; c < table.columns.size(); ++c) {
            out += "<td>";
            append_escaped(out, detail::cell_text(table.columns[c], row[c]));
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table>\n</body>\n</html>\n";
    return {std::move(out), {}};
}

}  // namespace dw::saveas
