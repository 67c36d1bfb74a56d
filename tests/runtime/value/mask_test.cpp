#include "platform/runtime/mask.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct MaskCase {
    rt::Value value;
    const char* mask;
    const char* expected;
};

class MaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, Formats) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(rt::format(c.value, c.mask), c.expected) << "mask " << c.mask;
}

const MaskCase kNumberCases[] = {
    // fixed decimals, half away from zero on the shortest decimal form
    {2.675, "0.00", "2.68"},
    {1.005, "0.00", "1.01"},
    {-2.675, "0.00", "-2.68"},
    {12.5, "0.00", "12.50"},
    {0.125, "0.00", "0.13"},
    {0.1 + 0.2, "0.00", "0.30"},
    {9.995, "0.00", "10.00"},
    {0.0, "0.00", "0.00"},
    {-0.0, "0.00", "0.00"},
    {-0.004, "0.00", "0.00"},
    {0.004, "0.00", "0.00"},
    {-0.005, "0.00", "-0.01"},
    {int64_t{7}, "0.00", "7.00"},
    // optional decimals keep the point
    {12.0, "0.##", "12."},
    {12.5, "0.##", "12.5"},
    {3.456, "0.##", "3.46"},
    {0.0, "0.##", "0."},
    {0.004, "0.##", "0."},
    {-0.004, "0.##", "0."},
    {-3.1, "0.##", "-3.1"},
    {1.23456, "0.####", "1.2346"},
    {2.0, "0.####", "2."},
    {0.00005, "0.####", "0.0001"},
    // integer masks and the "0" + "." + n zeros rule
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {0.4, "0", "0"},
    {-0.4, "0", "0"},
    {1234.5, "0", "1235"},
    {3.14159, "0.00000", "3.14159"},
    {3.1, "0.000", "3.100"},
    // grouping and big numbers
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {-1234567.891, "#,##0.00", "-1,234,567.89"},
    {999.995, "#,##0.00", "1,000.00"},
    {0.5, "#,##0.00", "0.50"},
    {1e20, "#,##0.00", "100,000,000,000,000,000,000.00"},
    {int64_t{9007199254740993}, "#,##0", "9,007,199,254,740,993"},
    {123456789012.345, "0.00", "123456789012.35"},
    // no mandatory integer digit
    {0.5, "####.####", ".5"},
    {0.0, "####.####", "."},
    {12.25, "####.####", "12.25"},
    // literals, percent, sections
    {0.256, "0.0%", "25.6%"},
    {5.0, "\"$\"0.00", "$5.00"},
    {5.0, "0.00元", "5.00元"},
    {-5.0, "0.00;(0.00)", "(5.00)"},
    {0.0, "0.00;(0.00);\"-\"", "-"},
    {rt::Value::null(rt::Kind::Decimal), "0.00;-0.00;0;\"无\"", "无"},
    // null, [General], empty mask
    {rt::Value::null(rt::Kind::Decimal), "0.00", ""},
    {rt::Value::null(rt::Kind::Long), "[General]", ""},
    {12.5, "[General]", "12.5"},
    {100.0, "[general]", "100"},
    {int64_t{42}, "", "42"},
    // masks that do not fit the value's kind
    {rt::Value("abc"), "0.00", "abc"},
    {12.0, "yyyy-mm-dd", "12"},
};
INSTANTIATE_TEST_SUITE_P(Numbers, MaskTest, testing::ValuesIn(kNumberCases));

const MaskCase kDateCases[] = {
    {rt::Date{2003, 5, 17}, "yyyy-mm-dd", "2003-05-17"},
    {rt::Date{2003, 5, 17}, "yyyy.mm.dd", "2003.05.17"},
    {rt::Date{2003, 5, 7}, "yy/m/d", "03/5/7"},
    {rt::Date{2003, 5, 17}, "yyyy年mm月dd日", "2003年05月17日"},
    {rt::DateTime{{2003, 5, 17}, 9, 4, 30, 0}, "yyyy-mm-dd hh:mm:ss", "2003-05-17 09:04:30"},
    {rt::DateTime{{2003, 5, 17}, 9, 4, 30, 123456}, "hh:mm:ss.fff", "09:04:30.123"},
    {rt::DateTime{{2003, 11, 17}, 9, 4, 30, 0}, "mm:ss", "04:30"},
    {rt::DateTime{{2003, 5, 17}, 9, 4, 30, 0}, "[shortdate] [time]", "2003-05-17 09:04:30"},
    {rt::Date{2003, 5, 17}, "yyyy-mm-dd hh:mm", "2003-05-17 00:00"},
    {rt::Time{13, 5, 0, 0}, "hh:mm", "13:05"},
    {rt::Date{2003, 5, 17}, "\"Date \"yyyy", "Date 2003"},
    {rt::Date{2003, 5, 17}, "[General]", "2003-05-17"},
    {rt::Value::null(rt::Kind::Date), "yyyy-mm-dd", ""},
};
INSTANTIATE_TEST_SUITE_P(Dates, MaskTest, testing::ValuesIn(kDateCases));

TEST(RoundHalfAway, RoundsTheShortestDecimalForm) {
    struct Case {
        double x;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2, 2.68},    {1.005, 2, 1.01},    {-1.005, 2, -1.01},   {2.5, 0, 3.0},
        {-2.5, 0, -3.0},     {0.0049, 2, 0.0},    {1234.5, -1, 1230.0}, {1235.0, -1, 1240.0},
        {0.1 + 0.2, 1, 0.3}, {99.9999, 3, 100.0}, {5.0, 4, 5.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::round_half_away(c.x, c.decimals), c.expected) << c.x << " at " << c.decimals;
    }
    EXPECT_FALSE(std::signbit(rt::round_half_away(-0.001, 2)));
    EXPECT_TRUE(std::isnan(rt::round_half_away(std::nan(""), 2)));
    EXPECT_EQ(rt::round_half_away(INFINITY, 2), INFINITY);
}

}  // namespace
