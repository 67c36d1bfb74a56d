#include "platform/runtime/text.h"

namespace rt {

Utf8Char decode_utf8(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return {c, 1};
    const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (len == 0 || c > 0xF4 || i + len > s.size()) return {-1, 1};
    long cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return {-1, 1};
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    static constexpr long min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {-1, 1};
    return {cp, len};
}

void append_markup_escaped(std::string& out, std::string_view text, Markup markup) {
    const bool xml = markup == Markup::Xml;
    out.reserve(out.size() + text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += xml ? "&apos;" : "&#39;";
                break;
            case '\r':
                out += xml ? "&#13;" : "\r";
                break;
            case '\n':
                out += xml ? "&#10;" : "\n";
                break;
            case '\t':
                out += xml ? "&#9;" : "\t";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace rt
