#pragma once

// Character-level helpers for UTF-8 text that several writers share: reading one character, and
// escaping text for markup (the HTML save-as and the office documents' XML).
// Thread contract: pure functions; any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// One character of UTF-8 text: its code point and its length in bytes.
struct Utf8Char {
    long cp;
    std::size_t len;
};

// The character that starts at s[i] (i < s.size()). A byte that does not start a well-formed
// sequence (a stray continuation byte, an overlong form, a surrogate, a value beyond U+10FFFF or
// a sequence cut off by the end) reads as code point -1 of length 1.
Utf8Char decode_utf8(std::string_view s, std::size_t i);

// The markup a text is escaped for.
//   Html: &#39; for an apostrophe (HTML 4 has no &apos;); white space kept as it is.
//   Xml:  &apos;, and carriage return, line feed and tab as character references, which an XML
//         parser would otherwise normalise (a carriage return in content, a line feed or tab in
//         an attribute value), so the text reads back exactly.
enum class Markup { Html, Xml };

// Appends `text` with &, <, >, " and ' written as references, so that it can stand in element
// content and in a quoted attribute value.
void append_markup_escaped(std::string& out, std::string_view text, Markup markup);

}  // namespace rt
