#pragma once

// The production sheet report over report work tables written here as the report command
// writes them, with a stand-in production formula sheet that holds only selnum and
// printwithprice; headless services, the packed templates as the working directory and a
// fresh folder for saved files.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sheet/report_tables.h"
#include "sheet/w_me_manage.h"
#include "sheetreport/w_me_prj_thereport.h"
#include "tests/support/packed_workdir.h"
#include "tests/support/plant_fixture.h"
#include "tests/support/progress_log.h"
#include "tests/support/temp_dir.h"

namespace app::report_testing {

namespace fs = std::filesystem;

inline const std::string kPlant = "示范一厂";

// One line of a nested report: its row name and, per scheme, its value (null for none).
struct Line {
    std::string name;
    rt::Value price;  // a material's price per kg, or a cost or nutrient line's unit
    std::vector<rt::Value> values;
};

// What the report command would have written for a set of schemes.
struct ReportData {
    std::vector<std::pair<long, std::string>> schemes;  // number, name
    std::vector<Line> bulk, minor;                      // kg per batch, by scheme
    std::vector<Line> costs;                            // the cost lines "盘重和" ... "利润"
    std::vector<Line> nutrients_1, nutrients_2;         // labelno 1 (dwmisc_tick), 2 (dwele)
};

// Two schemes: three bulk and two minor raw materials (one price 0, a value 0 and one that
// rounds to zero), the eight cost lines, one nutrient of the first type and two of the second.
inline ReportData two_schemes() {
    ReportData d;
    d.schemes = {{5, "肉鸡前期"}, {42, "肉鸡后期"}};
    d.bulk = {
        {"玉米", 2.65, {300.0, 275.0}}, {"豆粕", 3.6, {125.0, 150.5}}, {"麸皮", 0.0, {0.0, 12.25}}};
    d.minor = {{"预混料", 12.0, {20.0, 17.5}}, {"食盐", 0.9, {5.0, 0.004}}};
    d.costs = {{"盘重和", "kg", {450.0, 455.25}},     {"盘价", "元/盘", {1260.5, 1301.25}},
               {"吨价", "元/吨", {2801.11, 2858.38}}, {"生产费用", "元/吨", {50.0, 0.0}},
               {"其它费用", "元/吨", {30.0, 0.0}},    {"总成本", "元/吨", {2881.11, 2858.38}},
               {"销价", "元/吨", {3500.0, 0.0}},      {"利润", "元/吨", {618.89, -2858.38}}};
    d.nutrients_1 = {{"赖氨酸", "%", {1.15, 0.98}}};
    d.nutrients_2 = {{"代谢能", "MJ/kg", {12.345, 12.5}}, {"粗蛋白", "%", {21.5, 19.0}}};
    return d;
}

class ReportFixture : public test_support::PlantFixture {
  protected:
    ReportFixture() : PlantFixture({.plant = kPlant, .month = 12, .dataobjects = true}) {
        ctx->theworkingdirect = test_support::packed_workdir();
        w_me_prj_thereport::register_class(*ctx);
    }

    // The work tables as the report command fills them: the scheme labels, the row names with
    // their two-digit sort numbers, the totals of the material lines. A line without a value
    // for a scheme has no row of that scheme.
    void write(const ReportData& d) {
        exec("DELETE FROM me_tmp_table");
        exec("DELETE FROM tmp_table");
        for (size_t s = 0; s < d.schemes.size(); ++s) {
            const std::string label = scheme_label(d.schemes[s].first, d.schemes[s].second);
            auto value = [s](const Line& l) {
                return s < l.values.size() ? l.values[s] : rt::Value::null(rt::Kind::Decimal);
            };
            int num = 10;
            double bulk = 0, minor = 0;
            for (const auto& [lines, labelno, sum] :
                 {std::tuple{&d.bulk, 1, &bulk}, std::tuple{&d.minor, 2, &minor}}) {
                for (const Line& l : *lines) {
                    me_row(std::to_string(++num) + l.name, value(l), l.price, label, labelno);
                    *sum += rt::number_or_zero(value(l));
                }
            }
            me_row(std::to_string(++num) + "小宗料合计", minor, -1.0, label, 4);
            me_row(std::to_string(++num) + "小宗料", minor, -1.0, label, 3);
            me_row(std::to_string(++num) + "大宗料合计", bulk, -1.0, label, 3);
            me_row(std::to_string(++num) + "盘重和", bulk + minor, -1.0, label, 3);
            num = 10;
            for (const Line& l : d.costs) {
                tmp_row(std::to_string(++num) + l.name, value(l), l.price, label, 0);
            }
            num = 19;
            for (const auto& [lines, labelno] :
                 {std::pair{&d.nutrients_1, 1}, std::pair{&d.nutrients_2, 2}}) {
                for (const Line& l : *lines) {
                    tmp_row(std::to_string(++num) + l.name, value(l), l.price, label, labelno);
                }
            }
        }
    }

    // The production formula sheet as the report reads it: open, with the report command's
    // selnum and price choice (its own open event does not run).
    w_me_manage& sheet(int selnum, int printwithprice = 0) {
        auto w = std::make_unique<w_me_manage>(*ctx);
        w->on("open", [](const rt::Args&) { return 0L; });
        w->selnum = selnum;
        w->printwithprice = printwithprice;
        return *static_cast<w_me_manage*>(ctx->runtime.Open(std::move(w)));
    }

    // Opens the report over `d` as the report command does (its sheet, then the report).
    w_me_prj_thereport& open_report(const ReportData& d, int printwithprice = 0) {
        write(d);
        sheet(static_cast<int>(d.schemes.size()), printwithprice);
        return *static_cast<w_me_prj_thereport*>(ctx->runtime.Open(w_me_prj_thereport::class_name));
    }

    static dw::Grid& child(w_me_prj_thereport& w, std::string_view name) {
        dw::Grid* g = w.dw_3.GetChild(name);
        if (g == nullptr) throw std::runtime_error("no nested report " + std::string(name));
        return *g;
    }

    // The texts of the progress window that were set, in order ("st_title", "st_sum",
    // "st_fin", ...; the same text set again is painted again).
    std::vector<std::string> progress_texts_set() const {
        return test_support::progress_repaints(services->repaints);
    }

    std::string file(const std::string& name) const { return folder.file(name); }
    static std::string contents(const std::string& path) { return test_support::read_file(path); }
    static void write_file(const std::string& path, const std::string& bytes) {
        test_support::write_file(path, bytes);
    }

    test_support::TempDir folder;
    const fs::path& dir = folder.path();

  private:
    void me_row(const std::string& label, const rt::Value& val, const rt::Value& price,
                const std::string& prj, int labelno) {
        if (val.is_null()) return;
        exec(
            "INSERT INTO me_tmp_table (labelname, val, material_price, prj_name, labelno) "
            "VALUES (?, ?, ?, ?, ?)",
            {{"", label}, {"", val}, {"", price}, {"", prj}, {"", labelno}});
    }
    void tmp_row(const std::string& label, const rt::Value& val, const rt::Value& unit,
                 const std::string& prj, int labelno) {
        if (val.is_null()) return;
        exec(
            "INSERT INTO tmp_table (labelname, val, element_price, prj_name, labelno) "
            "VALUES (?, ?, ?, ?, ?)",
            {{"", label}, {"", val}, {"", unit}, {"", prj}, {"", labelno}});
    }
};

}  // namespace app::report_testing
