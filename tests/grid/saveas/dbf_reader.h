#pragma once

// A reader of the dBASE files the writer makes, strict about the layout, for the tests.

#include <cstdint>
#include <string>
#include <vector>

namespace dw::saveas::test {

// Plain data, as read.
struct DbfField {
    std::string name;
    char type = 0;
    int length = 0;
    int decimals = 0;
};

// Plain data, as read.
struct DbfFile {
    uint8_t version = 0;
    int year = 0, month = 0, day = 0;  // of the header's last-update date
    uint32_t record_count = 0;
    uint16_t header_length = 0, record_length = 0;
    uint8_t language = 0;
    std::vector<DbfField> fields;
    // Each record's deletion flag and field bytes as stored (GBK, padded).
    std::vector<char> deleted;
    std::vector<std::vector<std::string>> records;
};

// Parses `bytes`; an empty `error` when the layout holds (lengths agree, descriptors
// terminated by 0x0D, records followed by exactly one 0x1A).
inline DbfFile read_dbf(const std::string& bytes, std::string& error) {
    DbfFile f;
    error.clear();
    auto u8 = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    auto u16 = [&](size_t i) { return static_cast<uint16_t>(u8(i) | (u8(i + 1) << 8)); };
    if (bytes.size() < 33) {
        error = "too short";
        return f;
    }
    f.version = u8(0);
    f.year = 1900 + u8(1);
    f.month = u8(2);
    f.day = u8(3);
    f.record_count = u16(4) | (static_cast<uint32_t>(u16(6)) << 16);
    f.header_length = u16(8);
    f.record_length = u16(10);
    f.language = u8(29);
    size_t pos = 32;
    while (pos < bytes.size() && bytes[pos] != '\x0D') {
        if (pos + 32 > bytes.size()) {
            error = "descriptor cut short";
            return f;
        }
        DbfField d;
        std::string raw = bytes.substr(pos, 11);
        d.name = raw.substr(0, raw.find('\0'));
        d.type = bytes[pos + 11];
        d.length = u8(pos + 16);
        d.decimals = u8(pos + 17);
        f.fields.push_back(d);
        pos += 32;
    }
    if (pos + 1 != f.header_length) {
        error = "header length " + std::to_string(f.header_length) + " but terminator at " +
                std::to_string(pos);
        return f;
    }
    size_t sum = 1;
    for (const auto& d : f.fields) sum += static_cast<size_t>(d.length);
    if (sum != f.record_length) {
        error = "record length disagrees with the fields";
        return f;
    }
    if (bytes.size() != f.header_length + size_t{f.record_length} * f.record_count + 1 ||
        bytes.back() != '\x1A') {
        error = "file size or end-of-file mark wrong";
        return f;
    }
    pos = f.header_length;
    for (uint32_t r = 0; r < f.record_count; ++r) {
        f.deleted.push_back(bytes[pos++]);
        std::vector<std::string> rec;
        for (const auto& d : f.fields) {
            rec.push_back(bytes.substr(pos, static_cast<size_t>(d.length)));
            pos += static_cast<size_t>(d.length);
        }
        f.records.push_back(std::move(rec));
    }
    return f;
}

}  // namespace dw::saveas::test
