#include "platform/runtime/gbk.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace rt {

namespace {

// One iconv conversion descriptor, closed on destruction.
// Thread contract: an iconv_t keeps shift state, so each thread uses its own (see converter()).
class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw RuntimeError(std::string("no character conversion from ") + from + " to " + to);
        }
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts as much as it can; returns (size_t)-1 with errno set like iconv(3).
    size_t convert(const char*& in, size_t& in_left, char*& out, size_t& out_left) {
        return iconv(cd_, const_cast<char**>(&in), &in_left, &out, &out_left);
    }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  private:
    iconv_t cd_;
};

constexpr char kCharset[] = "GBK";

// The GBK code of every BMP code point, asked of iconv once: 0 when GBK cannot hold it, a value
// below 0x100 for a one-byte code, else lead byte * 256 + trail byte.
const std::array<uint16_t, 0x10000>& gbk_table() {
    static const std::unique_ptr<std::array<uint16_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<uint16_t, 0x10000>>();
        t->fill(0);
        for (unsigned cp = 0; cp < 0x80; ++cp) (*t)[cp] = static_cast<uint16_t>(cp);
        Iconv cd(kCharset, "UTF-8");
        for (unsigned cp = 0x80; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            char in[3];
            size_t n = 0;
            if (cp < 0x800) {
                in[n++] = static_cast<char>(0xC0 | (cp >> 6));
            } else {
                in[n++] = static_cast<char>(0xE0 | (cp >> 12));
                in[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            }
            in[n++] = static_cast<char>(0x80 | (cp & 0x3F));
            char out[8];
            const char* ip = in;
            size_t il = n;
            char* op = out;
            size_t ol = sizeof out;
            if (cd.convert(ip, il, op, ol) == static_cast<size_t>(-1)) {
                cd.reset();
                continue;
            }
            size_t len = sizeof out - ol;
            auto u = [&](size_t k) { return static_cast<unsigned char>(out[k]); };
            if (len == 1) (*t)[cp] = u(0);
            if (len == 2) (*t)[cp] = static_cast<uint16_t>(u(0) << 8 | u(1));
        }
        return t;
    }();
    return *table;
}

// GBK bytes of one decoded character; a character GBK cannot hold counts as its '?'.
size_t width(const Utf8Char& ch) {
    if (ch.cp >= 0 && ch.cp < 0x80) return 1;
    if (ch.cp < 0 || ch.cp > 0xFFFF) return 1;
    uint16_t code = gbk_table()[static_cast<size_t>(ch.cp)];
    return code >= 0x100 ? 2 : 1;
}

// The characters of utf8 whose GBK bytes lie within [first, last) (0-based byte offsets).
std::string byte_range(std::string_view utf8, int64_t first, int64_t last) {
    int64_t pos = 0;
    size_t from = std::string_view::npos, to = 0;
    for (size_t i = 0; i < utf8.size() && pos < last;) {
        Utf8Char ch = decode_utf8(utf8, i);
        int64_t w = static_cast<int64_t>(width(ch));
        if (pos >= first && pos + w <= last) {
            if (from == std::string_view::npos) from = i;
            to = i + ch.len;
        }
        pos += w;
        i += ch.len;
    }
    if (from == std::string_view::npos) return {};
    return std::string(utf8.substr(from, to - from));
}

}  // namespace

std::string to_gbk(std::string_view utf8) {
    const auto& table = gbk_table();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        Utf8Char ch = decode_utf8(utf8, i);
        i += ch.len;
        uint16_t code = ch.cp >= 0 && ch.cp <= 0xFFFF ? table[static_cast<size_t>(ch.cp)] : 0;
        if (ch.cp == 0) {
            out.push_back('\0');
        } else if (code == 0) {
            out.push_back('?');
        } else if (code < 0x100) {
            out.push_back(static_cast<char>(code));
        } else {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

std::string from_gbk(std::string_view gbk) {
    thread_local Iconv cd("UTF-8", kCharset);
    cd.reset();
    std::string out(gbk.size() * 3 / 2 + 16, '\0');
    const char* in = gbk.data();
    size_t in_left = gbk.size();
    char* op = out.data();
    size_t out_left = out.size();
    while (in_left > 0) {
        if (cd.convert(in, in_left, op, out_left) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG || out_left < 3) {
            size_t used = out.size() - out_left;
            out.resize(out.size() * 2 + 16);
            op = out.data() + used;
            out_left = out.size() - used;
            continue;
        }
        // EILSEQ or a sequence cut off at the end: one replacement character per bad byte.
        static constexpr char kReplacement[] = "\xEF\xBF\xBD";
        std::copy(kReplacement, kReplacement + 3, op);
        op += 3;
        out_left -= 3;
        ++in;
        --in_left;
        cd.reset();
    }
    out.resize(out.size() - out_left);
    return out;
}

size_t gbk_length(std::string_view utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();) {
        Utf8Char ch = decode_utf8(utf8, i);
        n += width(ch);
        i += ch.len;
    }
    return n;
}

std::string gbk_left(std::string_view utf8, size_t bytes) {
    return byte_range(utf8, 0, static_cast<int64_t>(std::min<size_t>(bytes, INT64_MAX)));
}

int64_t Len(std::string_view utf8) {
    return static_cast<int64_t>(gbk_length(utf8));
}

std::string Left(std::string_view utf8, int64_t bytes) {
    if (bytes <= 0) return {};
    return byte_range(utf8, 0, bytes);
}

std::string Right(std::string_view utf8, int64_t bytes) {
    if (bytes <= 0) return {};
    int64_t total = Len(utf8);
    return byte_range(utf8, bytes >= total ? 0 : total - bytes, total);
}

std::string Mid(std::string_view utf8, int64_t start, int64_t length) {
    if (start < 1 || length <= 0) return {};
    int64_t first = start - 1;
    int64_t last = length > INT64_MAX - first ? INT64_MAX : first + length;
    return byte_range(utf8, first, last);
}

}  // namespace rt
