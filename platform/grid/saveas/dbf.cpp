// The dBASE II table writer (.dbf). The layout, all numbers little-endian:
//
//   0     version 0x02
//   1-2   number of records (16 bits)
//   3-5   date of the last update: month, day, year of the century
//   6-7   length of a record: the deletion flag and the fields
//   8-519 32 field descriptors of 16 bytes: the name (at most 10 characters, filled with NUL
//         to 11 bytes), the type (C or N), the width, the field's address in memory (0 in a
//         file), the decimals. The descriptor after the last field starts with 0x0D; unused
//         descriptors are NUL.
//   520   0x0D when all 32 descriptors are used, else NUL
//   521-  the records: a blank deletion flag, then the fields at their widths; then 0x1A.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/grid/saveas/save_as.h"
#include "platform/grid/saveas/saveas_internal.h"
#include "platform/runtime/gbk.h"
#include "platform/runtime/mask.h"

namespace dw::saveas {
namespace {

constexpr uint8_t kVersion = 0x02;
constexpr size_t kMaxFields = 32;
constexpr size_t kMaxRecords = 65535;
constexpr size_t kMaxRecordLength = 1000;  // the deletion flag included
constexpr size_t kHeaderLength = 521;
constexpr int kMaxChar = 254, kMaxNumeric = 20, kMaxDecimals = 15, kLongWidth = 11,
              kDefaultDecimalWidth = 15, kDateWidth = 10;

// One field descriptor as it is written. Plain data.
struct Field {
    std::string name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

std::string fixed(double v, int decimals) {
    double r = rt::round_half_away(v, decimals);
    if (r == 0) r = 0;  // no "-0.00"
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

// The text of one field value, before padding; the failure reason in `error`.
std::string field_text(const Column& col, const Field& f, const rt::Value& v, std::string& error) {
    if (v.is_null()) return {};
    if (col.kind == ColumnKind::Date) {
        // dBASE II has no date fields: a date is the text "yyyy-mm-dd".
        auto d = detail::date_of(v);
        if (!d || !rt::is_valid(*d) || d->year < 1 || d->year > 9999) {
            error = "“" + detail::cell_text(col, v) + "”不是日期";
            return {};
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d->year, d->month, d->day);
        return buf;
    }
    switch (f.type) {
        case 'C':
            return rt::to_gbk(detail::cell_text(col, v));
        default: {
            auto n = detail::number_of(v);
            if (!n) {
                error = "“" + detail::cell_text(col, v) + "”不是数";
                return {};
            }
            if (!std::isfinite(*n)) {
                error = "这个数不是有限的数";
                return {};
            }
            if (col.kind == ColumnKind::Long) {
                if (v.kind() == rt::Kind::Long) return std::to_string(v.as_long());
                double r = rt::round_half_away(*n, 0);
                if (std::fabs(r) >= 1e19) {
                    error = "数 " + rt::String(v) + " 超出了 " + std::to_string(kMaxNumeric) +
                            " 位的字段";
                    return {};
                }
                return fixed(r, 0);
            }
            return fixed(*n, f.decimals);
        }
    }
}

}  // namespace

std::vector<std::string> dbf_field_names(const std::vector<Column>& columns) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const auto& col : columns) {
        std::string base;
        for (unsigned char c : col.name) {
            if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
            bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            base += ok ? static_cast<char>(c) : '_';
        }
        if (base.empty() || base[0] < 'A' || base[0] > 'Z') base.insert(base.begin(), 'F');
        std::string name = base.substr(0, 10);
        for (int k = 1; taken.count(name); ++k) {
            std::string suffix = "_" + std::to_string(k);
            name = base.substr(0, 10 - suffix.size()) + suffix;
        }
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

Encoded encode_dbf(const Table& table, rt::Date today) {
    detail::check_shape(table);
    const auto& cols = table.columns;
    if (cols.empty()) return {{}, "dBASE 文件至少要有一列"};
    if (cols.size() > kMaxFields) {
        return {{},
                detail::where(cols[kMaxFields], 0) + "共 " + std::to_string(cols.size()) +
                    " 列，dBASE II 文件最多 32 列"};
    }
    if (table.rows.size() > kMaxRecords) {
        return {{}, "第 " + std::to_string(kMaxRecords + 1) + " 行：dBASE II 文件最多 65535 行"};
    }

    // Field layout, then every value's text; the widths that depend on the data grow as the
    // values are seen, and the record may not grow beyond its limit.
    std::vector<std::string> names = dbf_field_names(cols);
    std::vector<Field> fields(cols.size());
    size_t record_length = 1;
    auto record_too_long = [&](size_t c, size_t row) {
        return Encoded{{},
                       detail::where(cols[c], row) + "一行占 " + std::to_string(record_length) +
                           " 字节，超过了 dBASE II 一行的 1000 字节"};
    };
    for (size_t c = 0; c < cols.size(); ++c) {
        Field& f = fields[c];
        f.name = names[c];
        switch (cols[c].kind) {
            case ColumnKind::Text:
                f.type = 'C';
                f.width = std::min(cols[c].width, kMaxChar);
                break;
            case ColumnKind::Long:
                f.type = 'N';
                f.width = kLongWidth;
                break;
            case ColumnKind::Decimal:
                f.type = 'N';
                f.decimals = std::clamp(cols[c].decimals, 0, kMaxDecimals);
                f.width = cols[c].width > 0 ? cols[c].width : kDefaultDecimalWidth;
                f.width = std::clamp(f.width, f.decimals == 0 ? 1 : f.decimals + 2, kMaxNumeric);
                break;
            case ColumnKind::Date:
                f.type = 'C';
                f.width = kDateWidth;
                break;
        }
        record_length += static_cast<size_t>(std::max(f.width, 1));
        if (record_length > kMaxRecordLength) return record_too_long(c, 0);
    }

    std::vector<std::vector<std::string>> texts(table.rows.size());
    for (size_t r = 0; r < table.rows.size(); ++r) {
        texts[r].resize(cols.size());
        for (size_t c = 0; c < cols.size(); ++c) {
            std::string error;
            std::string text = field_text(cols[c], fields[c], table.rows[r][c], error);
            if (!error.empty()) return {{}, detail::where(cols[c], r + 1) + error};
            const int len = static_cast<int>(text.size());
            Field& f = fields[c];
            const bool sized_by_data = cols[c].kind == ColumnKind::Long ||
                                       (cols[c].kind == ColumnKind::Text && cols[c].width <= 0);
            const int limit = f.type == 'C' ? kMaxChar : kMaxNumeric;
            const int most = sized_by_data ? limit : f.width;
            if (len > most) {
                std::string why = f.type == 'C'
                                      ? "文字占 " + std::to_string(len) + " 字节，超过了字段的 " +
                                            std::to_string(most) + " 字节"
                                      : "数 " + rt::String(table.rows[r][c]) + " 超出了字段的 " +
                                            std::to_string(most) + " 位";
                return {{}, detail::where(cols[c], r + 1) + why};
            }
            if (len > std::max(f.width, 1)) {
                record_length += static_cast<size_t>(len - std::max(f.width, 1));
                if (record_length > kMaxRecordLength) return record_too_long(c, r + 1);
            }
            f.width = std::max(f.width, len);
            texts[r][c] = std::move(text);
        }
    }
    for (auto& f : fields)
        if (f.width < 1) f.width = 1;

    std::string out;
    out.reserve(kHeaderLength + record_length * table.rows.size() + 1);
    out += static_cast<char>(kVersion);
    put16(out, static_cast<uint32_t>(table.rows.size()));
    out += static_cast<char>(today.month);
    out += static_cast<char>(today.day);
    out += static_cast<char>(((today.year % 100) + 100) % 100);
    put16(out, static_cast<uint32_t>(record_length));
    for (const auto& f : fields) {
        std::string name = f.name;
        name.resize(11, '\0');
        out += name;
        out += f.type;
        out += static_cast<char>(f.width);
        out.append(2, '\0');  // the field's address, set in memory
        out += static_cast<char>(f.decimals);
    }
    if (fields.size() < kMaxFields) out += '\x0D';
    out.resize(kHeaderLength - 1, '\0');
    out += fields.size() == kMaxFields ? '\x0D' : '\0';
    for (const auto& row : texts) {
        out += ' ';
        for (size_t c = 0; c < fields.size(); ++c) {
            const std::string& t = row[c];
            const size_t pad = static_cast<size_t>(fields[c].width) - t.size();
            if (fields[c].type == 'N') out.append(pad, ' ');
            out += t;
            if (fields[c].type == 'C') out.append(pad, ' ');
        }
    }
    out += '\x1A';
    return {std::move(out), {}};
}

}  // namespace dw::saveas
