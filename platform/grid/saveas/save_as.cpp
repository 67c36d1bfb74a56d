#include "platform/grid/saveas/save_as.h"

#include <cassert>
#include <filesystem>

#include "platform/runtime/save_failure.h"

namespace dw::saveas {

int save_as(std::span<const Table> tables, const std::string& path, SaveAsType type, bool headings,
            std::string& error, rt::Date today) {
    assert((tables.size() == 1 || (type != SaveAsType::WKS && type != SaveAsType::dBASE)) &&
           "a Lotus or dBASE file holds one table");
    if (tables.empty()) {
        error = "没有可存的表格";
        return -1;
    }
    for (const Table& table : tables) {
        if (table.columns.empty()) {
            error = "表格没有列，没有可存的数据";
            return -1;
        }
    }
    Encoded encoded;
    switch (type) {
        case SaveAsType::Text:
            encoded = encode_text(tables, headings);
            break;
        case SaveAsType::CSV:
            encoded = encode_csv(tables, headings);
            break;
        case SaveAsType::WKS:
            encoded = encode_wks(tables.front(), headings);
            break;
        case SaveAsType::dBASE:
            encoded = encode_dbf(tables.front(), today);
            break;
        case SaveAsType::HTMLTable:
            encoded = encode_html(tables, headings, std::filesystem::path(path).stem().string());
            break;
        default:
            error = "不能存为第 " + std::to_string(static_cast<int>(type)) + " 种格式";
            return -1;
    }
    if (!encoded.ok()) {
        error = std::move(encoded.error);
        return -1;
    }
    return rt::save_file(path, encoded.bytes, error) ? 1 : -1;
}

int save_as(const Table& table, const std::string& path, SaveAsType type, bool headings,
            std::string& error, rt::Date today) {
    return save_as(std::span<const Table>(&table, 1), path, type, headings, error, today);
}

}  // namespace dw::saveas
