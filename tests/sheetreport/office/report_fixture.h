#pragma once

// The production sheet report as its exports meet it: the work tables filled with the rows of a
// few schemes and the report sheet opened over them. Each figure of the report carries the text
// the exports write for it, so that a test compares a saved file with the report cell by cell.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sheet/report_tables.h"
#include "sheetreport/production_sheet_export_basics.h"
#include "sheetreport/w_me_prj_thereport.h"
#include "tests/sheetreport/report_fixture.h"
#include "tests/support/progress_log.h"

namespace sheetreport_test {

// A number of the report and the text the exports write for it.
struct Figure {
    double value;
    std::string text;
};

// One line of a nested report: its name, its price (material lines; nullopt a null price) or
// its unit (the other lines), and its figure in each scheme (nullopt: the scheme has no row
// for the line, so the report holds a null).
struct Line {
    std::string name;
    std::optional<Figure> price;
    std::string unit;
    std::vector<std::optional<Figure>> figures;
};

// What the work tables hold, line by line, for the schemes numbered 1, 2, ... in order.
struct Report {
    std::vector<std::string> schemes;  // the scheme names
    std::vector<Line> bulk;            // dwme (me_tmp_table, labelno 1)
    std::vector<Line> minor;           // dwme2 (labelno 2)
    std::vector<Line> minor_total;     // dwme2_tick (labelno 4)
    std::vector<Line> totals;          // dwme_tick (labelno 3)
    std::vector<Line> costs;           // dwmisc (tmp_table, labelno 0)
    std::vector<Line> further;         // dwmisc_tick (labelno 1)
    std::vector<Line> nutrients;       // dwele (labelno 2)
};

// How many lines each nested report of a sample report has.
struct Shape {
    int schemes = 2;
    int bulk = 3;
    int minor = 2;
    int totals = 3;
    int minor_total = 1;
    int costs = 8;
    int further = 2;
    int nutrients = 3;
};

// Every nested report with `rows` lines.
inline Shape rows_each(int schemes, int rows) {
    return {schemes, rows, rows, rows, rows, rows, rows, rows};
}

// A report shape both exports are tested with, and the scheme count the report sheet holds for
// it (0: as many as the report has schemes).
struct ShapeCase {
    const char* name;
    Shape shape;
    int selnum = 0;
    int scheme_count() const { return selnum != 0 ? selnum : shape.schemes; }
};
inline void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}
inline std::string case_name(const ::testing::TestParamInfo<ShapeCase>& p) {
    return p.param.name;
}

inline const std::vector<ShapeCase>& shape_cases() {
    static const std::vector<ShapeCase> cases = {
        {"TwoSchemes", {}},
        {"OneScheme", {.schemes = 1}},
        {"SevenSchemes", {.schemes = 7, .bulk = 10, .minor = 4, .further = 3, .nutrients = 6}},
        {"NoRows", rows_each(2, 0)},
        {"OneRowEach", rows_each(2, 1)},
        {"TwoRowsEach", rows_each(2, 2)},
        {"ThreeRowsEach", rows_each(3, 3)},
        {"NoMinorIngredients", {.schemes = 2, .minor = 0}},
        {"OneBulkIngredient", {.schemes = 7, .bulk = 1}},
        {"NoCostItems", {.schemes = 2, .costs = 0, .further = 3}},
        {"NoMaterialLines", {.schemes = 2, .bulk = 0, .minor = 0, .totals = 0, .minor_total = 0}},
        {"MoreSchemesCountedThanListed", rows_each(2, 0), 4},
    };
    return cases;
}

// Figures the exports write in their own way: "-" for what shows zero, "12." with its point.
inline const std::vector<Figure>& sample_figures() {
    static const std::vector<Figure> f = {
        {12.5, "12.5"}, {0, "-"},      {3.456, "3.46"},    {12, "12."},
        {0.004, "-"},   {-70, "-70."}, {250.75, "250.75"}, {1234.5678, "1234.57"}};
    return f;
}
inline const std::vector<Figure>& sample_prices() {
    static const std::vector<Figure> p = {
        {2.65, "2.65"}, {0, "-"}, {3120.5, "3120.50"}, {0.004, "-"}, {12.5, "12.50"}};
    return p;
}

