// The selection window's commands: deleting, adding through the add dialogs, the price unit
// change and the grid error events.

#include <gtest/gtest.h>

#include "platform/siblings/w_add_ecele.h"
#include "platform/siblings/w_add_mcmat.h"
#include "selection_fixture.h"

namespace app::testing {
namespace {

// Drives the window's delete, add and edit commands and compares the grids, title, slot arrays and
// stored rows with what is expected. A test typically seeds records through the fixture, opens the
// window, queues an answer for the coming dialog or message box, and only then clicks the button,
// because the dialog runs inside that click. Grid edits and slot reservations are visible at once,
// whereas the database follows only when cb_1 saves.
class CommandsTest : public SelectionFixture {
  protected:
    // Drives the next add dialog: ticks the rows whose code is listed, then confirms (or
    // cancels); `listed` receives the codes the dialog offered.
    template <class Dialog>
    void choose(std::vector<long> codes, const char* code_column, std::vector<long>* listed,
                bool confirm = true) {
        // The dialog opens later, inside the button click, so codes, column and confirm are
        // captured by value. listed is captured as a pointer, so the caller's vector must still
        // exist at that click and is filled only after it.
        services->drive_modal([=](rt::Window& win) {
            // The reference cast throws if a window of another type opens, so a wrong dialog
            // cannot pass unnoticed.
            auto& d = dynamic_cast<Dialog&>(win);
            if (listed) {
                for (long r = 1; r <= d.dw_1.RowCount(); ++r) {
                    listed->push_back(
                        static_cast<long>(d.dw_1.GetItemNumber(r, code_column).as_long()));
                }
            }
            for (long code : codes) {
                const long r = row_of(d.dw_1, code_column, code);
                // A fatal assertion returns from this lambda only. A code missing from the list
                // therefore leaves the dialog without a button click, while the calling test
                // carries on.
                ASSERT_GT(r, 0) << code;
                d.dw_1.click(r, "sel");
            }
            (confirm ? d.cb_1 : d.cb_2).click();
        });
    }
};

TEST_F(CommandsTest, DeletingFromAnEmptyGridBeepsSixTimes) {
    // cb_6 deletes from the raw material grid dw_1 and cb_5 from the nutrient grid dw_2. Both must
    // behave alike on an empty grid.
    for (auto button : {&w_mec::cb_6, &w_mec::cb_5}) {
        services->beeps.clear();
        w_mec* w = open_mec();
        const std::string title = w->Title();
        (w->*button).click();
        // One recorded beep request with the value 6 is expected, not six separate entries.
        EXPECT_EQ(services->beeps, std::vector<int>{6});
        EXPECT_TRUE(services->boxes.empty());
        EXPECT_EQ(w->Title(), title);
        ctx->runtime.Close(*w);
    }
}

// Answer 2 declines and answer 1 confirms. The current row decides what is deleted, so row 2 is
// made current first and the question must name M2 rather than the first row.
TEST_F(CommandsTest, DeletionAsksByCodeAndMovesTheRowOnlyWhenConfirmed) {
    select_material(1, "玉米", 1);
    select_material(2, "豆粕", 2);
    w_mec* w = open_mec();
    w->dw_1.SetRow(2);
    services->answer_message_box(2);
    w->cb_6.click();
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_NE(services->boxes[0].text.find("M2"), std::string::npos) << services->boxes[0].text;
    EXPECT_EQ(w->dw_1.RowCount(), 2);
    EXPECT_EQ(w->Title(), "原料、营养素选定（原料数：2，营养素数：0）");

    // The current row is not set again between the rounds, so after row 2 is gone the remaining
    // row must be the one deleted next.
    for (int i = 0; i < 2; ++i) {
        services->answer_message_box(1);
        w->cb_6.click();
    }
    EXPECT_EQ(w->dw_1.RowCount(), 0);
    EXPECT_EQ(w->dw_1.DeletedCount(), 2);
    EXPECT_EQ(w->Title(), "原料、营养素选定（原料数：0，营养素数：0）");
    // Nothing is stored, and no slot freed, before the save.
    EXPECT_EQ(stored_materials().size(), 2u);
    // The slots of both deleted rows stay reserved, so an addition made before the save could not
    // be given slot 1 or 2.
    EXPECT_EQ(used(w->amat), (std::vector<int>{1, 2}));
}

// Declining keeps both rows in dw_2, yet dw_3 already shows N for nutrient 2, so the mark does not
// depend on the answer.
TEST_F(CommandsTest, DeletingAnNRowMarksItInTheAllNutrientGridWhateverTheAnswer) {
    select_nutrient(1, "代谢能", 1, "Y");
    select_nutrient(2, "钙", 2, "Y");
    w_mec* w = open_mec();
    w->dw_2.SetRow(2);
    w->dw_2.SetItem(2, "element_sel", "N");
    services->answer_message_box(2);
    w->cb_5.click();
    EXPECT_EQ(w->dw_2.RowCount(), 2);
    // The row is looked up by code, since its position in dw_3 need not match that in dw_2.
    const long f = row_of(w->dw_3, "element_code", 2);
    EXPECT_EQ(w->dw_3.GetItemString(f, "element_sel").as_string(), "N");
    EXPECT_NE(services->boxes.at(0).text.find("钙"), std::string::npos);
}

TEST_F(CommandsTest, UnitChangeConvertsThePrice) {
    struct Case {
        const char* from;
        double price;
        const char* to;
        double converted;
    };
    // The price is per unit, so it shrinks with the unit: 2000 per 吨 is 2000 / 1000 = 2 per 千克.
    // From 毫克 to 吨 the factor is 1,000,000,000, which turns 0.005 into 5,000,000. Choosing the
    // same unit again must leave the price alone.
    const Case cases[] = {{"吨", 2000, "千克", 2},
                          {"千克", 2, "吨", 2000},
                          {"吨", 2000, "吨", 2000},
                          {"克", 5, "毫克", 0.005},
                          {"毫克", 0.005, "吨", 5000000}};
    select_material(1, "玉米", 1);
    w_mec* w = open_mec();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "->" + c.to);
        w->dw_1.SetItem(1, "material_unit", c.from);
        // The price is set after the unit, so each case starts from exactly this pair whatever the
        // previous case left behind.
        w->dw_1.SetItem(1, "material_price", c.price);
        w->dw_1.click(1, "material_unit");
        w->dw_1.type(c.to);
        // The typed unit takes effect when the edit is accepted, so the converted price can be
        // read only after this call.
        EXPECT_EQ(w->dw_1.AcceptText(), 1);
        EXPECT_EQ(w->dw_1.GetItemString(1, "material_unit").as_string(), c.to);
        // The tolerance is relative, because the expected prices run from 0.005 to 5,000,000 and
        // one absolute bound would not suit both.
        EXPECT_NEAR(w->dw_1.GetItemNumber(1, "material_price").as_double(), c.converted,
                    1e-9 * c.converted);
    }
    // Another column's edit converts nothing.
    w->dw_1.click(1, "material_price");
    w->dw_1.type("3000");
    w->dw_1.AcceptText();
    EXPECT_EQ(w->dw_1.GetItemNumber(1, "material_price").as_double(), 3000);

