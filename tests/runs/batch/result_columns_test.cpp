// The batch result as the result window shows it: whatever the scheme name's length, each
// figure of a scheme's line starts in the column of its heading (tab stops every 8 characters,
// a Chinese character two wide, as the window's multi-line edit shows the text).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/runtime/gbk.h"
#include "runs/w_month_sel_bprj.h"
#include "tests/runs/batch/batch_fixture.h"

namespace runs_testing {
namespace {

using app::w_month_sel_bprj;

// The column at which the text from byte `offset` of `line` is shown.
size_t column_at(std::string_view line, size_t offset) {
    size_t column = 0;
    for (size_t i = 0; i < offset;) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const size_t bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (c == '\t') {
            column = (column / 8 + 1) * 8;
        } else {
            column += rt::gbk_length(line.substr(i, bytes));
        }
        i += bytes;
    }
    return column;
}

// The column at which `part` is shown in `line` (the first time it stands there after `from`).
size_t column_of(std::string_view line, std::string_view part, size_t from = 0) {
    const size_t at = line.find(part, from);
    EXPECT_NE(at, std::string_view::npos) << part << " in " << line;
    return at == std::string_view::npos ? 0 : column_at(line, at);
}

// A name of `bytes` GBK bytes: Chinese characters, with a letter at the end for an odd length.
std::string name_of(size_t bytes, bool chinese) {
    std::string name;
    for (size_t i = 0; i + (chinese ? 2 : 1) <= bytes; i += chinese ? 2 : 1)
        name += chinese ? "料" : "m";
    if (rt::gbk_length(name) < bytes) name += "x";
    return name;
}

TEST(ResultColumns, EveryFigureStandsUnderItsHeadingWhateverTheNamesLength) {
    const std::string header(kHeader);
    const size_t old_column = column_of(header, "原成本");
    const size_t new_column = column_of(header, "现成本");
    const size_t difference_column = column_of(header, "差值");
    struct Costs {
        double old_cost, new_cost;
        const char *old_text, *new_text, *difference;
    };
    const Costs costs[] = {{3531.31, 3268.29, "3531.31", "3268.29", "-263.02"},
                           {0, 12.5, "0.00", "12.50", "12.50"},
                           {999.99, 1000, "999.99", "1000.00", "0.01"}};
    for (size_t bytes = 1; bytes <= 40; ++bytes) {
        for (bool chinese : {false, true}) {
            const std::string name = name_of(bytes, chinese);
            SCOPED_TRACE(name + " (" + std::to_string(bytes) + " bytes)");
            ASSERT_EQ(rt::gbk_length(name), bytes);
            const std::string display = w_month_sel_bprj::display_name(name);
            for (const Costs& c : costs) {
                const std::string line =
                    w_month_sel_bprj::result_line(display, c.old_cost, c.new_cost);
                const size_t after_name = display.size();
                EXPECT_EQ(column_of(line, c.old_text, after_name), old_column) << line;
                const size_t new_at = line.find(c.new_text, after_name + std::strlen(c.old_text));
                EXPECT_EQ(column_at(line, new_at), new_column) << line;
                EXPECT_EQ(column_at(line, line.rfind(c.difference)), difference_column) << line;
            }
            // A failure message stands where the figures start.
            EXPECT_EQ(column_at(display + "配方方案计算不成功 ！", display.size()), old_column);
        }
    }
}

TEST(ResultColumns, ANameIsCutAt24BytesAndNeverInsideACharacter) {
    struct Case {
        std::string name, shown;
    };
    const Case cases[] = {
        {"十二个汉字十二个汉字十二", "十二个汉字十二个汉字十二"},     // 24 bytes, no tab
        {"十二个汉字十二个汉字十二x", "十二个汉字十二个汉字十二"},    // 25 bytes
        {"x十二个汉字十二个汉字十二", "x十二个汉字十二个汉字十\t"},  // the 24th byte halves 二
        {"肉鸡前期料", "肉鸡前期料\t\t"},                              // 10 bytes
        {"育肥猪料", "育肥猪料\t\t"},                                  // 8 bytes
        {"猪料", "猪料\t\t\t"},
    };
    for (const Case& c : cases) EXPECT_EQ(w_month_sel_bprj::display_name(c.name), c.shown);
}

}  // namespace
}  // namespace runs_testing