// A report of the given shape. Its figures cycle through sample_figures(); the second line of
// every report has no row in scheme 2 (a null figure), the third material line a null price.
inline Report sample_report(const Shape& s) {
    static const char* const scheme_names[] = {"育肥猪", "仔猪", "蛋鸡", "肉鸡",
                                               "奶牛",   "鸭",   "鱼"};
    static const char* const materials[] = {"玉米", "豆粕", "麸皮", "鱼粉",     "菜粕",
                                            "棉粕", "次粉", "石粉", "磷酸氢钙", "食盐"};
    static const char* const minors[] = {"预混料", "赖氨酸盐", "蛋氨酸", "氯化胆碱", "植酸酶"};
    static const char* const further_names[] = {"多维", "微量元素", "酶制剂", "抗氧化剂"};
    static const char* const total_names[] = {"小宗料", "大宗料合计", "盘重和", "另一合计"};
    static const char* const cost_names[][2] = {
        {"盘重和", "kg"},      {"盘价", "元/盘"},   {"吨价", "元/吨"}, {"生产费用", "元/吨"},
        {"其它费用", "元/吨"}, {"总成本", "元/吨"}, {"销价", "元/吨"}, {"利润", "元/吨"}};
    static const char* const nutrient_names[][2] = {{"粗蛋白", "%"}, {"代谢能", "MJ/kg"},
                                                    {"赖氨酸", "%"}, {"钙", "%"},
                                                    {"总磷", "%"},   {"食盐", "g/kg"}};
    Report r;
    for (int k = 0; k < s.schemes; ++k) r.schemes.push_back(scheme_names[k % 7]);
    std::size_t next = 0;
    auto figures = [&](int line) {
        std::vector<std::optional<Figure>> f;
        for (int k = 0; k < s.schemes; ++k) {
            if (line == 1 && k == 1) {
                f.push_back(std::nullopt);
            } else {
                f.push_back(sample_figures()[next++ % sample_figures().size()]);
            }
        }
        return f;
    };
    auto lines = [&](int n, auto name_of, bool priced) {
        std::vector<Line> out;
        for (int i = 0; i < n; ++i) {
            Line l;
            l.name = name_of(i).first;
            l.unit = name_of(i).second;
            if (priced && i != 2) l.price = sample_prices()[static_cast<std::size_t>(i) % 5];
            l.figures = figures(i);
            out.push_back(std::move(l));
        }
        return out;
    };
    using P = std::pair<std::string, std::string>;
    r.bulk = lines(
        s.bulk,
        [](int i) {
            return P{materials[i % 10], ""};
        },
        true);
    r.minor = lines(
        s.minor,
        [](int i) {
            return P{minors[i % 5], ""};
        },
        true);
    r.minor_total = lines(
        s.minor_total,
        [](int) {
            return P{"小宗料合计", ""};
        },
        false);
    r.totals = lines(
        s.totals,
        [](int i) {
            return P{total_names[i % 4], ""};
        },
        false);
    r.costs = lines(
        s.costs,
        [](int i) {
            return P{cost_names[i % 8][0], cost_names[i % 8][1]};
        },
        false);
    r.further = lines(
        s.further,
        [](int i) {
            return P{further_names[i % 4], "mg/kg"};
        },
        false);
    r.nutrients = lines(
        s.nutrients,
        [](int i) {
            return P{nutrient_names[i % 6][0], nutrient_names[i % 6][1]};
        },
        false);
    return r;
}

// The scheme label of scheme k (from 1) of a report.
inline std::string label_of(const Report& r, std::size_t k) {
    return app::scheme_label(static_cast<std::int64_t>(k), r.schemes.at(k - 1));
}

// How many schemes the report lists: those of its material lines, whose scheme columns name
// the schemes of the whole report.
inline std::size_t listed_schemes(const Report& r) {
    const bool any =
        !r.bulk.empty() || !r.minor.empty() || !r.minor_total.empty() || !r.totals.empty();
    return any ? r.schemes.size() : 0;
}

