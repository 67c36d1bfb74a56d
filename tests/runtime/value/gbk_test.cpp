#include "platform/runtime/gbk.h"

#include <gtest/gtest.h>

namespace {

TEST(Gbk, ConvertsBothWays) {
    EXPECT_EQ(rt::to_gbk("中文"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(rt::to_gbk("A中"), "A\xD6\xD0");
    EXPECT_EQ(rt::from_gbk("\xD6\xD0\xCE\xC4"), "中文");
    EXPECT_EQ(rt::from_gbk(rt::to_gbk("原料价格 (吨)")), "原料价格 (吨)");
    EXPECT_EQ(rt::to_gbk(std::string_view("a\0b", 3)), std::string_view("a\0b", 3));
}

TEST(Gbk, UnencodableAndMalformedInput) {
    // An emoji and a Korean syllable have no GBK code; a stray continuation byte is malformed.
    EXPECT_EQ(rt::to_gbk("a😀b"), "a?b");
    EXPECT_EQ(rt::to_gbk("한"), "?");
    EXPECT_EQ(rt::to_gbk("a\x80z"), "a?z");
    EXPECT_EQ(rt::to_gbk("\xE4\xB8"), "??");  // cut-off sequence
    // A lead byte without its trail byte, and an invalid pair, read as U+FFFD.
    EXPECT_EQ(rt::from_gbk("A\xD6"), "A\xEF\xBF\xBD");
    EXPECT_EQ(rt::from_gbk("\xFF"
                           "B"),
              "\xEF\xBF\xBD"
              "B");
}

TEST(Gbk, LengthMatchesTheEncoding) {
    for (const char* s : {"", "abc", "中文", "配方成本：12.5元", "a😀b", "€·", "\xC0\x80x"}) {
        EXPECT_EQ(rt::gbk_length(s), rt::to_gbk(s).size()) << s;
        EXPECT_EQ(rt::Len(s), static_cast<int64_t>(rt::gbk_length(s)));
    }
    EXPECT_EQ(rt::Len("原料a"), 5);
}

TEST(Gbk, CutsAtCharacterBoundaries) {
    struct Case {
        const char* what;
        std::string result;
        const char* expected;
    };
    const std::string s = "ab中文cd";  // GBK bytes: a b [中 3-4] [文 5-6] c d
    const Case cases[] = {
        {"left inside a character", rt::Left(s, 3), "ab"},
        {"left at a boundary", rt::Left(s, 4), "ab中"},
        {"left beyond the end", rt::Left(s, 100), "ab中文cd"},
        {"left zero", rt::Left(s, 0), ""},
        {"left negative", rt::Left(s, -1), ""},
        {"gbk_left inside", rt::gbk_left("中文", 3), "中"},
        {"gbk_left one byte", rt::gbk_left("中文", 1), ""},
        {"right inside a character", rt::Right(s, 5), "文cd"},
        {"right at a boundary", rt::Right(s, 6), "中文cd"},
        {"right beyond the end", rt::Right(s, 99), "ab中文cd"},
        {"mid from a trail byte", rt::Mid(s, 4, 3), "文"},
        {"mid whole characters", rt::Mid(s, 3, 4), "中文"},
        {"mid to the end", rt::Mid(s, 5), "文cd"},
        {"mid past the end", rt::Mid(s, 9), ""},
        {"mid start zero", rt::Mid(s, 0, 2), ""},
        {"mid zero length", rt::Mid(s, 1, 0), ""},
        {"unencodable counts one", rt::Left("a😀b", 2), "a😀"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

}  // namespace
