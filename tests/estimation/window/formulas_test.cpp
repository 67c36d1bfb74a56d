// The prediction formulas: the formula number, the check of a typed formula, the evaluation and
// the store of the estimate.

#include <gtest/gtest.h>

#include "estimation_fixture.h"

namespace app::testing {
namespace {

class FormulasTest : public EstimationFixture {
  protected:
    void SetUp() override {
        two_entries();
        w = open_kc();
        ASSERT_NE(w, nullptr);
    }

    // Types `text` into formula `n` of entry 1 as the user does, and leaves the cell.
    int type_formula(int n, const std::string& text) {
        w->dw_1.click(1, "element_formula" + std::to_string(n));
        if (w->dw_1.type(text) != 1) return -2;
        return w->dw_1.AcceptText();
    }

    // Types `value` as the shown input `name`'s value.
    void type_input(const std::string& name, const std::string& value) {
        const long r = row_with(w->dw_3, "element_kc_sub_element_sname", name);
        ASSERT_GT(r, 0) << name;
        w->dw_3.click(r, "element_kc_sub_element_sval");
        ASSERT_EQ(w->dw_3.type(value), 1);
        ASSERT_EQ(w->dw_3.AcceptText(), 1);
    }

    w_kc* w = nullptr;
};

TEST_F(FormulasTest, TheCheckOfATypedFormula) {
    const std::string b79 = "1" + [] {
        std::string s;
        for (int i = 0; i < 39; ++i) s += "+1";
        return s;
    }();
    ASSERT_EQ(b79.size(), 79u);
    std::string chinese40;
    for (int i = 0; i < 40; ++i) chinese40 += "灰";
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"blank", "   ", true},
        {"79 bytes", b79, true},
        {"79 bytes between blanks", "  " + b79 + "  ", true},
        {"80 bytes", b79 + "0", false},
        {"40 Chinese characters", chinese40, false},
        {"an unknown code", "2.5+0.04*{E99}", false},
        {"a computed nutrient", "{E20}*2", false},
        {"a catalogue nutrient outside the selection", "3+0.2*{E19}", true},
        {"outside the grammar", "2.5+*{E2}", false},
        {"a quote", "{E2}'", false},
        {"a column the record does not hold", "{E21}*2", false},
    };
    // Kept in a column of material_table that is no content column: it translates, and the
    // record's grid refuses the expression.
    nutrient(21, "价格", "material_price");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services->boxes.clear();
        const rt::Value before = w->dw_1.GetItemString(1, "element_formula3");
        EXPECT_EQ(type_formula(3, c.text), c.accepted ? 1 : -1);
        if (c.accepted) {
            EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
            // Stored as typed.
            EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(1, "element_formula3")), c.text);
        } else {
            EXPECT_EQ(box_texts(), std::vector<std::string>{"错误|预测公式3语法错误 ！"});
            EXPECT_EQ(w->dw_1.GetItemString(1, "element_formula3"), before);
        }
    }
}

TEST_F(FormulasTest, TheCheckNeedsNoLoadedRecord) {
    w->dw_4.Reset();
    EXPECT_EQ(type_formula(1, "1+{E19}"), 1);
    EXPECT_EQ(type_formula(1, "1+{E99}"), -1);
}

