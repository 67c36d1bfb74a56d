#pragma once

// The plant of the sheet's commands: 3 bulk and 2 minor raw materials, two nutrients of type 1
// and three of type 2 (one of them computed), and the schemes numbered 5, 42, 317 and 2024, in
// a database file of its own so that a second connection can see what is committed. The sheet's
// dialogs are registered; a report sheet stands in that records what it read when it opened.

#include <map>
#include <string>
#include <vector>

#include "platform/siblings/frame.h"
#include "sheet/w_me_manage.h"
#include "sheet/w_me_popup_reportwithp.h"
#include "sheet/w_me_reals_sel_p.h"
#include "tests/sheet/window/sheet_fixture.h"
#include "tests/support/temp_dir.h"

namespace app::testing {

// Sheet columns of the raw materials and nutrients, in selection order.
constexpr int kCorn = 12, kSoy = 13, kBran = 14, kPremix = 15, kSalt = 16;
constexpr int kMe = 17, kCp = 18, kCa = 19, kP = 20, kCaP = 21;

// What the stand-in report sheet saw when it opened.
struct ReportSeen {
    int opened = 0;
    int selnum = -1;
    int printwithprice = -1;
};

class CommandsFixture : public SheetFixture {
  protected:
    CommandsFixture() {
        db::open_database(ctx->sqlca, path_, false);
        w_me_manage::register_class(*ctx);
        w_me_popup_reportwithp::register_class(*ctx);
        w_me_reals_sel_p::register_class(*ctx);
        ctx->runtime.register_class("w_me_prj_thereport", [this](rt::Runtime& r) {
            auto w = std::make_unique<rt::Window>(r, "w_me_prj_thereport");
            w->on("open", [this](const rt::Args&) {
                ++report.opened;
                if (w_me_manage* s = w_me_manage::instance()) {
                    report.selnum = s->selnum;
                    report.printwithprice = s->printwithprice;
                }
                return 0L;
            });
            return w;
        });
    }
    ~CommandsFixture() override {
        ctx->runtime.set_observer(nullptr);
        ctx.reset();  // the database closes before its folder goes
    }

    // The plant: prices per 千克 on the sheet for corn, premix and salt, per 吨 for soybean meal
    // and bran; decimals 2, 2, 1, 3, 3.
    void report_plant() {
        material(1, "玉米", 2650, "吨",
                 {{"ele_1", 3.24}, {"ele_2", 8.7}, {"ele_5", 0.02}, {"ele_6", 0.27}});
        material(2, "豆粕", 3600, "吨",
                 {{"ele_1", 2.3861}, {"ele_2", 44.2}, {"ele_5", 0.33}, {"ele_6", 0.62}});
        material(3, "麸皮", 1900, "吨",
                 {{"ele_1", 1.36}, {"ele_2", 15.7}, {"ele_5", 0.11}, {"ele_6", 0.92}});
        material(8, "预混料", 12000, "吨", {{"ele_2", 1.0}, {"ele_5", 10}, {"ele_6", 2}});
        material(9, "食盐", 900, "吨", {{"ele_5", 0.04}, {"ele_6", 0.02}});
        select_material(1, "玉米", 1, 1, 1, 2.65, "千克");
        select_material(2, "豆粕", 4, 1, 2, 3600, "吨");
        select_material(3, "麸皮", 3, 1, 3, 1900, "吨", 12, 1);
        select_material(8, "预混料", 2, 2, 1, 12, "千克", 12, 3);
        select_material(9, "食盐", 5, 2, 2, 0.9, "千克", 12, 3);
        nutrient(1, "代谢能", "ele_1");
        nutrient(2, "粗蛋白", "ele_2");
        nutrient(5, "钙", "ele_5");
        nutrient(6, "总磷", "ele_6");
        nutrient(7, "钙磷和", "ele_7", "C", "{E5}+{E6}");
        select_nutrient(1, "代谢能", 1, "Y", 1, 3, 1, "MJ/kg");
        select_nutrient(2, "粗蛋白", 3, "Y", 2, 2, 1, "%");
        select_nutrient(5, "钙", 5, "Y", 1, 2, 2, "%");
        select_nutrient(6, "总磷", 6, "Y", 2, 2, 2, "%");
        select_nutrient(7, "钙磷和", 8, "Y", 3, 2, 2, "%");
        // Amounts by slot: corn 1, soybean meal 4, bran 3, premix 2, salt 5.
        scheme(5, "甲", 500, {{1, 60}, {4, 25}, {3, 10}, {2, 4}, {5, 1}});
        scheme(42, "乙", 1000, {{1, 55}, {4, 30}, {3, 10.5}, {2, 3.5}, {5, 1}});
        scheme(317, "丙", 250, {{1, 62.3456}, {4, 20.1}, {3, 12.5544}, {2, 4}, {5, 1}});
        scheme(2024, "丁", 100, {{1, 50}, {4, 30}, {3, 15}, {2, 4.5}, {5, 0.5}});
        exec(
            "UPDATE vuto_m_table SET prj_make = 50, prj_qita = 30, prj_sell = 3500 WHERE prj_num = "
            "5");
        exec("UPDATE vuto_m_table SET prj_make = 40, prj_sell = 3400 WHERE prj_num = 2024");
    }

