#include "platform/runtime/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, DecodesOneCharacterOrOneMalformedByte) {
    struct Case {
        const char* what;
        std::string text;
        long cp;
        std::size_t len;
    };
    const Case cases[] = {
        {"ASCII", "a", 'a', 1},
        {"two bytes", "\xC2\xA9", 0xA9, 2},
        {"Chinese", "玉", 0x7389, 3},
        {"four bytes", "😀", 0x1F600, 4},
        {"stray continuation byte", "\x80", -1, 1},
        {"overlong form", "\xC0\x80", -1, 1},
        {"surrogate", "\xED\xA0\x80", -1, 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", -1, 1},
        {"cut off by the end", "\xE7\x8E", -1, 1},
        {"broken by an ASCII byte", "\xE7z\x89", -1, 1},
    };
    for (const Case& c : cases) {
        const rt::Utf8Char ch = rt::decode_utf8(c.text, 0);
        EXPECT_EQ(ch.cp, c.cp) << c.what;
        EXPECT_EQ(ch.len, c.len) << c.what;
    }
    // Decoding starts where it is told to.
    EXPECT_EQ(rt::decode_utf8("a玉", 1).cp, 0x7389);
}

TEST(Markup, EscapesWhatMarkupGivesAMeaningTo) {
    using rt::Markup;
    struct Case {
        std::string text;
        Markup markup;
        const char* expected;
    };
    const Case cases[] = {
        {"豆粕 <43%> & \"A\" 'B'", Markup::Html,
         "豆粕 &lt;43%&gt; &amp; &quot;A&quot; &#39;B&#39;"},
        {"豆粕 <43%> & \"A\" 'B'", Markup::Xml,
         "豆粕 &lt;43%&gt; &amp; &quot;A&quot; &apos;B&apos;"},
        {"a\tb\r\nc", Markup::Html, "a\tb\r\nc"},
        {"a\tb\r\nc", Markup::Xml, "a&#9;b&#13;&#10;c"},
        {"&amp;", Markup::Xml, "&amp;amp;"},
        {"", Markup::Xml, ""},
    };
    for (const Case& c : cases) {
        std::string out = "<td>";
        rt::append_markup_escaped(out, c.text, c.markup);
        EXPECT_EQ(out, std::string("<td>") + c.expected) << c.text;
    }
}

}  // namespace
