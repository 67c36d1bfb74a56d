#pragma once

// The usage report sheet over a plant's usage records, opened through its period dialog, with
// what every export test has (tests/support/report_exports.h).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/siblings/w_date_define_1.h"
#include "platform/siblings/window_design.h"
#include "reports/w_invent_matall_1.h"
#include "tests/support/report_exports.h"

namespace app::testing {

inline const std::string kPlant = "测试饲料厂";

// One usage record. Plain data.
struct Use {
    long code;
    const char* ecode;  // the raw material's code text
    const char* name;
    const char* unit;
    double price, val;
    const char* date;
    // As the exports write them.
    const char* price_text;
    const char* val_text;
};

// The usage records the tests put in, in the report's order (by date): a price with a
// thousands separator, a quantity of 0, a quantity with a thousands separator.
inline const Use kUses[] = {
    {1001, "A1001", "玉米", "吨", 1234.5, 0, "2003-03-05", "1,234.50", "0.00"},
    {1002, "A1002", "豆粕", "吨", 3600, 12, "2003-03-06", "3,600.00", "12.00"},
    {1003, "A1003", "鱼粉", "千克", 11.5, 1234.5, "2003-03-07", "11.50", "1,234.50"},
};

// The total quantity used of the first n records, as the exports write it: no separator.
inline std::string total_of(int n) {
    static const char* totals[] = {"0.00", "0.00", "12.00", "1246.50"};
    return totals[n];
}

// The period the tests choose: all of March 2003.
inline const rt::Date kStart{2003, 3, 1};
inline const rt::Date kEnd{2003, 3, 31};

// Thread contract: the test's thread.
class UsageFixture : public test_support::ReportExportFixture {
  protected:
    UsageFixture() : ReportExportFixture({.plant = kPlant, .month = 3, .dataobjects = true}) {
        w_invent_matall_1::register_class(*ctx);
        sib::register_window<sib::w_date_define_1>(*ctx);
    }

    // A usage record of `plant`, with the raw material's code text in its catalogue.
    void use(const Use& u, const std::string& plant = kPlant) {
        exec(
            "INSERT INTO material_use_table (plant_name, material_code, material_name, "
            "material_unit, material_price, material_val, material_date) VALUES (?, ?, ?, ?, ?, "
            "?, ?)",
            {{"", plant}, {"", int64_t{u.code}}, {"", u.name}, {"", u.unit}, {"", u.price},
             {"", u.val}, {"", u.date}});
        exec(
            "INSERT OR IGNORE INTO material_table (material_code, material_name, material_ecode, "
            "plant_name, prj_name, material_month) VALUES (?, ?, ?, ?, 'system', 3)",
            {{"", int64_t{u.code}}, {"", u.name}, {"", u.ecode}, {"", plant}});
    }
    // The first n records of kUses.
    void uses(int n) {
        for (int i = 0; i < n; ++i) use(kUses[i]);
    }

    // Opens the report as its dialog does, with the period set on the dialog as it stands
    // (a start after the end included), while the dialog is open; the dialog is then closed.
    w_invent_matall_1& open(rt::Date st = kStart, rt::Date ft = kEnd) {
        services->drive_modal([&](rt::Window& w) {
            auto& d = dynamic_cast<sib::w_date_define_1&>(w);
            d.sti = st;
            d.fti = ft;
            ctx->runtime.Open(w_invent_matall_1::class_name);
            d.cb_2.click();
        });
        ctx->runtime.Open(sib::w_date_define_1::class_name);
        auto* w = ctx->runtime.instance<w_invent_matall_1>();
        if (w == nullptr) throw std::runtime_error("w_invent_matall_1 did not open");
        return *w;
    }
};

}  // namespace app::testing
