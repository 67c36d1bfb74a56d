#pragma once

// A reader of the Lotus worksheets the writer makes, for the tests: the record stream and the
// cells it sets.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/gbk.h"

namespace dw::saveas::test {

// Plain data, as read.
struct WksRecord {
    uint16_t type = 0;
    std::string body;
};

// Plain data, as read.
struct WksCell {
    uint16_t type = 0;  // 0x0D integer, 0x0E number, 0x0F label
    uint8_t format = 0;
    double number = 0;  // integer and number cells
    std::string label;  // label cells: UTF-8, prefix included
};

// Plain data, as read.
struct WksFile {
    std::vector<WksRecord> records;
    std::map<std::pair<int, int>, WksCell> cells;  // (row, column), 0-based
};

inline WksFile read_wks(const std::string& bytes, std::string& error) {
    WksFile f;
    error.clear();
    auto u8 = [](const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); };
    auto u16 = [&](const std::string& s, size_t i) {
        return static_cast<uint16_t>(u8(s, i) | (u8(s, i + 1) << 8));
    };
    size_t pos = 0;
    while (pos + 4 <= bytes.size()) {
        WksRecord r;
        r.type = u16(bytes, pos);
        uint16_t len = u16(bytes, pos + 2);
        if (pos + 4 + len > bytes.size()) {
            error = "record cut short";
            return f;
        }
        r.body = bytes.substr(pos + 4, len);
        pos += 4 + len;
        if (r.type >= 0x0D && r.type <= 0x0F) {
            const std::string& b = r.body;
            WksCell c;
            c.type = r.type;
            c.format = u8(b, 0);
            int col = u16(b, 1), row = u16(b, 3);
            if (r.type == 0x0D) {
                c.number = static_cast<int16_t>(u16(b, 5));
            } else if (r.type == 0x0E) {
                uint64_t bits = 0;
                for (int i = 7; i >= 0; --i) bits = (bits << 8) | u8(b, 5 + static_cast<size_t>(i));
                std::memcpy(&c.number, &bits, sizeof bits);
            } else {
                if (b.back() != '\0') error = "label not NUL-terminated";
                c.label = rt::from_gbk(b.substr(5, b.size() - 6));
            }
            f.cells[{row, col}] = c;
        }
        f.records.push_back(std::move(r));
    }
    if (pos != bytes.size()) error = "trailing bytes";
    return f;
}

}  // namespace dw::saveas::test