TEST_F(FormulasTest, TheFocusedColumnSetsTheFormulaNumberAndItsMarker) {
    struct Case {
        const char* column;
        int atype;
        const char* marker;
    };
    const Case cases[] = {{"element_formula2", 2, "②"}, {"element_formula3", 3, "③"},
                          {"element_name", 1, "①"},     {"element_formula1", 1, "①"},
                          {"material_code", 1, "①"},    {"", 1, "①"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        w->atype = 0;
        w->dw_1.raise("itemfocuschanged", {rt::Value(int64_t{1}), rt::Value(c.column)});
        EXPECT_EQ(w->atype, c.atype);
        EXPECT_EQ(w->st_3.Text(), c.marker);
    }
    // As the user moves: a click into formula 2 of the other row.
    w->dw_1.click(2, "element_formula2");
    EXPECT_EQ(w->atype, 2);
    EXPECT_EQ(w->st_3.Text(), "②");
}

TEST_F(FormulasTest, EvaluationWritesTheTypedInputAndShowsTheEstimate) {
    w->cb_1.click();
    EXPECT_EQ(w->st_1.Text(), "3.14");  // 2.5 + 0.04 * 8.7 + 0.08 * 3.6 = 3.136

    type_input("粗蛋白", "10");
    w->cb_1.click();
    EXPECT_EQ(w->st_1.Text(), "3.19");  // 2.5 + 0.4 + 0.288
    EXPECT_EQ(w->dw_4.GetItemNumber(1, "ele_2").as_double(), 10.0);
    EXPECT_EQ(w->dw_4.GetItemNumber(1, "ele_3").as_double(), 3.6);
    EXPECT_EQ(w->dw_4.GetItemNumber(1, "ele_4").as_double(), 2.0);  // no input: as stored
    EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());

    // The store writes the target column and the inputs the evaluation placed.
    ctx->plant_retrievemat = true;
    w->cb_10.click();
    EXPECT_EQ(stored_contents(1), "3.19|10|3.6|2|1.5");
    EXPECT_EQ(stored_contents(2), "2.4|44|1.5|5|6");
    EXPECT_FALSE(ctx->plant_retrievemat);
    EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
    EXPECT_EQ(w->st_1.Text(), "3.19");
    // The inputs themselves are saved by their own command only.
    EXPECT_EQ(stored_inputs().front(), "1|代谢能|粗脂肪|3.6");
    EXPECT_EQ(stored_inputs().at(1), "1|代谢能|粗蛋白|8.7");

    // Storing twice sets the same value again.
    w->cb_10.click();
    EXPECT_EQ(stored_contents(1), "3.19|10|3.6|2|1.5");
}

TEST_F(FormulasTest, FormulaTwoOfTheSameEntryReadsANutrientTheSheetDoesNotShow) {
    w->dw_1.click(1, "element_formula2");
    w->cb_1.click();
    EXPECT_EQ(w->st_1.Text(), "3.30");  // 3 + 0.2 * 1.5 (粗灰分 as stored)
    w->cb_10.click();
    EXPECT_EQ(stored_contents(1), "3.3|8.7|3.6|2|1.5");
}

