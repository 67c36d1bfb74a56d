// The batch run with the formula optimiser on schemes whose numbers the solver cannot take: the
// scheme's line says its data could not be loaded, nothing of it is written, and the run goes
// on with the next scheme.

#include <gtest/gtest.h>

#include <cstdlib>

#include "batch_fixture.h"

namespace runs_testing {
namespace {

class OptimiserAnswers : public BatchFixture {
  protected:
    // The optimiser's two-material scheme (see tests/runs/optimiser) under `name`.
    void optimised_scheme(const std::string& name) {
        scheme(name);
        material(name, {.code = 1, .price = 1000, .contents = {{"ele_1", 10}}, .rper = 50});
        material(name, {.code = 2, .price = 3000, .contents = {{"ele_1", 40}}, .rper = 50});
        nutrient_of(name, 1, "ele_1", "feed_1");
        standard(name, "D", {{"feed_1", 20}});
    }
};

TEST_F(OptimiserAnswers, ContentsTheSolverCannotScaleAreListedAsDataNotLoaded) {
    // Each case runs in a child process: contents of 1e200 used to end the process.
    for (const char* content : {"1e40", "1e200"}) {
        SCOPED_TRACE(content);
        restart();
        register_windows();
        optimised_scheme("甲方案");
        optimised_scheme("乙方案");
        exec(std::string("UPDATE material_table SET ele_1 = ") + content +
             " WHERE prj_name = '甲方案'");
        auto child = [&] {
            app::w_month_sel_bprj* w = open_sheet();
            select(*w, {"甲方案", "乙方案"});
            w->rb_3.click();
            w->cb_3.click();
            const bool listed = result_text() == kHeader +
                                                     "乙方案\t\t\t2000.00\t1666.67\t-333.33\r\n" +
                                                     "甲方案\t\t\t配方原料数据加载错误 ！\r\n";
            const bool kept = numbers(
                                  "SELECT prj_cost FROM prj_table WHERE prj_name = "
                                  "'甲方案'") == std::vector<std::optional<double>>{123} &&
                              numbers(
                                  "SELECT material_rper FROM material_table WHERE prj_name "
                                  "= '甲方案' ORDER BY material_code") ==
                                  std::vector<std::optional<double>>{50, 50};
            std::exit(listed && kept ? 0 : 1);
        };
        EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace runs_testing