    // The next save stores price and unit, and the raw material's record follows.
    w->cb_1.click();
    // The last case left the unit at 吨, so the typed 3000 is stored with that unit.
    EXPECT_EQ(rows("SELECT material_price || ' ' || material_unit FROM mc_table WHERE plant_name = "
                   ":plant"),
              std::vector<std::string>{"3000.0 吨"});
    EXPECT_EQ(rows("SELECT material_price || ' ' || material_unit FROM material_table WHERE "
                   "plant_name = :plant"),
              std::vector<std::string>{"3000.0 吨"});
}

TEST_F(CommandsTest, RejectedInputShowsOnlyTheSelectionMessage) {
    select_material(1, "玉米", 1);
    select_nutrient(1, "代谢能", 1, "Y");
    w_mec* w = open_mec();
    for (auto [grid, column] :
         {std::pair{&w->dw_1, "material_price"}, std::pair{&w->dw_2, "element_dec"}}) {
        // Clearing the boxes for each grid lets the comparison below prove that one rejected input
        // raises exactly one message.
        services->boxes.clear();
        grid->click(1, column);
        grid->type("abc");
        grid->AcceptText();
        EXPECT_EQ(box_texts(), std::vector<std::string>{"错误|输入值不合法，请重新输入 ！"});
    }
}

