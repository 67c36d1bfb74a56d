// Saving the selection: slot clearing, component keeping, pruning, failures and the warning.

#include <gtest/gtest.h>

#include "selection_fixture.h"

namespace app::testing {
namespace {

const std::string kSheetOpenWarning =
    "配方生产单操作与管理窗口已打开，不能马上反映原料和营养素的最新修改，需要重新打开配方生产单"
    "操作与管理窗口　！";

// Raw materials 1..5 in slots 1, 5, 2, 3, 4; nutrients 代谢能 (slot 1), 蛋氨酸 (6), 胱氨酸 (7),
// the computed 蛋+胱氨酸 (8) naming both, and 钙 (2) held as "N" though nothing names it; two
// schemes of the plant and one of another plant that must never change.
class SaveTest : public SelectionFixture {
  protected:
    void SetUp() override {
        select_material(1, "玉米", 1, 1);
        select_material(2, "豆粕", 5, 2);
        select_material(3, "鱼粉", 2, 3);
        select_material(4, "麸皮", 3, 4);
        select_material(5, "石粉", 4, 5);
        select_nutrient(1, "代谢能", 1, "Y");
        select_nutrient(9, "蛋氨酸", 6, "Y");
        select_nutrient(10, "胱氨酸", 7, "Y");
        select_nutrient(11, "蛋+胱氨酸", 8, "Y", "C", "{E9}+{E10}");
        select_nutrient(12, "钙", 2, "N");
        scheme(1, kAmounts);
        scheme(2, kAmounts);
        scheme(3, kAmounts, kOtherPlant);
    }

    const std::map<std::string, double> kAmounts = {
        {"mcode_1", 60},  {"mcode_5", 25},  {"mcode_2", 15},  {"ename_1", 3.0},
        {"ename_2", 0.9}, {"ename_6", 0.3}, {"ename_7", 0.4}, {"ename_8", 0.7}};

