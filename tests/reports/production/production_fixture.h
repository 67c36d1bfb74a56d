#pragma once

// The production report sheet over a plant's production records of March 2003, opened from its
// period dialog, with what every export test has (tests/support/report_exports.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/siblings/w_date_define.h"
#include "reports/w_invent_matall_2.h"
#include "tests/support/report_exports.h"

namespace app::testing {

namespace fs = std::filesystem;

inline const std::string kPlant = "测试饲料厂";

// One production record. Plain data.
struct Production {
    const char* name;
    const char* unit;
    double val, sumval, pnum, zscsl;
    rt::Date date;
    // The eight texts every export writes for it: scheme, unit, batch weight, batch price,
    // batches, tonnes, total batch price, date.
    std::vector<std::string> texts;
};

// The records the tests enter, in date order: a batch price of 0, 12 and 12.5 batches (written
// without a format), 1234.5 tonnes (no thousands separator), a unit in tonnes.
inline const Production kRecords[] = {
    {"肉鸡前期料", "千克", 12, 0, 12, 1234.5, {2003, 3, 5},
     {"肉鸡前期料", "千克", "12.00", "0.00", "12", "1234.50", "0", "2003-03-05"}},
    {"育肥猪料", "千克", 500, 1300, 12.5, 6.25, {2003, 3, 6},
     {"育肥猪料", "千克", "500.00", "1300.00", "12.5", "6.25", "16250", "2003-03-06"}},
    {"乳猪料", "吨", 250.5, 800.25, 8, 2.004, {2003, 3, 31},
     {"乳猪料", "吨", "250.50", "800.25", "8", "2.00", "6402", "2003-03-31"}},
};

// The period the tests open the report for.
inline constexpr rt::Date kStart{2003, 3, 1};
inline constexpr rt::Date kEnd{2003, 3, 31};

// Thread contract: the test's thread.
class ProductionFixture : public test_support::ReportExportFixture {
  protected:
    ProductionFixture() : ReportExportFixture({.plant = kPlant, .dataobjects = true}) {
        w_invent_matall_2::register_class(*ctx);
        sib::register_record_period_dialogs(*ctx);
    }

    void record(const std::string& plant, const char* name, double val, double sumval,
                double pnum, rt::Date date) {
        exec(
            "INSERT INTO prj_make_table (plant_name, prj_name, prj_unit, prj_val, prj_sumval, "
            "prj_pnum, prj_zscsl, prj_date) VALUES (?, ?, '千克', ?, ?, ?, ?, ?)",
            {{"", plant}, {"", name}, {"", val}, {"", sumval}, {"", pnum},
             {"", val * pnum / 1000}, {"", rt::Value(date)}});
    }
    // The first n records of kRecords in the plant's production.
    void produce(int n) {
        for (int i = 0; i < n; ++i) {
            const Production& p = kRecords[i];
            exec(
                "INSERT INTO prj_make_table (plant_name, prj_name, prj_unit, prj_val, "
                "prj_sumval, prj_pnum, prj_zscsl, prj_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {{"", kPlant}, {"", p.name}, {"", p.unit}, {"", p.val}, {"", p.sumval},
                 {"", p.pnum}, {"", p.zscsl}, {"", rt::Value(p.date)}});
        }
    }

    // Opens the report while its period dialog is open with this period (which the dialog's own
    // check would not let past when the start is after the end), then closes the dialog.
    w_invent_matall_2& open(rt::Date st = kStart, rt::Date ft = kEnd) {
        w_invent_matall_2* sheet = nullptr;
        services->drive_modal([&](rt::Window& w) {
            auto& period = dynamic_cast<sib::w_date_define_2&>(w);
            period.sti = st;
            period.fti = ft;
            sheet = dynamic_cast<w_invent_matall_2*>(
                ctx->runtime.Open(w_invent_matall_2::class_name));
            ctx->runtime.Close(period);
        });
        ctx->runtime.Open(sib::w_date_define_2::class_name);
        if (sheet == nullptr) throw std::runtime_error("w_invent_matall_2 did not open");
        return *sheet;
    }
};

}  // namespace app::testing
