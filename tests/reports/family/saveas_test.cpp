// The save command of a report sheet, for every member: the dialog and its type list, the type
// taken from the last three letters of the name, the five formats the grid writes, Word and
// Excel handed to the member's exports, the replace question, and the old file kept whenever
// no complete new one is written.

#include <gtest/gtest.h>

#include "platform/grid/saveas/save_as.h"
#include "platform/grid/saveas/table_from.h"
#include "tests/reports/family/family_fixture.h"
#include "tests/support/libreoffice.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

class FamilySave : public FamilyFixture {
  protected:
    // The user chooses `name` in the test folder; answers its full path.
    std::string save(ReportSheet& w, const std::string& name) {
        const std::string path = (dir.path() / name).string();
        services->answer_file_dialog(1, path);
        w.trigger_event("dw_savedata");
        return path;
    }
    static constexpr const char* kSaveError = "警告|文件存储错误 ！";
    static constexpr const char* kReplace = "警告|文件存在，替换该文件 ？";
};

TEST_P(FamilySave, TheDialogShowsTheMembersTypeList) {
    ReportSheet& w = open();
    services->answer_file_dialog(0);
    w.trigger_event("dw_savedata");
    ASSERT_EQ(services->file_dialogs.size(), 1u);
    const auto& d = services->file_dialogs[0];
    EXPECT_TRUE(d.save);
    EXPECT_EQ(d.title, "选择文件");
    EXPECT_EQ(d.default_extension, "TXT");
    EXPECT_EQ(d.filter, GetParam().filter);
    EXPECT_EQ(ReportSheet::filter_of(GetParam().design->file_types), GetParam().filter);
    // Cancelled: nothing written, nothing said.
    EXPECT_TRUE(dir.files().empty());
    EXPECT_TRUE(services->boxes.empty());
}

TEST_P(FamilySave, TheGridsFormatsByTheLastThreeLetters) {
    materials(3);
    ReportSheet& w = open();
    const dw::saveas::Table table = dw::saveas::table_from(w.dw_1);
    namespace sa = dw::saveas;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"报表.txt", sa::encode_text(table, true).bytes},
        {"报表2.TXT", sa::encode_text(table, true).bytes},
        {"报表.Csv", sa::encode_csv(table, true).bytes},
        {"报表.dbf", sa::encode_dbf(table, ctx->today()).bytes},
        {"报表.wks", sa::encode_wks(table, true).bytes},
        {"报表.htm", sa::encode_html(table, true, "报表").bytes},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        EXPECT_EQ(test_support::read_file(save(w, c.name)), c.bytes) << c.name;
    }
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(dir.files().size(), std::size(cases));
}

TEST_P(FamilySave, ANameOfNoKnownTypeSavesNothingAndSaysSo) {
    ReportSheet& w = open();
    for (const char* name : {"报表.html", "报表", "报表.docx", "报表.xlsx", "报表.t"}) {
        services->boxes.clear();
        save(w, name);
        EXPECT_EQ(box_texts(), std::vector<std::string>{kSaveError}) << name;
    }
    EXPECT_TRUE(dir.files().empty());
}

TEST_P(FamilySave, AnExistingFileIsKeptUnlessAWholeNewOneReplacesIt) {
    materials(2);
    // A name longer than its 30-byte field: the dBASE save fails.
    exec("UPDATE material_table SET material_name = ? WHERE material_code = 2",
         {{"", std::string(40, 'x')}});
    ReportSheet& w = open();
    const fs::path csv = dir.path() / "报表.csv", dbf = dir.path() / "报表.dbf";
    test_support::write_file(csv, "old csv");
    test_support::write_file(dbf, "old dbf");

    services->answer_message_box(2);  // 否
    save(w, "报表.csv");
    EXPECT_EQ(box_texts(), std::vector<std::string>{kReplace});
    EXPECT_EQ(test_support::read_file(csv), "old csv");

    services->boxes.clear();
    services->answer_message_box(1);  // 是, and the save fails
    save(w, "报表.dbf");
    // The reason reaches the user: the column and the row beyond the format's limits.
    EXPECT_EQ(box_texts(),
              (std::vector<std::string>{
                  kReplace, std::string(kSaveError) +
                                "\n列“原料名称”第 2 行：文字占 40 字节，超过了字段的 30 字节"}));
    EXPECT_EQ(test_support::read_file(dbf), "old dbf");

    services->boxes.clear();
    services->answer_message_box(1);  // 是
    save(w, "报表.csv");
    EXPECT_EQ(box_texts(), std::vector<std::string>{kReplace});
    EXPECT_EQ(test_support::read_file(csv), dw::saveas::encode_csv(dw::saveas::table_from(w.dw_1), true).bytes);
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"报表.csv", "报表.dbf"}));
}

// The test member's exports record their calls; the other members' exports are tested with
// their reports.
TEST_P(FamilySave, WordAndExcelGoToTheMembersExportsWithTheFullPath) {
    ReportSheet& w = open();
    auto* member = dynamic_cast<w_test_report*>(&w);
    if (member == nullptr) GTEST_SKIP() << "the member's exports are tested with its report";
    const std::string doc = save(w, "报表.doc");
    const std::string xls = save(w, "报表.XLS");
    const std::string doc2 = save(w, "b.Doc");
    ASSERT_EQ(member->calls.size(), 3u);
    EXPECT_EQ(member->calls[0].function, "savedocfile1");
    EXPECT_EQ(member->calls[0].filename, doc);
    EXPECT_EQ(member->calls[1].function, "savexlsfile");
    EXPECT_EQ(member->calls[1].filename, xls);
    EXPECT_EQ(member->calls[2].filename, doc2);
    for (const auto& c : member->calls) EXPECT_EQ(c.grid, &w.dw_1);
    EXPECT_TRUE(services->boxes.empty());
}

TEST_P(FamilySave, TheOfficeSuiteReadsTheCsvAndLotusFiles) {
    if (!test_support::on_path("libreoffice")) GTEST_SKIP() << "libreoffice is not installed";
    materials(2);
    ReportSheet& w = open();
    for (auto [name, infilter] : {std::pair{"r.csv", "CSV:44,34,76"}, {"r.wks", "Lotus:61"}}) {
        const auto rows = test_support::libreoffice_sheet(dir.path(), save(w, name), infilter);
        ASSERT_EQ(rows.size(), 3u) << name;
        EXPECT_EQ(rows[0][0], "编号") << name;
        EXPECT_EQ(rows[0][1], "原料名称") << name;
        EXPECT_EQ(rows[2][0], "2") << name;
        EXPECT_EQ(rows[2][1], "原料2") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Members, FamilySave, ::testing::ValuesIn(family_members()),
                         member_name);

}  // namespace
}  // namespace app::testing
