#pragma once

// The purchase statistics report over a plant that buys corn in tonnes and in kilograms (one
// purchase before the period), soy meal, and whose neighbour buys corn too; the report opened
// through its period-and-material dialog, with what every export test has
// (tests/support/report_exports.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/mask.h"
#include "platform/siblings/w_date_define_3.h"
#include "platform/siblings/window_design.h"
#include "reports/w_inventmat_graph_broz.h"
#include "tests/support/report_exports.h"

namespace app::testing {

namespace fs = std::filesystem;

inline const std::string kPlant = "测试饲料厂";

// One purchase of the plant. Plain data.
struct Purchase {
    long code;
    const char* name;
    const char* unit;
    double price, val;
    const char* date;
    // As the exports write them.
    const char* price_text;
    const char* val_text;
    const char* value_text;
};

inline constexpr long kCorn = 101;
inline const char* const kCornCode = "A101";  // its code text

// The corn purchases of the period in the report's order (by date), the first n of which a
// test buys: in tonnes, 3000 kg (3 t), and 4 t.
inline const Purchase kCornPurchases[] = {
    {kCorn, "玉米", "吨", 2600, 10, "2026-11-05", "2600.00", "10.00", "26000.00"},
    {kCorn, "玉米", "千克", 2.7, 3000, "2026-11-20", "2.70", "3000.00", "8100.00"},
    {kCorn, "玉米", "吨", 2650.5, 4, "2026-12-02", "2650.50", "4.00", "10602.00"},
};

// The average price, the total quantity in tonnes and the total value of the first n corn
// purchases, worked out by hand: 26000 / 10; 34100 / 13; 44702 / 17.
struct Summary {
    const char* average;
    const char* quantity;
    const char* value;
};
inline Summary summary_of(int n) {
    static const Summary s[] = {{"", "", ""},
                                {"2600.00", "10.00", "26000.00"},
                                {"2623.08", "13.00", "34100.00"},
                                {"2629.53", "17.00", "44702.00"}};
    return s[n];
}

inline const rt::Date kStart{2026, 11, 1};
inline const rt::Date kEnd{2026, 12, 21};

// Thread contract: the test's thread.
class StatsFixture : public test_support::ReportExportFixture {
  protected:
    StatsFixture() : ReportExportFixture({.plant = kPlant, .month = 12, .dataobjects = true}) {
        w_inventmat_graph_broz::register_class(*ctx);
        sib::register_window<sib::w_date_define_3>(*ctx);
        material(kCorn, "玉米", kCornCode, "吨");
        material(102, "豆粕", "A102", "吨");
    }

    // A raw-material record of the plant for month 12.
    void material(long code, const char* name, const char* ecode, const char* funit,
                  const std::string& plant = kPlant, int month = 12) {
        exec(
            "INSERT INTO material_table (material_code, material_name, plant_name, prj_name, "
            "material_month, material_ecode, material_funit) VALUES (?, ?, ?, 'system', ?, ?, ?)",
            {{"", int64_t{code}}, {"", name}, {"", plant}, {"", month}, {"", ecode}, {"", funit}});
    }
    void buy(const Purchase& p, const std::string& plant = kPlant) {
        exec(
            "INSERT INTO plant_material_table (plant_name, material_code, material_name, "
            "material_unit, material_price, material_val, material_date) VALUES (?, ?, ?, ?, ?, "
            "?, ?)",
            {{"", plant},
             {"", int64_t{p.code}},
             {"", p.name},
             {"", p.unit},
             {"", p.price},
             {"", p.val},
             {"", p.date}});
    }
    // The first n corn purchases of the period, and the purchases the report must leave out:
    // corn before the period, soy meal, and the neighbour's corn.
    void purchases(int n) {
        for (int i = 0; i < n; ++i) buy(kCornPurchases[i]);
        buy({kCorn, "玉米", "吨", 2500, 99, "2026-10-31"});
        buy({102, "豆粕", "吨", 3600, 5, "2026-11-10"});
        buy({kCorn, "玉米", "吨", 1000, 50, "2026-11-10"}, "别的饲料厂");
    }

    // Opens the report from its dialog over the period and the raw material of `code`, as the
    // user chooses them; answers the report sheet.
    w_inventmat_graph_broz& open_report(long code = kCorn, rt::Date start = kStart,
                                        rt::Date end = kEnd) {
        services->drive_modal([=](rt::Window& w) {
            auto& d = dynamic_cast<sib::w_date_define_3&>(w);
            d.em_1.user_edit(rt::format(rt::Value(start), "yyyy-mm-dd"));
            d.em_2.user_edit(rt::format(rt::Value(end), "yyyy-mm-dd"));
            for (size_t i = 0; i < d.codes().size(); ++i)
                if (d.codes()[i] == code) d.ddlb_1.user_select(static_cast<int>(i + 1));
            d.cb_1.click();
        });
        ctx->runtime.Open(sib::w_date_define_3::class_name);
        auto* w = w_inventmat_graph_broz::instance();
        if (w == nullptr) throw std::runtime_error("w_inventmat_graph_broz did not open");
        return *w;
    }
    // The nested report of the purchases.
    static dw::Grid& cw1(w_inventmat_graph_broz& w) {
        return w.dw_1.nested_report("cw1");
    }
};

// A purchase's seven cells as the table-built and Excel exports write them (the code text).
inline std::vector<std::string> purchase_cells(const Purchase& p) {
    return {kCornCode, p.name, p.unit, p.price_text, p.val_text, p.value_text, p.date};
}

}  // namespace app::testing
