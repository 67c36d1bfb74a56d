// The purchase-record and production-record editors, one table-driven suite over both: the
// plant's rows, the selection by clicks and by the popup menu, delete, save, the report's
// period dialog, save-data and the sheet protocol.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/headless_services.h"
#include "records_fixture.h"
#include "tests/support/libreoffice.h"
#include "tests/support/temp_dir.h"

namespace app::testing {
namespace {

// What the two editors differ in, as the tests see it.
struct EditorCase {
    // Class name the sheet is opened by; its global reference, its popup menus and the generated
    // test name carry it too.
    const char* cls;
    const char* title;
    const char* dataobject;
    const char* table;
    const char* key;    // the record number
    const char* ident;  // a number telling the records apart, n for the n-th record built
    // Takes :plant, :n and :date, which records() binds, so both statements must use these three
    // names.
    const char* insert;
    const char* dialog;
    bool all_formats;        // dw_savedata saves through the grid's own save-as
    bool declares_readdata;  // dw_readdata is declared
};

// Here n is the material code and is worked into other fields: n = 3 gives code 3, name 原料3, price
// 1003 and material_val 3.
const EditorCase kPurchases{
    "w_inventmat_manag",
    "原料采购信息",
    "dw_invent_matall_manag",
    "plant_material_table",
    "purchase_no",
    "material_code",
    "INSERT INTO plant_material_table (plant_name, material_code, material_name, material_unit, "
    "material_price, material_val, material_date) VALUES (:plant, :n, '原料' || :n, '吨', "
    "1000 + :n, :n, :date)",
    "w_date_define",
    false,
    true,
};
// Here n is prj_pnum, and n = 3 gives the name 方案3 and a prj_sumval of 3003.
const EditorCase kProduction{
    "w_invent_prj_manag",
    "配方生产信息",
    "dw_invent_prjall",
    "prj_make_table",
    "make_no",
    "prj_pnum",
    "INSERT INTO prj_make_table (plant_name, prj_name, prj_unit, prj_val, prj_sumval, prj_pnum, "
    "prj_zscsl, prj_date) VALUES (:plant, '方案' || :n, '千克', 1000, 3000 + :n, :n, :n, :date)",
    "w_date_define_2",
    true,
    false,
};

// Runs each test once per editor. stored() reads the database and shown() the grid, and comparing
// the two tells a pending change from a written one.
class RecordEditorTest : public RecordsFixture, public ::testing::WithParamInterface<EditorCase> {
  protected:
    const EditorCase& c() const { return GetParam(); }

    // Records 1..n of the plant, dated in that order.
    void records(int n, const std::string& plant = kPlant, int from = 1) {
        // Starting at another number keeps the plants' records apart: records(2, kOtherPlant, 4)
        // builds 4 and 5, so a foreign row in a grid or query is recognised by its ident.
        for (int i = from; i < from + n; ++i) {
            exec(c().insert,
                 {{"plant", plant}, {"n", static_cast<int64_t>(i)}, {"date", december(i)}});
        }
    }

    RecordEditor* open_editor() { return open_sheet<RecordEditor>(c().cls); }

    // The records stored for the plant, by their ident, in record-number order.
    std::vector<std::string> stored(const std::string& plant = kPlant) {
        // The cast makes a stored 3.0 read as 3, so the texts can be compared with a plain "3".
        return column(std::string("SELECT CAST(") + c().ident + " AS INTEGER) FROM " + c().table +
                          " WHERE plant_name = :plant ORDER BY " + c().key,
                      {{"plant", plant}});
    }
    std::vector<std::string> shown(const RecordEditor& w) { return grid_column(w.dw_1, c().ident); }

