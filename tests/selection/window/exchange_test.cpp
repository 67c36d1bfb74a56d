// The selection window's data exchange: the read/save popup, saving and reading a grid through
// data files, and printing both grids in one job.

#include <gtest/gtest.h>

#include <fstream>

#include "selection/w_me_popup_readsave.h"
#include "selection_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/temp_dir.h"

namespace app::testing {
namespace {

using test_support::RecordingPrinter;

// Exercises the window's dw_savedata, dw_readdata and dw_print events and checks the files, grids,
// slots and messages they lead to. A read or save first runs the popup, which sets rsdata to the
// chosen table or to 0, and then asks for a file only if a table was chosen. Tests therefore queue
// the popup's answer and, where needed, the file dialog's answer before triggering the event.
class ExchangeTest : public SelectionFixture {
  protected:
    // The popup's next answer: "rb_2" (nutrient table) or "" before "确认"; "退出"; "close".
    void popup_answers(const std::string& how) {
        // The lambda runs only when the popup opens during a later event, so the answer is
        // captured by value.
        services->drive_modal([how](rt::Window& win) {
            auto& p = dynamic_cast<w_me_popup_readsave&>(win);
            // The raw material table must be preselected each time, which is why an empty answer
            // can simply confirm.
            EXPECT_TRUE(p.rb_1.Checked());
            if (how == "close") {
                p.Close();
            } else if (how == "退出") {
                p.cb_2.click();
            } else {
                if (how == "rb_2") p.rb_2.click();
                p.cb_1.click();
            }
        });
    }

    std::string write_file(const std::string& name, const std::string& content) {
        const std::string path = dir.file(name);
        // The qualified name is needed, since the plain one would call this member function again.
        test_support::write_file(path, content);
        return path;
    }

    // A raw-material data file: one line per "code slot" pair, the slot "" for none.
    std::string material_file(const std::vector<std::pair<long, std::string>>& rows) {
        std::string text = "material_code\tm_Number\tmaterial_name\tplant_name\tmaterial_month\n";
        for (const auto& [code, slot] : rows) {
            // The plant written here is deliberately a foreign one, so a test can tell whether
            // reading replaces it with the current plant.
            text += std::to_string(code) + "\t" + slot + "\t原料" + std::to_string(code) +
                    "\t外厂\t12\n";
        }
        return write_file("selection_materials.txt", text);
    }