// The name part and the number part of scheme k's header (nullopt past the last scheme).
inline std::optional<std::string> name_part(const Report& r, int k) {
    if (k < 1 || static_cast<std::size_t>(k) > listed_schemes(r)) return std::nullopt;
    return r.schemes[static_cast<std::size_t>(k - 1)];
}
inline std::optional<std::string> number_part(const Report& r, int k) {
    if (k < 1 || static_cast<std::size_t>(k) > listed_schemes(r)) return std::nullopt;
    return app::production_sheet::split_scheme_label(label_of(r, static_cast<std::size_t>(k)))
        .number;
}

// The report sheet w_me_prj_thereport open over work tables that hold a Report, from a
// production formula sheet whose report command counted `selnum` schemes.
class OfficeFixture : public app::report_testing::ReportFixture {
  protected:
    OfficeFixture() { ctx->runtime.set_observer(&progress); }
    ~OfficeFixture() override { ctx->runtime.set_observer(nullptr); }

    // Writes the report's rows into the work tables, as the report command writes them: the
    // material, total and minor total lines numbered on from 11 in me_tmp_table, the cost lines
    // 11 to 18 and the further and nutrient lines from 20 in tmp_table.
    void fill(const Report& r) {
        int me = 11, tmp = 20;
        auto write = [&](const std::vector<Line>& lines, bool material, int labelno, int* number,
                         int first) {
            int fixed = first;
            for (const Line& l : lines) {
                const int n = number ? (*number)++ : fixed++;
                const std::string labelname = std::to_string(n) + l.name;
                for (std::size_t k = 1; k <= l.figures.size(); ++k) {
                    if (!l.figures[k - 1]) continue;
                    const rt::Value val = l.figures[k - 1]->value;
                    if (material) {
                        const rt::Value price = l.price ? rt::Value(l.price->value)
                                                        : rt::Value::null(rt::Kind::Decimal);
                        exec(
                            "INSERT INTO me_tmp_table (labelname, val, material_price, prj_name, "
                            "labelno) VALUES (?, ?, ?, ?, ?)",
                            {{"", labelname},
                             {"", val},
                             {"", price},
                             {"", label_of(r, k)},
                             {"", labelno}});
                    } else {
                        exec(
                            "INSERT INTO tmp_table (labelname, val, element_price, prj_name, "
                            "labelno) VALUES (?, ?, ?, ?, ?)",
                            {{"", labelname},
                             {"", val},
                             {"", l.unit},
                             {"", label_of(r, k)},
                             {"", labelno}});
                    }
                }
            }
        };
        write(r.bulk, true, 1, &me, 0);
        write(r.minor, true, 2, &me, 0);
        write(r.minor_total, true, 4, &me, 0);
        write(r.totals, true, 3, &me, 0);
        write(r.costs, false, 0, nullptr, 11);
        write(r.further, false, 1, &tmp, 0);
        write(r.nutrients, false, 2, &tmp, 0);
    }

    // The report sheet opened as the report command opens it, over what the work tables hold;
    // the plant's latest scheme is of `date`.
    app::w_me_prj_thereport& open_report(int selnum) {
        exec(
            "INSERT INTO vuto_m_table (prj_num, plant_name, prj_hname, build_date) "
            "VALUES (1, ?, '最新方案', '2024-05-17')",
            {{"", plant_name}});
        sheet(selnum);
        return *static_cast<app::w_me_prj_thereport*>(
            ctx->runtime.Open(app::w_me_prj_thereport::class_name));
    }
    app::w_me_prj_thereport& report_of(const Report& r, int selnum) {
        fill(r);
        return open_report(selnum);
    }

    std::string workdir() const { return ctx->theworkingdirect; }
    // Whether a window of the class is open.
    bool window_open(std::string_view class_name) const {
        return ctx->runtime.global_reference(class_name) != nullptr;
    }

    const std::string date = "2024.05.17";  // the report's date, as moddate shows it
    test_support::ProgressLog progress;
};

}  // namespace sheetreport_test
