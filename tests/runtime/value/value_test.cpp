#include "platform/runtime/value.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/runtime/error.h"

namespace {

using rt::Kind;
using rt::Value;

TEST(Value, KindsAndNulls) {
    EXPECT_EQ(Value(true).kind(), Kind::Boolean);
    EXPECT_EQ(Value(3).kind(), Kind::Long);
    EXPECT_EQ(Value(size_t{3}).kind(), Kind::Long);
    EXPECT_EQ(Value(2.5).kind(), Kind::Decimal);
    EXPECT_EQ(Value("x").kind(), Kind::String);
    EXPECT_EQ(Value(rt::Date{2003, 5, 17}).kind(), Kind::Date);
    EXPECT_TRUE(Value().is_null());
    EXPECT_EQ(Value().kind(), Kind::Null);

    Value n = Value::null(Kind::Decimal);
    EXPECT_TRUE(n.is_null());
    EXPECT_EQ(n.kind(), Kind::Decimal);
    EXPECT_TRUE(n.is_number());
    EXPECT_NE(n, Value::null(Kind::Long));
    EXPECT_NE(n, Value(0.0));

    EXPECT_EQ(Value(2.9).as_long(), 2);
    EXPECT_EQ(Value(-2.9).as_long(), -2);
    EXPECT_EQ(Value(int64_t{5}).as_double(), 5.0);
    EXPECT_EQ(Value(rt::Date{2003, 5, 17}).as_datetime(), (rt::DateTime{{2003, 5, 17}}));
}

TEST(Value, NullRules) {
    const Value nd = Value::null(Kind::Decimal);
    const Value nl = Value::null(Kind::Long);
    const Value ns = Value::null(Kind::String);
    struct Case {
        const char* what;
        Value result;
        Value expected;
    };
    const Case cases[] = {
        {"long + long", rt::add(2, 3), Value(5)},
        {"long + decimal", rt::add(2, 0.5), Value(2.5)},
        {"long - long", rt::sub(2, 3), Value(-1)},
        {"long * long", rt::mul(4, 3), Value(12)},
        {"long / long is decimal", rt::div(7, 2), Value(3.5)},
        {"overflow turns decimal", rt::add(std::numeric_limits<int64_t>::max(), 1),
         Value(9223372036854775808.0)},
        {"string + string", rt::add("ab", "cd"), Value("abcd")},
        {"null + long", rt::add(nl, 1), nl},
        {"decimal * null", rt::mul(2.5, nl), nd},
        {"untyped null - decimal", rt::sub(Value(), 1.5), nd},
        {"division by zero", rt::div(1, 0), nd},
        {"division by 0.0", rt::div(1.5, 0.0), nd},
        {"null / zero", rt::div(nd, 0), nd},
        {"string + null", rt::add("a", ns), ns},
        {"concat", rt::concat("配方", "1"), Value("配方1")},
        {"concat number", rt::concat("n=", 12.5), Value("n=12.5")},
        {"concat null", rt::concat("a", nd), ns},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;

    EXPECT_THROW(rt::add(rt::Date{2003, 1, 1}, 1), rt::RuntimeError);
    EXPECT_THROW(rt::sub("a", "b"), rt::RuntimeError);
    EXPECT_THROW(rt::mul(true, 2), rt::RuntimeError);
}

TEST(Value, Compare) {
    struct Case {
        Value a, b;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {1, 2, -1},
        {2, 2.0, 0},
        {2.5, 2, 1},
        {"a", "b", -1},
        {"b", "a", 1},
        {rt::Date{2003, 5, 17}, rt::Date{2003, 5, 18}, -1},
        {rt::Date{2003, 5, 17}, rt::DateTime{{2003, 5, 17}, 0, 0, 1, 0}, -1},
        {false, true, -1},
        {Value::null(Kind::Long), 1, std::nullopt},
        {"a", Value::null(Kind::String), std::nullopt},
        {Value(), Value(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::compare(c.a, c.b), c.expected)
            << rt::String(c.a) << " vs " << rt::String(c.b);
    }
    EXPECT_THROW(rt::compare("1", 1), rt::RuntimeError);
    EXPECT_THROW(rt::compare(Value::null(Kind::String), 1), rt::RuntimeError);
}

TEST(Conversions, StringOfValues) {
    struct Case {
        Value v;
        const char* expected;
    };
    const Case cases[] = {
        {12.5, "12.5"},
        {100.0, "100"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {-1234.5678, "-1234.5678"},
        {0.000002, "0.000002"},
        {1e20, "1e+20"},
        {1.5e-16, "1.5e-16"},
        {int64_t{-42}, "-42"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
        {true, "true"},
        {"文本", "文本"},
        {rt::Date{2003, 5, 7}, "2003-05-07"},
        {rt::DateTime{{2003, 5, 7}, 8, 9, 10, 0}, "2003-05-07 08:09:10"},
        {rt::DateTime{{2003, 5, 7}, 8, 9, 10, 500}, "2003-05-07 08:09:10.000500"},
        {rt::Time{23, 0, 5, 0}, "23:00:05"},
        {Value::null(Kind::Decimal), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::String(c.v), c.expected);
}

TEST(Conversions, TextToNumber) {
    struct Case {
        const char* text;
        bool number;
        double d;
        int64_t l;
    };
    const Case cases[] = {
        {"12", true, 12, 12},
        {"  12.5  ", true, 12.5, 12},
        {"\t-3.7", true, -3.7, -3},
        {"+4", true, 4, 4},
        {".5", true, 0.5, 0},
        {"5.", true, 5, 5},
        {"1e3", true, 1000, 1000},
        {"2.5E-1", true, 0.25, 0},
        {"9007199254740993", true, 9007199254740992.0, 9007199254740993},
        {"", false, 0, 0},
        {"   ", false, 0, 0},
        {"abc", false, 0, 0},
        {"12abc", false, 0, 0},
        {"1 2", false, 0, 0},
        {".", false, 0, 0},
        {"-", false, 0, 0},
        {"1e", false, 0, 0},
        {"inf", false, 0, 0},
        {"nan", false, 0, 0},
        {"0x10", false, 0, 0},
        {"1,000", false, 0, 0},
        {"1e400", false, 0, 0},
        {"99999999999999999999", true, 1e20, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::is_number(c.text), c.number) << c.text;
        EXPECT_EQ(rt::Double(c.text), c.d) << c.text;
        EXPECT_EQ(rt::Long(c.text), c.l) << c.text;
    }
    EXPECT_EQ(rt::Integer("2147483647"), 2147483647);
    EXPECT_EQ(rt::Integer("2147483648"), 0);
    EXPECT_EQ(rt::Integer(" -17.9 "), -17);
    EXPECT_EQ(rt::Long("-9223372036854775808"), std::numeric_limits<int64_t>::min());
}

TEST(Conversions, IsoDates) {
    EXPECT_EQ(rt::parse_date("2003-05-17"), (rt::Date{2003, 5, 17}));
    EXPECT_EQ(rt::parse_date("2004-02-29"), (rt::Date{2004, 2, 29}));
    EXPECT_EQ(rt::parse_datetime("2003-05-17 08:09:10.5"),
              (rt::DateTime{{2003, 5, 17}, 8, 9, 10, 500000}));
    EXPECT_EQ(rt::parse_datetime("2003-05-17T08:09"), (rt::DateTime{{2003, 5, 17}, 8, 9, 0, 0}));
    EXPECT_EQ(rt::parse_datetime("2003-05-17"), (rt::DateTime{{2003, 5, 17}}));
    for (const char* bad : {"2003-02-29", "2003-13-01", "2003-5", "03-05-17", "2003-05-17 24:00",
                            "2003-05-17 08:60", "2003-05-17x", "", "abc"}) {
        EXPECT_FALSE(rt::parse_datetime(bad)) << bad;
    }
    EXPECT_FALSE(rt::parse_date("2003-05-17 08:09"));
}

}  // namespace