    test_support::TempDir dir;
};

TEST_F(ExchangeTest, PopupAnswers) {
    struct Case {
        const char* how;
        int rsdata;
    };
    const Case cases[] = {{"", 1}, {"rb_2", 2}, {"退出", 0}, {"close", 0}};
    w_mec* w = open_mec();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // 7 is none of the expected results, so a 0 after 退出 or close proves that the popup's
        // outcome was written and not just left over.
        w->rsdata = 7;
        popup_answers(c.how);
        w->trigger_event("dw_savedata");
        EXPECT_EQ(w->rsdata, c.rsdata);
        // A file is asked for only when a table was chosen.
        EXPECT_EQ(services->file_dialogs.size(), c.rsdata != 0 ? 1u : 0u);
        // The file dialogs are counted per case, whereas modal_runs keeps growing and must show
        // four popups at the end.
        services->file_dialogs.clear();
    }
    EXPECT_EQ(services->modal_runs,
              std::vector<std::string>(4, std::string(w_me_popup_readsave::class_name)));
}

TEST_F(ExchangeTest, PopupControlsInCreationOrderWithTheirTextsAndPlaces) {
    w_me_popup_readsave p(*ctx);
    EXPECT_EQ(p.Title(), "输入输出设置");
    EXPECT_EQ(p.window_type, rt::WindowType::Response);
    EXPECT_EQ(test_support::geometry(p), (std::vector<int>{814, 613, 1367, 813}));
    EXPECT_EQ(p.back_color(), 12632256);
    // The order of this list matters, as it is the creation order and not the order on screen.
    expect_controls(p, {{"cb_2", "退出", 1006, 309, 247, 109, 3},
                        {"cb_1", "确认", 1006, 117, 247, 109, 20},
                        {"rb_2", "营养素表", 170, 377, 462, 77, 0},
                        {"rb_1", "原料表", 170, 221, 389, 77, 0},
                        {"gb_1", "", 87, 81, 846, 489, 10}});
    EXPECT_TRUE(p.rb_1.Checked());
    EXPECT_FALSE(p.rb_2.Checked());
    // The element type is spelled out because the list mixes radio buttons with a group box, whose
    // pointers share only the control base.
    for (const rt::Control* c :
         std::initializer_list<const rt::Control*>{&p.rb_2, &p.rb_1, &p.gb_1}) {
        EXPECT_EQ(c->text_color(), 16711680) << c->name();
        EXPECT_EQ(c->back_color(), 12632256) << c->name();
    }
    for (const rt::Control* c : p.controls()) {
        EXPECT_EQ(c->font().face, "Arial") << c->name();
        EXPECT_EQ(c->font().weight, 400) << c->name();
    }
    // The two radio buttons exclude each other.
    p.rb_2.click();
    // rb_1 was checked before the click on rb_2, so it must have been cleared by that click.
    EXPECT_FALSE(p.rb_1.Checked());
}

// Both grids hold a row, so finding element_code in the header and the nutrient's name in the
// first data line shows that the popup's choice picked the grid.
TEST_F(ExchangeTest, SavedataWritesTheChosenGrid) {
    select_material(1, "玉米", 1);
    select_nutrient(9, "蛋氨酸", 2, "Y");
    w_mec* w = open_mec();
    const std::string path = dir.file("selection_saved.txt");
    popup_answers("rb_2");
    services->answer_file_dialog(1, path);
    w->trigger_event("dw_savedata");
    std::ifstream in(path);
    std::string header, line;
    std::getline(in, header);
    std::getline(in, line);
    EXPECT_NE(header.find("element_code"), std::string::npos);
    EXPECT_NE(line.find("蛋氨酸"), std::string::npos);
}

// Twelve selected rows plus five read ones make 17. The file rows name another plant and must end
// up with kPlant, while the existing rows must stay unmodified so that reading does not mark them
// as changed.
TEST_F(ExchangeTest, ReadRowsAreStampedWithThePlant) {
    for (long code = 1; code <= 12; ++code) select_material(code, "原料", code);
    w_mec* w = open_mec();
    popup_answers("");
    services->answer_file_dialog(
        1, material_file({{101, "20"}, {102, "21"}, {103, "22"}, {104, "23"}, {105, "24"}}));
    w->trigger_event("dw_readdata");
    ASSERT_EQ(w->dw_1.RowCount(), 17);
    for (long r = 1; r <= 12; ++r) {
        // Column 0 asks for the status of the row as a whole.
        EXPECT_EQ(w->dw_1.item_status(r, 0, dw::Buffer::Primary), dw::RowStatus::NotModified);
    }
    for (long r = 13; r <= 17; ++r) {
        EXPECT_EQ(w->dw_1.GetItemString(r, "plant_name").as_string(), kPlant);
    }
    EXPECT_EQ(w->Title(), "原料、营养素选定（原料数：17，营养素数：0）");
    EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
    // The slots the rows carry are taken from now on.
    EXPECT_EQ(w->getmenumber(1), 13);
    // amat is indexed by the slot number itself, so slot 20 is element 20.
    for (int s = 20; s <= 24; ++s) EXPECT_EQ(w->amat[static_cast<size_t>(s)], 1);
}

// Each row is checked against the selection and against the rows accepted before it. Of the eight
// rows only 10 with slot 30 and 12 with slot 32 pass, which brings the grid from 2 rows to 4.
TEST_F(ExchangeTest, ReadRowsThatWouldBreakTheSlotsAreRefused) {
    select_material(1, "玉米", 1);
    select_material(2, "豆粕", 3);
    w_mec* w = open_mec();
    popup_answers("");
    services->answer_file_dialog(1, material_file({{1, "40"},      // already selected
                                                   {7, "3"},       // slot taken
                                                   {8, ""},        // no slot
                                                   {9, "81"},      // out of range
                                                   {10, "30"},     // kept
                                                   {11, "30"},     // slot taken by the row before
                                                   {10, "31"},     // raw material of a row before
                                                   {12, "32"}}));  // kept
    w->trigger_event("dw_readdata");
    ASSERT_EQ(w->dw_1.RowCount(), 4);
    EXPECT_EQ(w->dw_1.GetItemNumber(3, "material_code").as_long(), 10);
    EXPECT_EQ(w->dw_1.GetItemNumber(4, "material_code").as_long(), 12);
    EXPECT_EQ(w->dw_1.GetItemString(4, "plant_name").as_string(), kPlant);
    // Refused rows reserve nothing: 40 and 31 stay free although the file named them.
    EXPECT_EQ(used(w->amat), (std::vector<int>{1, 3, 30, 32}));
    // All refusals are gathered in one message. Its row numbers count data rows without the
    // header, so 第 1 行 is the row with code 1 and slot 40.
    ASSERT_EQ(services->boxes.size(), 1u);
    const std::string& text = services->boxes[0].text;
    for (const char* line : {"第 1 行", "第 2 行", "第 3 行", "第 4 行", "第 6 行", "第 7 行"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
    }
    for (const char* line : {"第 5 行", "第 8 行"}) {
        EXPECT_EQ(text.find(line), std::string::npos) << line << " in " << text;
    }

    services->boxes.clear();
    w->cb_1.click();
    EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
    // The accepted rows must also survive a save without any message, next to the two that were
    // stored before.
    EXPECT_EQ(stored_materials(), (std::vector<std::string>{"1:1", "2:3", "10:30", "12:32"}));
}

// Nutrient 5 is added, while 9 is refused even though dw_2 does not show it, because its stored N
// row already belongs to the selection. dw_2 thus grows from 1 row to 2 and the message names row
// 2 of the file.
TEST_F(ExchangeTest, ReadingNutrientsLeavesTheRawMaterialsAlone) {
    select_material(1, "玉米", 1);
    select_nutrient(1, "代谢能", 1, "Y");
    select_nutrient(9, "蛋氨酸", 2, "N");
    w_mec* w = open_mec();
    popup_answers("rb_2");
    services->answer_file_dialog(
        1, write_file("selection_nutrients.txt",
                      "element_code\te_Number\telement_name\telement_sel\n"
                      "5\t3\t钙\tY\n"
                      "9\t4\t蛋氨酸\tY\n"));  // held as a component: already in the selection
    w->trigger_event("dw_readdata");
    EXPECT_EQ(w->dw_2.RowCount(), 2);
    EXPECT_EQ(w->dw_1.RowCount(), 1);
    // A nutrient read must not mark raw material rows as changed either.
    EXPECT_EQ(w->dw_1.modified_count(), 0);
    EXPECT_EQ(w->Title(), "原料、营养素选定（原料数：1，营养素数：2）");
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_NE(services->boxes[0].text.find("第 2 行"), std::string::npos);
}

TEST_F(ExchangeTest, CancelledReadStillRefreshesTheTitle) {
    select_material(1, "玉米", 1);
    w_mec* w = open_mec();
    // The placeholder title makes the refresh visible, since the title would otherwise already
    // have the expected text.
    w->Title("x");
    popup_answers("退出");
    w->trigger_event("dw_readdata");
    EXPECT_TRUE(services->file_dialogs.empty());
    EXPECT_EQ(w->Title(), "原料、营养素选定（原料数：1，营养素数：0）");
}

TEST_F(ExchangeTest, PrintsBothGridsInOneJob) {
    for (bool with_nutrients : {true, false}) {
        SCOPED_TRACE(with_nutrients);
        // The printer is never passed to the window. It takes effect by existing while the event
        // runs, and each round gets a fresh one with empty records.
        RecordingPrinter printer;
        // The second round uses code and slot 2, because the material stored in the first round is
        // still in the database.
        select_material(with_nutrients ? 1 : 2, "玉米", with_nutrients ? 1 : 2);
        if (with_nutrients) select_nutrient(1, "代谢能", 1, "Y");
        w_mec* w = open_mec();
        w->trigger_event("dw_print");
        EXPECT_EQ(printer.jobs, std::vector<std::string>{""});
        // dw_2 is printed after dw_1 even in the round where it has no rows.
        EXPECT_EQ(printer.printed, (std::vector<const dw::Grid*>{&w->dw_1, &w->dw_2}));
        EXPECT_EQ(printer.closed, std::vector<long>{1});
        ctx->runtime.Close(*w);
        // Removes the first round's nutrient, so the second round really opens with an empty
        // nutrient grid.
        exec("DELETE FROM ec_table");
    }
}

// No RecordingPrinter exists here, so the print event must end in one error box and not in an
// exception that reaches the test.
TEST_F(ExchangeTest, PrintingWithoutAPrintServiceIsAReportedRuntimeError) {
    w_mec* w = open_mec();
    w->trigger_event("dw_print");
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "应用程序运行错误");
}

}  // namespace
}  // namespace app::testing