    // Deletes the raw material or nutrient through its delete command, confirmed.
    void delete_material(w_mec& w, long code) {
        w.dw_1.SetRow(row_of(w.dw_1, "material_code", code));
        services->answer_message_box(1);
        w.cb_6.click();
    }
    void delete_nutrient(w_mec& w, long code) {
        w.dw_2.SetRow(row_of(w.dw_2, "element_code", code));
        services->answer_message_box(1);
        w.cb_5.click();
    }
};

struct SaveCase {
    const char* name;
    std::vector<long> delete_materials;
    std::vector<long> delete_nutrients;
    const char* failing_trigger;  // installed before the save; nullptr for none
    std::vector<std::string> materials;
    std::vector<std::string> nutrients;
    std::map<std::string, std::vector<double>> columns;  // of the plant's two schemes
    std::vector<int> amat, aele;
    bool error_reported;
};

const std::vector<std::string> kAllMaterials = {"1:1", "2:5", "3:2", "4:3", "5:4"};

const SaveCase kSaveCases[] = {
    {"nothing_changed_prunes_unneeded_n_row",
     {},
     {},
     nullptr,
     kAllMaterials,
     {"1:1:Y", "9:6:Y", "10:7:Y", "11:8:Y"},
     {{"mcode_5", {25, 25}}, {"ename_2", {0, 0}}, {"ename_6", {0.3, 0.3}}},
     {1, 2, 3, 4, 5},
     {1, 6, 7, 8},
     false},
    {"deleted_raw_material_frees_and_clears_its_slot",
     {2},
     {},
     nullptr,
     {"1:1", "3:2", "4:3", "5:4"},
     {"1:1:Y", "9:6:Y", "10:7:Y", "11:8:Y"},
     {{"mcode_5", {0, 0}}, {"mcode_1", {60, 60}}, {"mcode_2", {15, 15}}},
     {1, 2, 3, 4},
     {1, 6, 7, 8},
     false},
    {"deleted_component_is_kept_as_n_with_its_slot",
     {},
     {9},
     nullptr,
     kAllMaterials,
     {"1:1:Y", "9:6:N", "10:7:Y", "11:8:Y"},
     {{"ename_6", {0, 0}}, {"ename_7", {0.4, 0.4}}, {"ename_8", {0.7, 0.7}}},
     {1, 2, 3, 4, 5},
     {1, 6, 7, 8},
     false},
    {"component_deleted_with_its_computed_nutrient_goes",
     {},
     {9, 11},
     nullptr,
     kAllMaterials,
     {"1:1:Y", "10:7:Y"},
     {{"ename_6", {0, 0}}, {"ename_8", {0, 0}}, {"ename_7", {0.4, 0.4}}},
     {1, 2, 3, 4, 5},
     {1, 7},
     false},
    {"failed_material_update_rolls_back_its_clearing",
     {2},
     {},
     "CREATE TRIGGER t BEFORE DELETE ON mc_table BEGIN SELECT RAISE(ABORT, 'locked'); END",
     kAllMaterials,
     {"1:1:Y", "9:6:Y", "10:7:Y", "11:8:Y"},
     {{"mcode_5", {25, 25}}},
     {1, 2, 3, 4, 5},
     {1, 6, 7, 8},
     true},
    {"failed_clearing_stores_no_deletion",
     {2},
     {},
     "CREATE TRIGGER t BEFORE UPDATE OF mcode_5 ON vuto_m_table BEGIN SELECT RAISE(ABORT, "
     "'locked'); END",
     kAllMaterials,
     {"1:1:Y", "9:6:Y", "10:7:Y", "11:8:Y"},
     {{"mcode_5", {25, 25}}},
     {1, 2, 3, 4, 5},
     {1, 6, 7, 8},
     true},
    {"failed_nutrient_update_rolls_back_clearing_and_marks",
     {},
     {1, 9},
     "CREATE TRIGGER t BEFORE DELETE ON ec_table WHEN old.element_code = 1 BEGIN SELECT "
     "RAISE(ABORT, 'locked'); END",
     kAllMaterials,
     {"1:1:Y", "9:6:Y", "10:7:Y", "11:8:Y"},
     {{"ename_1", {3.0, 3.0}}, {"ename_6", {0.3, 0.3}}},
     {1, 2, 3, 4, 5},
     {1, 6, 7, 8},
     true},
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveCases : public SaveTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCases, StoresSelectionAndKeepsSchemesInStep) {
    const SaveCase& c = GetParam();
    w_mec* w = open_mec();
    ASSERT_NE(w, nullptr);
    for (long code : c.delete_materials) delete_material(*w, code);
    for (long code : c.delete_nutrients) delete_nutrient(*w, code);
    if (c.failing_trigger != nullptr) exec(c.failing_trigger);
    services->boxes.clear();

    w->cb_1.click();

    EXPECT_EQ(stored_materials(), c.materials);
    EXPECT_EQ(stored_nutrients(), c.nutrients);
    for (const auto& [column, values] : c.columns) {
        EXPECT_EQ(scheme_column(column), values) << column;
        EXPECT_EQ(scheme_column(column, kOtherPlant), std::vector<double>{kAmounts.at(column)})
            << "the other plant's scheme, " << column;
    }
    EXPECT_EQ(used(w->amat), c.amat);
    EXPECT_EQ(used(w->aele), c.aele);
    EXPECT_EQ(w->hidechanged, false);
    EXPECT_EQ(w->dw_2.RowCount(), static_cast<long>(std::count_if(
                                      c.nutrients.begin(), c.nutrients.end(),
                                      [](const std::string& n) { return n.back() == 'Y'; })));
    const bool error_box = !services->boxes.empty() && services->boxes.front().title == "错误";
    EXPECT_EQ(error_box, c.error_reported) << ::testing::PrintToString(box_texts());
    if (!c.error_reported) {
        EXPECT_TRUE(services->boxes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Selection, SaveCases, ::testing::ValuesIn(kSaveCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveTest, WarnsOnlyWhileTheProductionSheetIsOpen) {
    w_mec* w = open_mec();
    services->boxes.clear();
    w->cb_1.click();
    EXPECT_TRUE(services->boxes.empty());

    rt::Window* sheet =
        ctx->runtime.Open(std::make_unique<rt::Window>(ctx->runtime, "w_me_manage"));
    ctx->runtime.activate(*w);
    delete_material(*w, 2);
    services->boxes.clear();
    w->cb_1.click();
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "警告");
    EXPECT_EQ(services->boxes[0].text, kSheetOpenWarning);
    EXPECT_EQ(services->boxes[0].buttons, rt::Buttons::OK);
    // Everything was stored before the warning.
    EXPECT_EQ(scheme_column("mcode_5"), (std::vector<double>{0, 0}));
    EXPECT_TRUE(sheet->is_open());
}

TEST_F(SaveTest, SaveAfterAFailedOneClearsTheSlotAndHandsItOut) {
    w_mec* w = open_mec();
    delete_material(*w, 2);
    exec("CREATE TRIGGER t BEFORE DELETE ON mc_table BEGIN SELECT RAISE(ABORT, 'locked'); END");
    w->cb_1.click();
    EXPECT_EQ(w->getmenumber(1), 6);
    EXPECT_EQ(w->dw_1.DeletedCount(), 1);

    exec("DROP TRIGGER t");
    services->boxes.clear();
    w->cb_1.click();
    EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
    EXPECT_EQ(stored_materials(), (std::vector<std::string>{"1:1", "3:2", "4:3", "5:4"}));
    EXPECT_EQ(scheme_column("mcode_5"), (std::vector<double>{0, 0}));
    EXPECT_EQ(w->getmenumber(1), 5);
}

TEST_F(SaveTest, DatabaseErrorIsReportedThroughTheGrid) {
    w_mec* w = open_mec();
    delete_material(*w, 2);
    exec("CREATE TRIGGER t BEFORE DELETE ON mc_table BEGIN SELECT RAISE(ABORT, 'locked'); END");
    long reported = 0;
    w->on("dw_1", "dberror", [&](const rt::Args&) {
        ++reported;
        return 1L;
    });
    services->boxes.clear();
    w->cb_1.click();
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(SaveTest, ComponentMissingFromTheAllNutrientGridIsKeptWithoutAMark) {
    w_mec* w = open_mec();
    const long r = row_of(w->dw_3, "element_code", 9);
    ASSERT_GT(r, 0);
    w->dw_3.RowsDiscard(r, r, dw::Buffer::Primary);
    delete_nutrient(*w, 9);
    services->boxes.clear();
    w->cb_1.click();
    EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
    // Kept out of the deletion, but with nothing to mark its stored row keeps its "Y".
    EXPECT_EQ(stored_nutrients(), (std::vector<std::string>{"1:1:Y", "9:6:Y", "10:7:Y", "11:8:Y"}));
    EXPECT_EQ(scheme_column("ename_6"), (std::vector<double>{0, 0}));
    EXPECT_EQ(used(w->aele), (std::vector<int>{1, 6, 7, 8}));
    EXPECT_EQ(w->dw_2.RowCount(), 4);
}

TEST_F(SaveTest, PlantNameIsABoundValue) {
    const std::string plant = "O'Neil 厂";
    select_material(7, "玉米", 5, 1, 2000, plant);
    scheme(9, {{"mcode_5", 40}}, plant);
    ctx->cplant = plant;
    w_mec* w = open_mec();
    ASSERT_EQ(w->dw_1.RowCount(), 1);
    services->answer_message_box(1);
    w->cb_6.click();
    w->cb_1.click();
    EXPECT_EQ(scheme_column("mcode_5", plant), std::vector<double>{0});
    EXPECT_EQ(scheme_column("mcode_5"), (std::vector<double>{25, 25}));
}

TEST_F(SaveTest, SlotNumbersOutsideTheRangeReachNoSlotTableNorColumn) {
    exec("UPDATE mc_table SET m_Number = 95 WHERE material_code = 2");
    exec("UPDATE ec_table SET e_Number = 0 WHERE element_code = 10");
    w_mec* w = open_mec();
    EXPECT_EQ(used(w->amat), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(used(w->aele), (std::vector<int>{1, 2, 6, 8}));
    delete_material(*w, 2);
    delete_nutrient(*w, 10);
    delete_nutrient(*w, 11);
    services->boxes.clear();
    w->cb_1.click();
    EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
    EXPECT_EQ(stored_materials(), (std::vector<std::string>{"1:1", "3:2", "4:3", "5:4"}));
    EXPECT_EQ(stored_nutrients(), (std::vector<std::string>{"1:1:Y", "9:6:Y"}));
    EXPECT_EQ(scheme_column("mcode_5"), (std::vector<double>{25, 25}));
    EXPECT_EQ(used(w->aele), (std::vector<int>{1, 6}));
}

// "N" rows are looked at from the last row up, and a row removed in the pass no longer counts:
// a computed "N" row below its "N" component goes with it in one save, one above it protects
// the component until the next save.
TEST_F(SelectionFixture, PruningFollowsTheRowOrder) {
    select_nutrient(20, "分量甲", 1, "N");
    select_nutrient(21, "计算甲", 2, "N", "C", "{E20}");
    select_nutrient(30, "计算乙", 3, "N", "C", "{E31}");
    select_nutrient(31, "分量乙", 4, "N");
    w_mec* w = open_mec();
    w->cb_1.click();
    EXPECT_EQ(stored_nutrients(), std::vector<std::string>{"31:4:N"});
    EXPECT_EQ(used(w->aele), std::vector<int>{4});
    w->cb_1.click();
    EXPECT_TRUE(stored_nutrients().empty());
    EXPECT_TRUE(used(w->aele).empty());
}

}  // namespace
}  // namespace app::testing