// Slots 1, 2 and 4 are taken, so the first added material fills the gap at 3 and the second gets
// 5.
TEST_F(CommandsTest, AddRawMaterialsTakesTheLowestFreeSlots) {
    select_material(1, "玉米", 1);
    select_material(2, "豆粕", 2);
    select_material(3, "鱼粉", 4);
    material(4, "麸皮");
    material(5, "石粉", 11);                   // only a record of another month
    material(6, "骨粉", 0, "system");          // only the pseudo plant's record
    material(7, "别厂原料", 12, kOtherPlant);  // another plant's: never offered
    w_mec* w = open_mec();

    std::vector<long> listed;
    choose<sib::w_add_mcmat>({4, 6}, "material_code", &listed);
    w->cb_3.click();
    // Codes 1 to 3 are missing from the offer because they are already selected.
    EXPECT_EQ(listed, (std::vector<long>{4, 5, 6}));
    ASSERT_EQ(w->dw_1.RowCount(), 5);
    EXPECT_EQ(w->Title(), "原料、营养素选定（原料数：5，营养素数：0）");
    EXPECT_EQ(w->dw_1.GetItemNumber(4, "m_Number").as_long(), 3);
    EXPECT_EQ(w->dw_1.GetItemNumber(5, "m_Number").as_long(), 5);
    EXPECT_EQ(used(w->amat), (std::vector<int>{1, 2, 3, 4, 5}));

    w->cb_1.click();
    // Each entry reads code:slot, so 4:3 is material 4 in slot 3.
    EXPECT_EQ(stored_materials(), (std::vector<std::string>{"1:1", "2:2", "3:4", "4:3", "6:5"}));
    // The pseudo plant's record was copied for the month when the selection was stored.
    EXPECT_EQ(rows("SELECT material_name FROM material_table WHERE plant_name = :plant AND "
                   "material_month = 12 AND material_code = 6"),
              std::vector<std::string>{"骨粉"});
}

TEST_F(CommandsTest, AddDialogCancelledAddsNothing) {
    material(4, "麸皮");
    nutrient(10, "胱氨酸");
    w_mec* w = open_mec();
    choose<sib::w_add_mcmat>({4}, "material_code", nullptr, false);
    w->cb_3.click();
    EXPECT_EQ(w->dw_1.RowCount(), 0);
    // getmenumber gives the lowest free slot, with 1 for raw materials and 2 for nutrients. A
    // result of 1 shows that the cancelled dialog reserved nothing, although a row had been
    // ticked.
    EXPECT_EQ(w->getmenumber(1), 1);
    choose<sib::w_add_ecele>({10}, "element_code", nullptr, false);
    w->cb_4.click();
    EXPECT_EQ(w->dw_2.RowCount(), 0);
    EXPECT_EQ(w->getmenumber(2), 1);
    // This proves that both dialogs really opened, as the unchanged grids alone would not.
    EXPECT_EQ(services->modal_runs, (std::vector<std::string>{"w_add_mcmat", "w_add_ecele"}));
}

TEST_F(CommandsTest, AddDialogsShowTheirListAboveTheButtons) {
    sib::w_add_mcmat m(*ctx);
    sib::w_add_ecele e(*ctx);
    struct Case {
        rt::Window* dialog;
        rt::CommandButton *ok, *cancel;
        const char* title;
        int width, list_width, ok_x, cancel_x;
    };
    const Case cases[] = {{&m, &m.cb_1, &m.cb_2, "增加原料", 1700, 1600, 900, 1300},
                          {&e, &e.cb_1, &e.cb_2, "增加营养素", 1300, 1200, 500, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.dialog->Title(), c.title);
        EXPECT_EQ(c.dialog->window_type, rt::WindowType::Response);
        EXPECT_EQ(test_support::geometry(*c.dialog), (std::vector<int>{500, 300, c.width, 1300}));
        // The list ends at 32 + 1000 = 1032, above the buttons at 1070. In the wider dialog the
        // cancel button ends at 1300 + 300 = 1600, within the width of 1700.
        expect_controls(*c.dialog, {{"dw_1", "", 37, 32, c.list_width, 1000, 10},
                                    {"cb_1", "确定", c.ok_x, 1070, 300, 93, 20},
                                    {"cb_2", "取消", c.cancel_x, 1070, 300, 93, 30}});
        EXPECT_TRUE(c.ok->is_default);
        EXPECT_TRUE(c.cancel->is_cancel);
    }
}

TEST_F(CommandsTest, AddingStopsWhenTheSlotsRunOut) {
    material(4, "麸皮");
    material(5, "石粉");
    w_mec* w = open_mec();
    // All 80 raw material slots are marked taken and 17 is freed again, so only one of the two
    // ticked materials can be placed. The other one leads to a single warning.
    for (int s = 1; s <= 80; ++s) w->setmenumber(1, s, 1);
    w->setmenumber(1, 17, 0);
    choose<sib::w_add_mcmat>({4, 5}, "material_code", nullptr);
    w->cb_3.click();
    ASSERT_EQ(w->dw_1.RowCount(), 1);
    EXPECT_EQ(w->dw_1.GetItemNumber(1, "m_Number").as_long(), 17);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "警告");
}

