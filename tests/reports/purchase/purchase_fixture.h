#pragma once

// The purchase report sheet over a plant's purchase records, opened through its period dialog.
// The standard records: three purchases of two raw materials in December 2026, one of them in
// kilograms, beside a purchase before the period and one of another plant. With what every
// export test has (tests/support/report_exports.h).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/mask.h"
#include "platform/siblings/w_date_define.h"
#include "reports/w_invent_matall.h"
#include "tests/support/report_exports.h"

namespace app::testing {

namespace fs = std::filesystem;
using test_support::progress_texts;
using test_support::table_rows;

inline const std::string kPlant = "测试饲料厂";

using Cells = std::vector<std::string>;

// The standard records as the exports write them, worked out by hand: 玉米 bought as 20 t at
// 1850 and 5000 kg at 2.10 (25 t, 47500), 豆粕 as 8 t at 3600 (28800); in stock 57 t and 12.5 t.
inline const std::vector<Cells> kSummaryLines = {
    {"YM01", "玉米", "25.00", "47500.00", "57."},
    {"DP02", "豆粕", "8.00", "28800.00", "12.5"},
};
inline const Cells kSummaryTotal = {"", "总计", "33.00", "76300.00", "69.5"};
inline const std::vector<Cells> kDetailLines = {
    {"YM01", "玉米", "20.00", "吨", "1850.00", "2026-12-03"},
    {"", "", "5000.00", "千克", "2.10", "2026-12-10"},
    {"", "购入量(吨)", "25.00", "购入费用", "47500.00"},
    {"", "库存量(吨)", "57"},
    {"DP02", "豆粕", "8.00", "吨", "3600.00", "2026-12-05"},
    {"", "购入量(吨)", "8.00", "购入费用", "28800.00"},
    {"", "库存量(吨)", "12.5"},
    {"", "总购入量(吨)", "33.00", "总购入费用", "76300.00"},
};

// Thread contract: the test's thread.
class PurchaseFixture : public test_support::ReportExportFixture {
  protected:
    PurchaseFixture() : ReportExportFixture({.plant = kPlant, .month = 12, .dataobjects = true}) {
        w_invent_matall::register_class(*ctx);
        sib::register_record_period_dialogs(*ctx);
    }

    // A raw material of the plant's catalogue, with its code text and its stock in tonnes.
    void raw_material(long code, const std::string& name, const std::string& ecode, double fval) {
        exec(
            "INSERT INTO material_table (material_code, material_name, material_ecode, "
            "plant_name, prj_name, material_month, material_fval) VALUES (?, ?, ?, ?, 'system', "
            "12, ?)",
            {{"", int64_t{code}}, {"", name}, {"", ecode}, {"", kPlant}, {"", fval}});
    }
    // A purchase record of the plant (or of `plant`).
    void purchase(long code, const std::string& name, const std::string& unit, double price,
                  double val, rt::Date date, const std::string& plant = kPlant) {
        exec(
            "INSERT INTO plant_material_table (plant_name, material_code, material_name, "
            "material_unit, material_price, material_val, material_date) VALUES (?, ?, ?, ?, ?, "
            "?, ?)",
            {{"", plant},
             {"", int64_t{code}},
             {"", name},
             {"", unit},
             {"", price},
             {"", val},
             {"", date}});
    }
    void standard_records() {
        raw_material(101, "玉米", "YM01", 57);
        raw_material(102, "豆粕", "DP02", 12.5);
        purchase(101, "玉米", "千克", 2.1, 5000, {2026, 12, 10});
        purchase(102, "豆粕", "吨", 3600, 8, {2026, 12, 5});
        purchase(101, "玉米", "吨", 1850, 20, {2026, 12, 3});
        purchase(101, "玉米", "吨", 1800, 30, {2026, 11, 30});
        purchase(102, "豆粕", "吨", 3500, 9, {2026, 12, 4}, "别的饲料厂");
    }

    // The report of the period, opened as the period dialog opens it on "确定".
    w_invent_matall& open(rt::Date from = {2026, 12, 1}, rt::Date to = {2026, 12, 21}) {
        services->drive_modal([from, to](rt::Window& w) {
            auto& d = dynamic_cast<sib::PeriodDialog&>(w);
            d.em_1.user_edit(rt::format(rt::Value(from), "yyyy-mm-dd"));
            d.em_2.user_edit(rt::format(rt::Value(to), "yyyy-mm-dd"));
            d.cb_1.click();
        });
        ctx->runtime.Open(sib::w_date_define::class_name);
        auto* w = ctx->runtime.instance<w_invent_matall>();
        if (w == nullptr) throw std::runtime_error("w_invent_matall did not open");
        return *w;
    }

    static dw::Grid& child(w_invent_matall& w, const char* name) {
        dw::Grid* g = w.dw_1.GetChild(name);
        if (g == nullptr) throw std::runtime_error(std::string("no nested report ") + name);
        return *g;
    }
};

}  // namespace app::testing
