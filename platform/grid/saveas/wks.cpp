// The Lotus 1-2-3 release 1A worksheet writer (.wks): a stream of records, each a 16-bit type,
// a 16-bit body length and the body, little-endian.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/grid/saveas/save_as.h"
#include "platform/grid/saveas/saveas_internal.h"
#include "platform/runtime/gbk.h"

namespace dw::saveas {
namespace {

constexpr uint16_t kBof = 0x0000, kEof = 0x0001, kRange = 0x0006, kInteger = 0x000D,
                   kNumber = 0x000E, kLabel = 0x000F;
constexpr uint16_t kVersion123 = 0x0404;
// Cell format bytes: protected, special format "default" / "day-month-year".
constexpr uint8_t kFormatDefault = 0xFF, kFormatDate = 0xF2;

constexpr size_t kMaxRows = 8192, kMaxColumns = 256, kMaxLabel = 240;

void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void record(std::string& out, uint16_t type, const std::string& body) {
    put16(out, type);
    put16(out, static_cast<uint16_t>(body.size()));
    out += body;
}

std::string cell_head(uint8_t format, size_t col, size_t row) {
    std::string b;
    b += static_cast<char>(format);
    put16(b, static_cast<uint16_t>(col));
    put16(b, static_cast<uint16_t>(row));
    return b;
}

// A label: "'" (left-aligned) and the GBK text, NUL-terminated. Empty when it is too long.
bool label(std::string& out, size_t col, size_t row, std::string_view utf8) {
    std::string text = "'" + rt::to_gbk(utf8);
    if (text.size() > kMaxLabel) return false;
    // A NUL would end the label early.
    for (char& c : text)
        if (c == '\0') c = ' ';
    record(out, kLabel, cell_head(kFormatDefault, col, row) + text + '\0');
    return true;
}

void number(std::string& out, size_t col, size_t row, double v, uint8_t format) {
    std::string b = cell_head(format, col, row);
    uint64_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) b += static_cast<char>((bits >> (8 * i)) & 0xFF);
    record(out, kNumber, b);
}

void integer(std::string& out, size_t col, size_t row, int16_t v) {
    std::string b = cell_head(kFormatDefault, col, row);
    put16(b, static_cast<uint16_t>(v));
    record(out, kInteger, b);
}

// The worksheet's date serial number: 1 is 1900-01-01, and 60 the 29 February 1900 that the
// format counts although it never was; nullopt before 1900.
std::optional<double> date_serial(const rt::Date& d) {
    if (d.year < 1900) return std::nullopt;
    int64_t days = detail::days_from_civil(d);
    int64_t march_1900 = detail::days_from_civil({1900, 3, 1});
    int64_t base = days >= march_1900 ? detail::days_from_civil({1899, 12, 30})
                                      : detail::days_from_civil({1899, 12, 31});
    return static_cast<double>(days - base);
}

}  // namespace

Encoded encode_wks(const Table& table, bool headings) {
    detail::check_shape(table);
    const size_t ncols = table.columns.size();
    const size_t nrows = table.rows.size() + (headings ? 1 : 0);
    if (ncols > kMaxColumns)
        return {{}, "共 " + std::to_string(ncols) + " 列，LOTUS 工作表最多 256 列"};
    if (nrows > kMaxRows)
        return {{}, "共 " + std::to_string(nrows) + " 行，LOTUS 工作表最多 8192 行"};

    std::string out;
    std::string bof;
    put16(bof, kVersion123);
    record(out, kBof, bof);
    std::string range;
    put16(range, 0);
    put16(range, 0);
    put16(range, static_cast<uint16_t>(ncols == 0 ? 0 : ncols - 1));
    put16(range, static_cast<uint16_t>(nrows == 0 ? 0 : nrows - 1));
    record(out, kRange, range);

    const std::string too_long = "文字超过了 239 字节，LOTUS 单元格最多存 239 字节的文字";
    size_t sheet_row = 0;
    if (headings) {
        for (size_t c = 0; c < ncols; ++c) {
            if (!label(out, c, sheet_row, table.columns[c].heading))
                return {{}, detail::where(table.columns[c], 0) + too_long};
        }
        ++sheet_row;
    }
    for (size_t r = 0; r < table.rows.size(); ++r, ++sheet_row) {
        for (size_t c = 0; c < ncols; ++c) {
            const Column& col = table.columns[c];
            const rt::Value& v = table.rows[r][c];
            if (v.is_null()) continue;
            auto fail = [&](const std::string& why) -> Encoded {
                return {{}, detail::where(col, r + 1) + why};
            };
            switch (col.kind) {
                case ColumnKind::Text:
                    if (!label(out, c, sheet_row, detail::cell_text(col, v))) return fail(too_long);
                    break;
                case ColumnKind::Long:
                case ColumnKind::Decimal: {
                    auto n = detail::number_of(v);
                    if (!n) return fail("“" + detail::cell_text(col, v) + "”不是数");
                    if (!std::isfinite(*n)) return fail("这个数不是有限的数");
                    bool whole = v.kind() == rt::Kind::Long || v.kind() == rt::Kind::Boolean;
                    if (whole && *n >= std::numeric_limits<int16_t>::min() &&
                        *n <= std::numeric_limits<int16_t>::max())
                        integer(out, c, sheet_row, static_cast<int16_t>(v.as_long()));
                    else
                        number(out, c, sheet_row, *n, kFormatDefault);
                    break;
                }
                case ColumnKind::Date: {
                    auto d = detail::date_of(v);
                    if (!d || !rt::is_valid(*d))
                        return fail("“" + detail::cell_text(col, v) + "”不是日期");
                    if (auto serial = date_serial(*d)) {
                        number(out, c, sheet_row, *serial, kFormatDate);
                    } else if (!label(out, c, sheet_row, rt::String(rt::Value(*d)))) {
                        return fail(too_long);
                    }
                    break;
                }
            }
        }
    }
    record(out, kEof, {});
    return {std::move(out), {}};
}

}  // namespace dw::saveas
