// The office suite opens the CSV and Lotus files and finds the values in them. (It reads no
// dBASE II file; that format is checked byte for byte in dbf_test.cpp.)

#include <gtest/gtest.h>

#include "platform/grid/saveas/save_as.h"
#include "tests/grid/saveas/saveas_fixture.h"
#include "tests/support/libreoffice.h"

namespace dw::saveas::test {
namespace {

TEST(OfficeSuite, ReadsTheCsvAndLotusFiles) {
    if (!test_support::on_path("libreoffice")) GTEST_SKIP() << "libreoffice is not installed";
    TempDir dir;
    const Table t = inventory_table();
    // Code page 936 is number 61 among the suite's text encodings.
    struct Case {
        const char* file;
        SaveAsType type;
        const char* infilter;
        std::vector<std::string> heading, row1, row2;
    } cases[] = {
        {"c.csv",
         SaveAsType::CSV,
         "CSV:44,34,76",
         {"编号", "原料名称", "单位", "库存价格", "库存", "日期"},
         {"101", "玉米", "吨", "1650.5", "12.25", "2026-12-21"},
         {"70000", "豆粕, 43%", "千克", "3.125", "-0.5", "1999-01-31"}},
        {"w.wks",
         SaveAsType::WKS,
         "Lotus:61",
         {"编号", "原料名称", "单位", "库存价格", "库存", "日期"},
         {"101", "玉米", "吨", "1650.5", "12.25"},
         {"70000", "豆粕, 43%", "千克", "3.125", "-0.5"}},
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_EQ(save_as(t, dir.file(c.file), c.type, true, error, kSaveDay), 1) << error;
        auto rows = test_support::libreoffice_sheet(dir.path(), dir.file(c.file), c.infilter);
        ASSERT_GE(rows.size(), 3u) << c.file << " was not converted";
        EXPECT_EQ(rows[0], c.heading) << c.file;
        for (auto [got, want] : {std::pair{rows[1], c.row1}, std::pair{rows[2], c.row2}}) {
            ASSERT_EQ(got.size(), 6u) << c.file;
            // The suite shows dates in its locale's form; the date's numbers must be there.
            std::vector<std::string> values(got.begin(), got.begin() + want.size());
            EXPECT_EQ(values, want) << c.file;
        }
        EXPECT_NE(rows[1][5].find("21"), std::string::npos) << c.file << ": " << rows[1][5];
        EXPECT_NE(rows[2][5].find("31"), std::string::npos) << c.file << ": " << rows[2][5];
    }
}

}  // namespace
}  // namespace dw::saveas::test
