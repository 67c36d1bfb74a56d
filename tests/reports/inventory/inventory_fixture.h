#pragma once

// The inventory report sheet over a plant of up to five raw materials, with what every export
// test has (tests/support/report_exports.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "reports/w_inven_brow.h"
#include "tests/support/report_exports.h"

namespace app::testing {

namespace fs = std::filesystem;

inline const std::string kPlant = "测试饲料厂";

// One raw material in stock. Plain data.
struct Stock {
    long code;
    const char* name;
    const char* unit;
    double price, val;
    // As the exports write them.
    const char* price_text;
    const char* val_text;
    const char* value_text;
};

// The raw materials the tests put in stock, in code order: a price of 0, a stock of 12.5, a
// stock in kilograms (the total counts it in tonnes).
inline const Stock kStocks[] = {
    {101, "玉米", "吨", 0, 12.5, "0.00", "12.50", "0.00"},
    {102, "豆粕", "千克", 3.6, 2000, "3.60", "2000.00", "7200.00"},
    {103, "麸皮", "吨", 1900, 3, "1900.00", "3.00", "5700.00"},
    {104, "鱼粉", "吨", 11500.25, 1, "11500.25", "1.00", "11500.25"},
    {105, "石粉", "吨", 280, 0.005, "280.00", "0.01", "1.40"},
};

// The totals of the first n raw materials, as the exports write them.
inline std::pair<std::string, std::string> totals_of(int n) {
    static const char* vals[] = {"0.00", "12.50", "14.50", "17.50", "18.50", "18.51"};
    static const char* values[] = {"0.00", "0.00", "7200.00", "12900.00", "24400.25", "24401.65"};
    return {vals[n], values[n]};
}

// Thread contract: the test's thread.
class InventoryFixture : public test_support::ReportExportFixture {
  protected:
    InventoryFixture()
        : ReportExportFixture({.plant = kPlant, .month = 12, .dataobjects = true}) {
        w_inven_brow::register_class(*ctx);
    }

    // The first n raw materials of kStocks in the plant's stock.
    void stock(int n) {
        for (int i = 0; i < n; ++i) {
            const Stock& s = kStocks[i];
            exec(
                "INSERT INTO material_table (material_code, material_name, plant_name, prj_name, "
                "material_month, material_funit, material_fprice, material_fval) VALUES (?, ?, "
                "?, 'system', 12, ?, ?, ?)",
                {{"", int64_t{s.code}}, {"", s.name}, {"", kPlant}, {"", s.unit}, {"", s.price},
                 {"", s.val}});
        }
    }
    w_inven_brow& open() {
        auto* w = dynamic_cast<w_inven_brow*>(ctx->runtime.Open(w_inven_brow::class_name));
        if (w == nullptr) throw std::runtime_error("w_inven_brow did not open");
        return *w;
    }
};

}  // namespace app::testing
