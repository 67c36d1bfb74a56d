// On the demo database the sheet's costs and nutrient levels of its first three schemes equal a
// computation by hand from the raw-material table.

#include <cmath>

#include "tests/sheet/window/sheet_fixture.h"

namespace app::testing {
namespace {

// Turns a price per unit into a price per 吨, the base of the cost sums below: 3 per 千克 becomes
// 3000. A unit not listed here leaves the price unchanged, so 吨 needs no branch.
double factor(const std::string& unit) {
    if (unit == "千克") return 1000;
    if (unit == "克") return 1e6;
    if (unit == "毫克") return 1e9;
    return 1;
}

class DemoSheet : public ::testing::Test {
  protected:
    DemoSheet() {
        auto s = std::make_unique<rt::HeadlessServices>();
        // The raw pointer has to be taken before std::move empties s; the test reads the message
        // boxes through it later.
        services = s.get();
        ctx = std::make_unique<sib::Context>(std::move(s));
        dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
        db::open_database(ctx->sqlca, ":memory:", true);
        // The queries below repeat this plant as a literal, and the raw-material join repeats the
        // month, so they must change together.
        ctx->cplant = "示范饲料厂";
        ctx->cmonth = 12;
    }
    // A failed query records a test failure but still returns a result set, so callers assert the
    // row count before they index into it.
    db::ResultSet rows(const std::string& sql, const db::Params& p = {}) {
        db::ResultSet rs;
        EXPECT_EQ(ctx->sqlca.query(sql, p, rs), 0) << sql << ctx->sqlca.SQLErrText;
        return rs;
    }
    rt::HeadlessServices* services = nullptr;
    std::unique_ptr<sib::Context> ctx;
};

TEST_F(DemoSheet, CostsAndLevelsEqualAHandComputation) {
    rt::Window* opened = ctx->runtime.Open(std::make_unique<w_me_manage>(*ctx));
    auto* w = dynamic_cast<w_me_manage*>(opened);
    // A failed cast leaves w null. The text of the first box then helps to explain why, and the
    // empty() check guards the index when no box was shown.
    ASSERT_NE(w, nullptr) << (services->boxes.empty() ? "" : services->boxes[0].text);
    // Row 1 holds the prices, so three schemes take rows 2 to 4.
    ASSERT_GE(w->dw_1.RowCount(), 4);
    EXPECT_TRUE(services->boxes.empty()) << services->boxes[0].text;

    const db::ResultSet mats = rows(
        "SELECT mc_table.m_Number, material_table.* FROM mc_table, material_table WHERE "
        "mc_table.plant_name = '示范饲料厂' AND mc_table.material_month = 12 AND "
        "material_table.plant_name = mc_table.plant_name AND material_table.prj_name = "
        "mc_table.prj_name AND material_table.material_month = mc_table.material_month AND "
        "material_table.material_code = mc_table.material_code");
    ASSERT_FALSE(mats.rows.empty());
    // The closing size_t{0} gives both returns one type. After the recorded failure the sums run
    // on with column 0.
    auto col = [&](const std::string& name) {
        for (size_t i = 0; i < mats.columns.size(); ++i) {
            if (mats.columns[i] == name) return i;
        }
        ADD_FAILURE() << "no column " << name;
        return size_t{0};
    };
    auto value = [](const rt::Value& v) { return v.is_null() ? 0.0 : v.as_double(); };

    for (long r = 2; r <= 4; ++r) {
        const std::string name = w->dw_1.GetItemString(r, "prj_hname").as_string();
        SCOPED_TRACE(name);
        const db::ResultSet s =
            rows("SELECT * FROM vuto_m_table WHERE plant_name = '示范饲料厂' AND prj_hname = :n",
                 {{"n", name}});
        ASSERT_EQ(s.rows.size(), 1u);
        // A column the row lacks reads as 0 without a failure, as a NULL does, so a raw material
        // without an amount here adds nothing.
        auto stored = [&](const std::string& column) {
            for (size_t i = 0; i < s.columns.size(); ++i) {
                if (s.columns[i] == column) return value(s.rows[0][i]);
            }
            return 0.0;
        };
        const bool batch = stored("prj_rep1") > 1;
        const double unit = stored("prj_unit");
        std::map<std::string, double> level;  // by content column
        double cost = 0;
        for (const auto& m : mats.rows) {
            double percent = stored("mcode_" + std::to_string(m[0].as_long()));
            // A batch scheme stores weights: 150 out of a unit of 200 becomes 75 percent, and from
            // here both modes share one formula.
            if (batch) percent = percent * 100 / unit;
            // A price of 2.4 per 千克 at 60 percent adds 2.4 * 1000 * 60 / 100 = 1440.
            cost += value(m[col("material_price")]) * factor(m[col("material_unit")].as_string()) *
                    percent / 100;
            for (int e = 1; e <= 20; ++e) {
                const std::string c = "ele_" + std::to_string(e);
                level[c] += value(m[col(c)]) * percent / 100;
            }
        }
        // The tolerance is half a unit of the fourth decimal, which leaves room for a figure
        // rounded to four decimals.
        EXPECT_NEAR(w->dw_1.GetItemNumber(r, "prj_cost").as_double(), cost, 5e-5);

        // Nutrient column k of the sheet is row k of dw_einst.
        for (long k = 1; k <= w->dw_einst.RowCount(); ++k) {
            const long code = w->dw_einst.GetItemNumber(k, "element_code").as_long();
            const db::ResultSet e = rows(
                "SELECT element_type, material_column_name FROM element_table WHERE plant_name = "
                "'示范饲料厂' AND prj_name = 'system' AND element_code = :c",
                {{"c", static_cast<int64_t>(code)}});
            ASSERT_EQ(e.rows.size(), 1u);
            // The demo's one shown computed nutrient is methionine + cystine.
            const double want = e.rows[0][0].as_string() == "L" ? level[e.rows[0][1].as_string()]
                                                                : level["ele_9"] + level["ele_10"];
            // k counts from 1, so k = 1 reads column ele_col_start itself.
            const rt::Value got = w->dw_1.ObjectData(r, static_cast<int>(w->ele_col_start + k - 1));
            ASSERT_FALSE(got.is_null()) << code;
            EXPECT_NEAR(got.as_double(), want, 5e-5) << "nutrient " << code;
        }
    }
}

}  // namespace
}  // namespace app::testing