TEST_F(CommandsTest, SlotFreedBySaveGoesToTheNextAddition) {
    for (long code = 1; code <= 5; ++code)
        select_material(code, "原料" + std::to_string(code), code);
    material(6, "新原料");
    // The scheme holds 12.5 in mcode_5. The save after the deletion must reset it to 0, or the
    // next material given slot 5 would meet a leftover value.
    scheme(1, {{"mcode_5", 12.5}});
    w_mec* w = open_mec();
    w->dw_1.SetRow(row_of(w->dw_1, "material_code", 5));
    services->answer_message_box(1);
    w->cb_6.click();
    w->cb_1.click();
    EXPECT_EQ(scheme_column("mcode_5"), std::vector<double>{0});

    choose<sib::w_add_mcmat>({6}, "material_code", nullptr);
    w->cb_3.click();
    // The added row is the last one, and it can get slot 5 only because the save came before the
    // addition.
    EXPECT_EQ(w->dw_1.GetItemNumber(w->dw_1.RowCount(), "m_Number").as_long(), 5);
}

TEST_F(CommandsTest, ASlotOfAnotherMonthIsNeverGivenToAnotherRawMaterial) {
    // Month 11 gives slot 1 to 玉米 and slot 2 to 豆粕; month 12 has only 玉米 so far.
    select_material(1, "玉米", 1);
    material(2, "豆粕", 11);
    // The month 11 selection is inserted directly, as select_material is given no month here.
    exec(
        "INSERT INTO mc_table (plant_name, prj_name, material_month, material_code, "
        "material_stype, material_sort, m_Number) VALUES (:plant, 'system', 11, 2, 1, 1, 2)",
        {{"plant", kPlant}});
    material(3, "鱼粉");
    material(2, "豆粕");
    w_mec* w = open_mec();
    // Slot 2 is unused in month 12 but held in month 11, so the lowest slot free for a new
    // material is 3.
    EXPECT_EQ(w->getmenumber(1), 3);

    choose<sib::w_add_mcmat>({3, 2}, "material_code", nullptr);
    w->cb_3.click();
    ASSERT_EQ(w->dw_1.RowCount(), 3);
    EXPECT_EQ(w->dw_1.GetItemNumber(row_of(w->dw_1, "material_code", 3), "m_Number").as_long(), 3);
    // 豆粕 takes back the slot it holds in the other month.
    EXPECT_EQ(w->dw_1.GetItemNumber(row_of(w->dw_1, "material_code", 2), "m_Number").as_long(), 2);
}

TEST_F(CommandsTest, RowAddedAndDeletedBeforeTheSaveLeavesItsSlotFree) {
    select_material(1, "玉米", 1);
    material(4, "麸皮");
    w_mec* w = open_mec();
    choose<sib::w_add_mcmat>({4}, "material_code", nullptr);
    w->cb_3.click();
    // The addition reserved slot 2 immediately, before any save.
    EXPECT_EQ(w->getmenumber(1), 3);
    w->dw_1.SetRow(2);
    services->answer_message_box(1);
    w->cb_6.click();
    // Drops the deletion question, so the check after the save sees only messages raised by the
    // save.
    services->boxes.clear();
    w->cb_1.click();
    EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
    EXPECT_EQ(stored_materials(), std::vector<std::string>{"1:1"});
    EXPECT_EQ(w->getmenumber(1), 2);
}

TEST_F(CommandsTest, AddNutrientsOffersOnlyThoseWithoutAStoredRow) {
    select_nutrient(1, "代谢能", 1, "Y");
    // This N nutrient has a stored row and slot 2 but is not shown in dw_2. It is therefore
    // neither offered by the dialog nor counted in the title, where 1 shown plus 2 added makes 3.
    select_nutrient(9, "蛋氨酸", 2, "N");
    nutrient(10, "胱氨酸");
    nutrient(11, "蛋+胱氨酸", "C", "{E9}+{E10}");
    w_mec* w = open_mec();

    std::vector<long> listed;
    choose<sib::w_add_ecele>({10, 11}, "element_code", &listed);
    w->cb_4.click();
    EXPECT_EQ(listed, (std::vector<long>{10, 11}));
    ASSERT_EQ(w->dw_2.RowCount(), 3);
    EXPECT_EQ(w->Title(), "原料、营养素选定（原料数：0，营养素数：3）");
    EXPECT_EQ(used(w->aele), (std::vector<int>{1, 2, 3, 4}));
    // An added computed nutrient counts for the component keeping before it is stored.
    EXPECT_TRUE(w->wf_issubele(10));
    // Nutrient 11 is computed from {E9}+{E10}, so 9 and 10 count as components, while 1 appears in
    // no formula.
    EXPECT_TRUE(w->wf_issubele(9));
    EXPECT_FALSE(w->wf_issubele(1));

    w->cb_1.click();
    EXPECT_EQ(stored_nutrients(), (std::vector<std::string>{"1:1:Y", "9:2:N", "10:3:Y", "11:4:Y"}));
}

}  // namespace
}  // namespace app::testing
