// What the estimation sheet does with an estimate its target's column cannot hold and with a
// formula too deeply nested to translate, and the materials flag on the store's refused paths.

#include <gtest/gtest.h>

#include "estimation_fixture.h"

namespace app::testing {
namespace {

class EstimateBounds : public EstimationFixture {
  protected:
    void SetUp() override { two_entries(); }

    // Opens the sheet with formula 2 of 玉米's entry replaced and 玉米's 粗灰分 (ele_19) set,
    // and evaluates that formula.
    w_kc* evaluate(const std::string& formula, double ash) {
        exec("UPDATE element_kc SET element_formula2 = :f WHERE material_code = 1",
             {{"f", formula}});
        exec("UPDATE material_table SET ele_19 = :v WHERE material_code = 1", {{"v", ash}});
        w_kc* w = open_kc();
        EXPECT_NE(w, nullptr);
        w->dw_1.click(1, "element_formula2");
        w->cb_1.click();
        return w;
    }
};

TEST_F(EstimateBounds, AnEstimateTheTargetsColumnCannotHoldIsRefused) {
    // ele_1 is decimal(4): 18 digits, 4 after the point, so below 10^14 in magnitude.
    const std::string beyond = "提示|公式计算结果超出营养素含量能存放的范围，请检查公式 ！";
    // The grid's arithmetic gives no number rather than an infinite one.
    const std::string none = "提示|公式计算结果为空值，请检查公式用到的营养素含量 ！";
    const struct {
        const char* formula;
        double ash;
        const char* shown;     // "" when refused
        std::string refusal;
    } cases[] = {
        {"{E19}", 99999999999999.0, "99999999999999.00", ""},
        {"{E19}", 1e14, "", beyond},
        {"0-{E19}", 1e14, "", beyond},
        {"3+0.2*{E19}", 1e200, "", beyond},
        {"{E19}*{E19}", 1e200, "", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula + std::string(" over ") + std::to_string(c.ash));
        services->boxes.clear();
        w_kc* w = evaluate(c.formula, c.ash);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->st_1.Text(), c.shown);
        if (*c.shown) {
            EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
        } else {
            EXPECT_EQ(box_texts(), std::vector<std::string>{c.refusal});
            // Nothing to store: the store asks for an evaluation and writes nothing.
            w->cb_10.click();
            EXPECT_EQ(box_texts().back(), "警告|请先按公式计算，再把计算结果存库 ！");
            EXPECT_EQ(rows("SELECT ele_1 FROM material_table WHERE plant_name = :plant AND "
                           "material_code = 1"),
                      std::vector<std::string>{"3.2"});
        }
        ctx->runtime.Close(*w);
    }
}

TEST_F(EstimateBounds, AFormulaNestedTooDeeplyIsASyntaxErrorNotACrash) {
    // Stored by other means than typing, which keeps a formula within 79 bytes.
    const std::string deep = std::string(100000, '(') + "{E19}" + std::string(100000, ')');
    w_kc* w = evaluate(deep, 1.5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"警告|预测公式2语法错误 ！"});
    EXPECT_EQ(w->st_1.Text(), "");
}

TEST_F(EstimateBounds, TheStoreMarksTheMaterialsChangedAlsoWithoutARecord) {
    w_kc* w = open_kc();
    ASSERT_NE(w, nullptr);
    w->cb_1.click();
    ASSERT_EQ(w->st_1.Text(), "3.14");
    w->dw_4.Reset();
    ctx->plant_retrievemat = true;
    w->cb_10.click();
    EXPECT_EQ(box_texts(), std::vector<std::string>{"提示|请选择要计算的原料 ！"});
    EXPECT_FALSE(ctx->plant_retrievemat);
}

}  // namespace
}  // namespace app::testing