    // A formula scheme of the plant with its raw materials' proportions by code.
    void formula_scheme(const std::string& name, const std::map<long, double>& proportions,
                        int month = 12) {
        exec(
            "INSERT INTO prj_table (plant_name, prj_name, material_month, prj_cost, fmaker_name) "
            "VALUES (:plant, :name, :month, 0, '张工')",
            {{"plant", kPlant}, {"name", name}, {"month", static_cast<int64_t>(month)}});
        for (const auto& [code, p] : proportions) {
            exec(
                "INSERT INTO material_table (material_code, material_name, plant_name, prj_name, "
                "material_month, material_rper) VALUES (:code, 'x', :plant, :name, :month, :p)",
                {{"code", static_cast<int64_t>(code)},
                 {"plant", kPlant},
                 {"name", name},
                 {"month", static_cast<int64_t>(month)},
                 {"p", p}});
        }
    }

  public:
    using SheetFixture::exec;

    // The sheet row of scheme `number`; 0 when there is none.
    static long row_of(w_me_manage& w, long number) {
        for (long r = 2; r <= w.dw_1.RowCount(); ++r) {
            const rt::Value n = w.dw_1.GetItemNumber(r, "prj_num");
            if (!n.is_null() && n.as_long() == number) return r;
        }
        return 0;
    }
    static void tick(w_me_manage& w, std::initializer_list<long> numbers) {
        for (long n : numbers) w.dw_1.SetItem(row_of(w, n), "prj_rep7", 1);
    }

  protected:
    // The next price popup answers: 0 with prices ("确认"), 1 without, 2 cancelled ("退出").
    void answer_prices(int answer) {
        services->drive_modal([answer](rt::Window& d) {
            auto& p = static_cast<w_me_popup_reportwithp&>(d);
            if (answer == 2) {
                p.cb_2.click();
                return;
            }
            (answer == 0 ? p.rb_1 : p.rb_2).click();
            p.cb_1.click();
        });
    }

    // The rows a query answers, in its order.
    std::vector<std::vector<rt::Value>> rows_of(db::Transaction& t, const std::string& sql) {
        db::ResultSet rs;
        EXPECT_EQ(t.query(sql, {}, rs), 0) << t.SQLErrText;
        return rs.rows;
    }

    const std::string& database_path() const { return path_; }

    ReportSeen report;

  private:
    test_support::TempDir dir_;
    const std::string path_ = dir_.file("sheet.db");
};

}  // namespace app::testing