TEST_F(FormulasTest, TheEstimateIsShownAndStoredWithTwoDecimals) {
    struct Case {
        const char* formula;
        const char* shown;
        double stored;
    };
    const Case cases[] = {{"12", "12.00", 12},
                          {"0.5", "0.50", 0.5},
                          {"12.345678", "12.35", 12.35},
                          {"-1/3", "-0.33", -0.33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        ASSERT_EQ(type_formula(1, c.formula), 1);
        w->cb_1.click();
        EXPECT_EQ(w->st_1.Text(), c.shown);
        w->cb_10.click();
        EXPECT_EQ(rows("SELECT ele_1 FROM material_table WHERE plant_name = :plant AND "
                       "material_code = 1"),
                  std::vector<std::string>{rt::String(rt::Value(c.stored))});
    }
}

TEST_F(FormulasTest, AChangeOfEntryEmptiesTheEstimate) {
    w->cb_1.click();
    ASSERT_EQ(w->st_1.Text(), "3.14");
    w->dw_1.click(2, "element_formula1");
    EXPECT_EQ(w->st_1.Text(), "");
    EXPECT_EQ(shown_inputs(*w), (std::vector<std::string>{"粗脂肪=1.7", "粗纤维=6.2"}));
    EXPECT_EQ(w->dw_4.GetItemNumber(1, "material_code").as_long(), 2);
    // So the store cannot put 玉米's estimate into 豆粕.
    w->cb_10.click();
    EXPECT_EQ(box_texts(), std::vector<std::string>{"警告|请先按公式计算，再把计算结果存库 ！"});
    EXPECT_EQ(stored_contents(2), "2.4|44|1.5|5|6");

    w->cb_1.click();
    EXPECT_EQ(w->st_1.Text(), "3.14");  // 3.6 - 0.08 * 6.2 + 0.02 * 1.7 = 3.138
}

TEST_F(FormulasTest, StoringBeforeAnyEvaluationWarnsAndChangesNothing) {
    w->cb_10.click();
    EXPECT_EQ(box_texts(), std::vector<std::string>{"警告|请先按公式计算，再把计算结果存库 ！"});
    EXPECT_EQ(stored_contents(1), "3.2|8|3|2|1.5");
    EXPECT_TRUE(ctx->plant_retrievemat);
}

TEST_F(FormulasTest, ATargetWithoutAColumnWarnsWritesNothingAndMarksTheMaterialsChanged) {
    struct Case {
        const char* what;
        const char* change;
        const char* undo;
    };
    const Case cases[] = {
        {"a column material_table lacks",
         "UPDATE element_table SET material_column_name = 'ele_999' WHERE element_code = 1",
         "UPDATE element_table SET material_column_name = 'ele_1' WHERE element_code = 1"},
        {"a name that is no column name",
         "UPDATE element_table SET material_column_name = 'ele_1.x' WHERE element_code = 1",
         "UPDATE element_table SET material_column_name = 'ele_1' WHERE element_code = 1"},
        {"a key column of the record",
         "UPDATE element_table SET material_column_name = 'material_code' WHERE element_code = 1",
         "UPDATE element_table SET material_column_name = 'ele_1' WHERE element_code = 1"},
        {"a target missing from the plant's list",
         "UPDATE element_table SET element_name = '代谢能（旧）' WHERE element_code = 1",
         "UPDATE element_table SET element_name = '代谢能' WHERE element_code = 1"},
    };
    ctx->runtime.Close(*w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(c.change);
        services->boxes.clear();
        ctx->plant_retrievemat = true;
        w_kc* sheet = open_kc();
        sheet->cb_1.click();
        ASSERT_EQ(sheet->st_1.Text(), "3.14");
        sheet->cb_10.click();
        EXPECT_EQ(box_texts(),
                  std::vector<std::string>{
                      "警告|营养素“代谢能”在原料记录中没有存放含量的列，计算结果没有存库 ！"});
        // Not even the evaluation's inputs are written; the flag is cleared all the same.
        EXPECT_EQ(stored_contents(1), "3.2|8|3|2|1.5");
        EXPECT_FALSE(ctx->plant_retrievemat);
        ctx->runtime.Close(*sheet);
        exec(c.undo);
    }
}

TEST_F(FormulasTest, EvaluationWithoutEntriesRecordOrFormula) {
    // A blank current formula: nothing, not even the display changes.
    w->cb_1.click();
    ASSERT_EQ(w->st_1.Text(), "3.14");
    w->dw_1.click(1, "element_formula3");
    w->cb_1.click();
    EXPECT_EQ(w->st_1.Text(), "3.14");
    EXPECT_TRUE(services->boxes.empty());

    // No record for the entry's raw material.
    w->dw_4.Reset();
    w->cb_1.click();
    EXPECT_EQ(box_texts(), std::vector<std::string>{"提示|请选择要计算的原料 ！"});

    // No entries at all.
    services->boxes.clear();
    w->dw_1.Reset();
    w->cb_1.click();
    w->cb_10.click();
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(FormulasTest, AFormulaThatNoLongerTranslatesIsRefusedAndKeepsTheEstimate) {
    w->cb_1.click();
    ASSERT_EQ(w->st_1.Text(), "3.14");
    // 粗灰分 leaves the catalogue after formula 2 was written.
    exec("DELETE FROM element_table WHERE element_code = 19");
    w->dw_1.click(1, "element_formula2");
    w->cb_1.click();
    EXPECT_EQ(box_texts(), std::vector<std::string>{"警告|预测公式2语法错误 ！"});
    EXPECT_EQ(w->st_1.Text(), "3.14");
}

TEST_F(FormulasTest, AnInputWithoutValueKeepsTheStoredContent) {
    const long r = row_with(w->dw_3, "element_kc_sub_element_sname", "粗蛋白");
    w->dw_3.SetItem(r, "element_kc_sub_element_sval", rt::Value::null(rt::Kind::Decimal));
    w->cb_1.click();
    EXPECT_EQ(w->st_1.Text(), "3.11");  // 2.5 + 0.04 * 8.0 (stored) + 0.08 * 3.6 = 3.108
    EXPECT_EQ(w->dw_4.GetItemNumber(1, "ele_2").as_double(), 8.0);
}

TEST_F(FormulasTest, ANullEstimateEmptiesTheDisplayAndSaysSo) {
    w->cb_1.click();
    ASSERT_EQ(w->st_1.Text(), "3.14");
    exec("UPDATE material_table SET ele_19 = NULL WHERE material_code = 1");
    w->dw_1.click(2, "element_formula1");
    w->dw_1.click(1, "element_formula2");  // loads 玉米's record again
    w->cb_1.click();
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{"提示|公式计算结果为空值，请检查公式用到的营养素含量 ！"});
    EXPECT_EQ(w->st_1.Text(), "");
    w->cb_10.click();
    EXPECT_EQ(box_texts().back(), "警告|请先按公式计算，再把计算结果存库 ！");
}

}  // namespace
}  // namespace app::testing
