#pragma once

// A plant with formula schemes, their archive records, tracking entries and results in an
// in-memory database, a frame that records what the sheets tell it, and the archive sheets
// opened as its sheets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/w_make_doc.h"
#include "archive/w_make_doc_trace.h"
#include "tests/support/plant_fixture.h"
#include "tests/support/recording_frame.h"
#include "tests/support/window_layout.h"

namespace app::testing {

using test_support::expect_controls;
using test_support::Placed;

inline const std::string kPlant = "测试饲料厂";
inline const std::string kScheme = "试验料";      // archived, entries 1 and 2
inline const std::string kBareScheme = "空白料";  // archived, no entries
inline const std::string kNewScheme = "新料";     // no archive record

// The MDI frame of the tests: a frame window that records the menu fittings and the posted
// CloseAsheet events it is told of.
class TestFrame : public rt::Window, public test_support::RecordingFrame {
  public:
    explicit TestFrame(rt::Runtime& runtime) : rt::Window(runtime, "w_test_frame") {
        window_type = rt::WindowType::MDIFrame;
        Resize(4681, 3072);
    }
};

class ArchiveFixture : public test_support::PlantFixture {
  protected:
    ArchiveFixture() : PlantFixture({.plant = kPlant, .month = 12, .dataobjects = true}) {
        ctx->clock = [] { return rt::DateTime{rt::Date{2026, 5, 20}, 9, 30, 0, 0}; };
        ctx->formmak = "李工";
        ctx->mivotitle = "测试饲料配方系统";
        frame =
            static_cast<TestFrame*>(ctx->runtime.Open(std::make_unique<TestFrame>(ctx->runtime)));
        ctx->frame = frame;
        schemes();
    }
    ~ArchiveFixture() override {
        for (const auto& [menu, kind] : frame->menus) EXPECT_EQ(menu, &frame->menu);
        ctx->frame = nullptr;
    }

    // Three schemes of the plant (and one of another plant), two of them archived.
    void schemes() {
        for (const char* s : {"试验料", "空白料", "新料"}) {
            exec(
                "INSERT INTO prj_table (plant_name, prj_name, feed_code, fmaker_name, "
                "material_month) VALUES (:p, :s, 7, '张工', 12)",
                {{"p", kPlant}, {"s", std::string(s)}});
        }
        exec("INSERT INTO prj_table (plant_name, prj_name) VALUES ('别的饲料厂', '别的料')");
        for (const std::string& s : {kScheme, kBareScheme}) {
            exec(
                "INSERT INTO prj_document (plant_name, prj_name, fmaker_name, prj_param1, "
                "prj_design, prj_runallnum, prj_newnestdate) VALUES (:p, :s, '张工', 'NoUse', "
                "'玉米-豆粕型', :n, :d)",
                {{"p", kPlant},
                 {"s", s},
                 {"n", int64_t{s == kScheme ? 2 : 0}},
                 {"d", s == kScheme ? rt::Value(rt::Date{2026, 3, 2})
                                    : rt::Value::null(rt::Kind::Date)}});
        }
    }