    static std::vector<long> selected(const RecordEditor& w) {
        // Rows count from 1 and come out ascending, whatever the order of the clicks.
        std::vector<long> out;
        for (long r = 1; r <= w.dw_1.RowCount(); ++r)
            if (w.dw_1.IsSelected(r)) out.push_back(r);
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST_P(RecordEditorTest, ShowsOnlyThePlantsRecordsInTheirOrder) {
    records(3);
    records(2, kOtherPlant, 4);
    RecordEditor* w = open_editor();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), c().title);
    EXPECT_EQ(shown(*w), (Strings{"1", "2", "3"}));
    EXPECT_TRUE(selected(*w).empty());
    EXPECT_EQ(w->ls_width, w->WorkSpaceWidth());
    EXPECT_EQ(w->ls_height, w->WorkSpaceHeight());
    EXPECT_TRUE(services->boxes.empty());
}

TEST_P(RecordEditorTest, GridIsDisplayOnlyWithTheRecordNumberAsKey) {
    RecordEditor* w = open_editor();
    EXPECT_EQ(w->dw_1.DataObject(), c().dataobject);
    // column_editable counts columns from 1 and columns() from 0, hence the col - 1 in the
    // message.
    for (int col = 1; col <= static_cast<int>(w->dw_1.columns().size()); ++col) {
        EXPECT_FALSE(w->dw_1.column_editable(col)) << w->dw_1.columns()[col - 1].name;
    }
    EXPECT_EQ(w->dw_1.Describe(std::string(c().key) + ".key"), "yes");
}

TEST_P(RecordEditorTest, ClicksTurnRowsOverAndAddUp) {
    records(4);
    RecordEditor* w = open_editor();
    struct Step {
        long row;
        const char* object;
        // The whole selection after the click, carried over from the steps before: the second
        // click on row 2 takes it out of 1, 2, 4 and leaves 1, 4.
        std::vector<long> selected;
    } steps[] = {
        {2, c().ident, {2}},    {4, "", {2, 4}}, {1, c().ident, {1, 2, 4}},
        {2, c().ident, {1, 4}}, {0, "", {1, 4}},  // header, footer or below the last row
        {4, c().ident, {1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        w->dw_1.click(s.row, s.object, 100, 40);
        EXPECT_EQ(selected(*w), s.selected);
    }
}

TEST_P(RecordEditorTest, RightClickPopsTheMenuAtTheGridPlusThePointer) {
    records(3);
    RecordEditor* w = open_editor();
    w->dw_1.click(2, c().ident);
    struct Case {
        int answer;  // 1 全选, 2 全不选, 0 dismissed
        // Selection after the answer; each case starts from what the one before left. Dismissing
        // keeps it, so row 2 stays selected at first and all three rows stay after 全选.
        std::vector<long> selected;
    } cases[] = {{0, {2}}, {1, {1, 2, 3}}, {0, {1, 2, 3}}, {2, {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answer);
        // Queued before the click, because the menu is answered while right_click runs.
        services->answer_popup_menu(k.answer);
        w->dw_1.right_click(3, c().ident, 250, 130);
        EXPECT_EQ(selected(*w), k.selected);
        // One entry is recorded per menu and the list is not cleared, so the last is this one's
        // and the count ends at 4 + 1 = 5.
        const auto& p = services->popup_menus.back();
        EXPECT_EQ(p.window, c().cls);
        EXPECT_EQ((std::vector<int>{p.x, p.y}),
                  (std::vector<int>{w->dw_1.X() + 250, w->dw_1.Y() + 130}));
        EXPECT_EQ(p.items, (Strings{"全选", "全不选"}));
    }
    // A right click on no row pops the menu too, and by itself selects nothing.
    w->dw_1.right_click(0, "", 10, 10);
    EXPECT_EQ(services->popup_menus.size(), 5u);
    EXPECT_TRUE(selected(*w).empty());
    EXPECT_EQ(w->dw_1.GetRow(), 2);  // the right clicks did not move the current row
}

TEST_P(RecordEditorTest, SelectAllAndNoneAsEvents) {
    records(3);
    RecordEditor* w = open_editor();
    w->trigger_event("theselall");
    EXPECT_EQ(selected(*w), (std::vector<long>{1, 2, 3}));
    w->trigger_event("thenoselall");
    EXPECT_TRUE(selected(*w).empty());
}

// The other plant's rows are in the table, so it is the plant's grid that is empty, not the table.
// The single entry 6 means one request for six beeps, not six requests.
TEST_P(RecordEditorTest, DeleteOnAnEmptyGridBeepsSixTimesAndAsksNothing) {
    records(2, kOtherPlant);
    RecordEditor* w = open_editor();
    w->cb_1.click();
    EXPECT_EQ(services->beeps, std::vector<int>{6});
    EXPECT_TRUE(services->boxes.empty());
}

TEST_P(RecordEditorTest, DeleteAsksFirstAndTakesOnlyTheSelectedRows) {
    struct Case {
        const char* name;
        std::vector<long> select;
        int answer;
        Strings left;
    } cases[] = {
        {"rows 2 and 5, yes", {2, 5}, 1, {"1", "3", "4", "6"}},
        {"rows 2 and 5, no", {2, 5}, 2, {"1", "2", "3", "4", "5", "6"}},
        {"none selected, yes", {}, 1, {"1", "2", "3", "4", "5", "6"}},
        {"all, yes", {1, 2, 3, 4, 5, 6}, 1, {}},
    };
    // Stored once for all cases: none of them presses "存储", so each newly opened editor finds six
    // records again.
    records(6);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        services->boxes.clear();
        RecordEditor* w = open_editor();
        for (long r : k.select) w->dw_1.click(r, c().ident);
        services->answer_message_box(k.answer);
        w->cb_1.click();
        // The question comes even with nothing selected; a yes then removes nothing.
        ASSERT_EQ(services->boxes.size(), 1u);
        EXPECT_EQ(services->boxes[0].title + "|" + services->boxes[0].text,
                  "警告|真的要删除选中的记录吗 ？");
        EXPECT_EQ(services->boxes[0].buttons, rt::Buttons::YesNo);
        EXPECT_EQ(shown(*w), k.left);
        // Nothing reaches the database before "存储"; closing asks nothing and keeps it so.
        EXPECT_EQ(stored().size(), 6u);
        // The pending deletions go with the sheet, which the next case counts on.
        ctx->runtime.Close(*w);
        EXPECT_EQ(stored().size(), 6u);
        EXPECT_EQ(services->boxes.size(), 1u);
    }
}

// Deleting only takes the rows out of the grid; the click on cb_2 is what writes and commits. The
// other plant's records 7 and 8 would reveal a DELETE that reaches too far.
TEST_P(RecordEditorTest, StoreWritesExactlyTheDeletions) {
    records(6);
    records(2, kOtherPlant, 7);
    RecordEditor* w = open_editor();
    w->dw_1.click(2, c().ident);
    w->dw_1.click(5, c().ident);
    services->answer_message_box(1);
    w->cb_1.click();
    w->cb_2.click();
    EXPECT_EQ(stored(), (Strings{"1", "3", "4", "6"}));
    EXPECT_EQ(stored(kOtherPlant), (Strings{"7", "8"}));
    EXPECT_EQ(w->dw_1.DeletedCount(), 0);
    EXPECT_EQ(shown(*w), (Strings{"1", "3", "4", "6"}));
    // Stored and committed: a rollback now takes nothing back.
    ctx->sqlca.rollback();
    EXPECT_EQ(stored(), (Strings{"1", "3", "4", "6"}));
    // With nothing pending, "存储" commits quietly.
    w->cb_2.click();
    EXPECT_EQ(services->boxes.size(), 1u);  // the delete question only
}

TEST_P(RecordEditorTest, ARowDeletedBehindTheGridsBackFailsTheStoreAsAWhole) {
    records(4);
    RecordEditor* w = open_editor();
    // Must come after the editor is open: the grid still shows record 3, so its own DELETE later
    // finds no row.
    exec(std::string("DELETE FROM ") + c().table + " WHERE CAST(" + c().ident + " AS INTEGER) = 3");
    w->dw_1.click(2, c().ident);
    w->dw_1.click(3, c().ident);
    services->answer_message_box(1);
    w->cb_1.click();
    w->cb_2.click();
    // The first box is the delete question, the second the failure of the store.
    ASSERT_EQ(services->boxes.size(), 2u);
    EXPECT_EQ(services->boxes[1].title, "错误");
    EXPECT_NE(services->boxes[1].text.find("-3"), std::string::npos) << services->boxes[1].text;
    // Rolled back: the deletion of row 2 did not stay either; the grid keeps both deletions.
    EXPECT_EQ(stored(), (Strings{"1", "2", "4"}));
    EXPECT_EQ(w->dw_1.DeletedCount(), 2);
    EXPECT_EQ(shown(*w), (Strings{"1", "4"}));
}

// Raises the event by hand, with no failing statement behind it. 100019 is above 65535: cut to 16
// bits it would read 34483, and the search for its digits would fail.
TEST_P(RecordEditorTest, DatabaseErrorsReachTheErrorBoxWithTheirCode) {
    RecordEditor* w = open_editor();
    // A code beyond 16 bits is shown as it is.
    EXPECT_EQ(
        w->dw_1.raise("dberror", {rt::Value(int64_t{100019}), rt::Value("磁盘已满"), rt::Value(""),
                                  rt::Value(int64_t{0}), rt::Value(int64_t{0})}),
        1);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_NE(services->boxes[0].text.find("100019"), std::string::npos);
    EXPECT_NE(services->boxes[0].text.find("磁盘已满"), std::string::npos);
}

// The plant is set after the sheet is open, so it must be read at the click. Only the empty text
// is refused: a single blank passes and opens the dialog.
TEST_P(RecordEditorTest, ReportWantsAPlantThenOpensThePeriodDialog) {
    RecordEditor* w = open_editor();
    struct Case {
        std::string plant;
        Strings boxes;
        Strings dialogs;
    } cases[] = {
        {"", {"错误|当前工厂为空 ！"}, {}},
        {" ", {}, {c().dialog}},
        {kPlant, {}, {c().dialog}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("plant '" + k.plant + "'");
        services->boxes.clear();
        services->modal_runs.clear();
        ctx->cplant = k.plant;
        w->cb_4.click();
        EXPECT_EQ(box_texts(), k.boxes);
        EXPECT_EQ(services->modal_runs, k.dialogs);
    }
}

// Goes the whole way from the frame's menu to the sheet. Both editors ask for a file once, and the
// dialog's title and the start of the file tell which save function ran.
TEST_P(RecordEditorTest, SaveDataHandsTheGridToItsSaveFunction) {
    records(2);
    RecordEditor* w = open_editor();
    test_support::TempDir dir;
    const std::string path = dir.file("记录.txt");
    services->answer_file_dialog(1, path);
    frame->menu_select("m_savedata");
    ASSERT_EQ(services->file_dialogs.size(), 1u);
    const std::string text = test_support::read_file(path);
    if (c().all_formats) {
        // The grid's own text save-as with the headings.
        EXPECT_EQ(services->file_dialogs[0].title, "选择文件");
        // rfind from position 0 can match only at the start, so this is a prefix check.
        EXPECT_EQ(text.rfind("记录号\t配方名称\t", 0), 0u) << text;
    } else {
        // The application's data file: the column names first.
        EXPECT_EQ(services->file_dialogs[0].title, "数据存储");
        EXPECT_EQ(text.rfind("purchase_no\tmaterial_code\t", 0), 0u) << text;
    }
    // One line of headings and one for each of the two records, the last ended by a line break
    // too.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(w->dw_1.RowCount(), 2);
}

// One editor declares dw_readdata and the other does not, yet the menu item must have no effect in
// either: no file dialog, the same rows, none of them modified.
TEST_P(RecordEditorTest, ReadDataChangesNothing) {
    records(2);
    RecordEditor* w = open_editor();
    EXPECT_EQ(w->has_script("", "dw_readdata"), c().declares_readdata);
    frame->menu_select("m_readdata");
    EXPECT_TRUE(services->file_dialogs.empty());
    EXPECT_EQ(shown(*w), (Strings{"1", "2"}));
    EXPECT_EQ(w->dw_1.modified_count(), 0);
}

TEST_P(RecordEditorTest, IsADataEntrySheetOfTheFrameThatExitAndEscClose) {
    RecordEditor* w = open_editor();
    EXPECT_EQ(frame->menu().sheet_kind(), sib::kDataEntrySheet);
    EXPECT_TRUE(w->cb_3.is_cancel);
    w->cb_3.click();
    EXPECT_EQ(ctx->runtime.global_reference(c().cls), nullptr);
    // The frame heard CloseAsheet and, with no sheet left, reset its menu.
    EXPECT_EQ(frame->menu().sheet_kind(), sib::kNoSheet);
}

// The class name serves as the test name's suffix; googletest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Editors, RecordEditorTest, ::testing::Values(kPurchases, kProduction),
                         [](const auto& param_info) { return std::string(param_info.param.cls); });

// --- What only one of them does ------------------------------------------------------------

class ProductionSaveData : public RecordsFixture {};

TEST_F(ProductionSaveData, WritesTheFiveFormatsAndTheOfficeSuiteReadsTheCsv) {
    exec(
        "INSERT INTO prj_make_table (plant_name, prj_name, prj_unit, prj_val, prj_sumval, "
        "prj_pnum, prj_zscsl, prj_date) VALUES (:plant, '肉鸡前期料', '千克', 1000, 3531.31, "
        "60, 60, '2026-12-03'), (:plant, '育肥猪料', '千克', 2000, 5744.7, 40, 80, "
        "'2026-12-08')",
        {{"plant", kPlant}});
    auto* w = open_sheet<RecordEditor>("w_invent_prj_manag");
    test_support::TempDir dir;
    for (const char* name : {"生产.txt", "生产.csv", "生产.dbf", "生产.wks", "生产.htm"}) {
        // Only the file name changes from round to round, so the extension is what tells the
        // formats apart.
        services->answer_file_dialog(1, dir.file(name));
        w->trigger_event("dw_savedata");
        // file_size throws for a missing file, which fails the test as well.
        EXPECT_TRUE(std::filesystem::file_size(dir.file(name)) > 0) << name;
    }
    EXPECT_TRUE(services->boxes.empty());
    // Comes after the five files are checked, so those checks run without LibreOffice too.
    if (!test_support::on_path("libreoffice")) GTEST_SKIP() << "libreoffice is not installed";
    const std::string text = test_support::libreoffice_convert(
        dir.path(), dir.file("生产.csv"), "txt:Text - txt - csv (StarCalc):9,34,76",
        "CSV:44,34,76");
    for (const char* expected : {"配方名称", "肉鸡前期料", "3531.31", "育肥猪料", "5744.7"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The converted text must also keep the two records in the order they were inserted.
    EXPECT_LT(text.find("肉鸡前期料"), text.find("育肥猪料"));
}

}  // namespace
}  // namespace app::testing
