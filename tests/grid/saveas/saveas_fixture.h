#pragma once

// Temporary folders, file reading and a small report table for the save-as tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/grid/saveas/save_as.h"
#include "platform/grid/saveas/table.h"
#include "tests/support/temp_dir.h"

namespace dw::saveas::test {

namespace fs = std::filesystem;

// The day the tests' saves record in a dBASE header.
inline constexpr rt::Date kSaveDay{2026, 12, 21};

using test_support::TempDir;

inline std::string read_bytes(const std::string& path) {
    return test_support::read_file(path);
}
inline void write_bytes(const std::string& path, const std::string& bytes) {
    test_support::write_file(path, bytes);
}

// The inventory report's columns: code, name, unit, price, stock, and a date; three rows with
// Chinese texts, a null of each kind in the third row, a negative number.
inline Table inventory_table() {
    Table t;
    t.columns = {
        {"material_code", "编号", ColumnKind::Long, 0, 0},
        {"material_name", "原料名称", ColumnKind::Text, 20, 0},
        {"material_funit", "单位", ColumnKind::Text, 4, 0},
        {"material_fprice", "库存价格", ColumnKind::Decimal, 15, 2},
        {"material_fval", "库存", ColumnKind::Decimal, 15, 4},
        {"material_date", "日期", ColumnKind::Date, 0, 0},
    };
    t.rows = {
        {int64_t{101}, "玉米", "吨", 1650.5, 12.25, rt::Date{2026, 12, 21}},
        {int64_t{70000}, "豆粕, 43%", "千克", 3.125, -0.5, rt::Date{1999, 1, 31}},
        {rt::Value::null(rt::Kind::Long), rt::Value::null(rt::Kind::String),
         rt::Value::null(rt::Kind::String), rt::Value::null(rt::Kind::Decimal),
         rt::Value::null(rt::Kind::Decimal), rt::Value::null(rt::Kind::Date)},
    };
    return t;
}

// A table of `columns` text columns c1, c2, ... of width 4 and `rows` rows holding "x".
inline Table wide_table(size_t columns, size_t rows) {
    Table t;
    for (size_t c = 1; c <= columns; ++c)
        t.columns.push_back(
            {"c" + std::to_string(c), "h" + std::to_string(c), ColumnKind::Text, 4, 0});
    t.rows.assign(rows, std::vector<rt::Value>(columns, rt::Value("x")));
    return t;
}

}  // namespace dw::saveas::test