    // The tracked scheme: entries 1 and 2 with stored snapshots (two materials, one nutrient
    // each), three raw materials in its result (鱼粉 at proportion 0, hidden by the report's
    // filter), two shown nutrients and one kept only as a component, and a feed standard.
    void tracked_scheme() {
        for (int no : {1, 2}) {
            exec(
                "INSERT INTO prj_doc_sub (plant_name, prj_name, prj_no, prj_rundate, "
                "prj_adoptdate) VALUES (:p, :s, :n, :d, :d)",
                {{"p", kPlant}, {"s", kScheme}, {"n", int64_t{no}}, {"d", rt::Date{2026, 3, no}}});
            for (int code : {1, 2}) {
                exec(
                    "INSERT INTO prj_doc_mat (plant_name, prj_name, prj_no, material_code, "
                    "material_name, material_per) VALUES (:p, :s, :n, :c, 'x', 50)",
                    {{"p", kPlant}, {"s", kScheme}, {"n", int64_t{no}}, {"c", int64_t{code}}});
            }
            exec(
                "INSERT INTO prj_doc_ele (plant_name, prj_name, prj_no, element_name, "
                "element_per) VALUES (:p, :s, :n, '代谢能', 2.9)",
                {{"p", kPlant}, {"s", kScheme}, {"n", int64_t{no}}});
        }
        struct Material {
            int code, sort;
            const char* name;
            double price, rper;
            rt::Value lper, uper, sprice, usprice;
            int dec;
        };
        const rt::Value none = rt::Value::null(rt::Kind::Decimal);
        for (const Material& m : {Material{1, 1, "玉米", 2650, 60, 0.0, 70.0, 0.0, 0.0, 2},
                                  Material{3, 3, "鱼粉", 11500, 0, 0.0, 5.0, 12.5, 0.0, 4},
                                  Material{2, 2, "豆粕", 3600, 40, 10.0, 45.0, none, -3.25, 2}}) {
            exec(
                "INSERT INTO material_table (material_code, material_name, plant_name, prj_name, "
                "material_month, material_price, material_dec, material_sort, material_rper, "
                "material_lper, material_uper, material_sprice, material_usprice) VALUES "
                "(:c, :n, :p, :s, 12, :price, :dec, :sort, :rper, :l, :u, :sp, :usp)",
                {{"c", int64_t{m.code}},
                 {"n", std::string(m.name)},
                 {"p", kPlant},
                 {"s", kScheme},
                 {"price", m.price},
                 {"dec", int64_t{m.dec}},
                 {"sort", int64_t{m.sort}},
                 {"rper", m.rper},
                 {"l", m.lper},
                 {"u", m.uper},
                 {"sp", m.sprice},
                 {"usp", m.usprice}});
        }
        struct Nutrient {
            int code;
            const char* name;
            const char* sel;
            double rper, sprice, usprice;
            int dec;
        };
        for (const Nutrient& n : {Nutrient{1, "代谢能", "Y", 2.95, 0, 0, 3},
                                  Nutrient{2, "粗蛋白", "Y", 21.5, 1.75, 0, 2},
                                  Nutrient{10, "胱氨酸", "N", 0.3, 0, 0, 2}}) {
            exec(
                "INSERT INTO element_table (plant_name, prj_name, element_code, element_name, "
                "material_column_name, feed_column_name, element_sel, element_sort, "
                "element_rper, element_sprice, element_usprice, element_dec) VALUES (:p, :s, "
                ":c, :n, :mc, :fc, :sel, :c, :r, :sp, :usp, :dec)",
                {{"p", kPlant},
                 {"s", kScheme},
                 {"c", int64_t{n.code}},
                 {"n", std::string(n.name)},
                 {"mc", "ele_" + std::to_string(n.code)},
                 {"fc", "feed_" + std::to_string(n.code)},
                 {"sel", std::string(n.sel)},
                 {"r", n.rper},
                 {"sp", n.sprice},
                 {"usp", n.usprice},
                 {"dec", int64_t{n.dec}}});
        }
        exec(
            "INSERT INTO feed_table (plant_name, prj_name, feed_code, limit_type, feed_name, "
            "feed_1, feed_2) VALUES (:p, :s, 7, 'D', '试验标准', 2.9, 21.0), (:p, :s, 7, 'U', "
            "'试验标准', 3.1, 23.0)",
            {{"p", kPlant}, {"s", kScheme}});
    }

    // A stored version of the tracked scheme, tied to entry `entry` (null for none).
    void version(int ver, rt::Value entry) {
        exec(
            "INSERT INTO prj_version_table (plant_name, prj_name, prj_ver, ver_date, prj_cost, "
            "prj_no) VALUES (:p, :s, :v, '2026-03-01', 3000, :n)",
            {{"p", kPlant}, {"s", kScheme}, {"v", int64_t{ver}}, {"n", entry}});
    }

    w_make_doc* open_archive() {
        return dynamic_cast<w_make_doc*>(
            ctx->runtime.open_sheet(std::make_unique<w_make_doc>(*ctx), *frame));
    }
    w_make_doc_trace* open_tracking(const std::string& scheme = kScheme) {
        return dynamic_cast<w_make_doc_trace*>(ctx->runtime.open_sheet_with_parm(
            std::make_unique<w_make_doc_trace>(*ctx), scheme, *frame));
    }

    // One value of the database (a null when there is no row).
    rt::Value scalar(const std::string& sql, const db::Params& p = {}) {
        std::vector<rt::Value> out;
        if (ctx->sqlca.select_into(sql, p, out) != 0 || out.empty()) return rt::Value();
        return out[0];
    }
    long count(const std::string& table, const std::string& where = "1 = 1") {
        return static_cast<long>(
            rt::long_or_zero(scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where)));
    }

    TestFrame* frame = nullptr;
};

}  // namespace app::testing
