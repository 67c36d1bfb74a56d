#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// GBK, the code page the runtime counts text lengths in and the DBF/WKS files are written in.
// Inside the application text is UTF-8; these functions convert and measure.
// A character that GBK cannot hold (and each byte of malformed UTF-8) becomes '?' (one byte),
// as the ANSI conversion of the desktop does; gbk_length counts it as 1, so
// gbk_length(s) == to_gbk(s).size() always. A malformed GBK byte sequence reads as U+FFFD.
// Thread contract: all functions may be called from any thread.
std::string to_gbk(std::string_view utf8);
std::string from_gbk(std::string_view gbk);
size_t gbk_length(std::string_view utf8);
// The longest prefix of utf8 that takes at most `bytes` GBK bytes; never cuts a character.
std::string gbk_left(std::string_view utf8, size_t bytes);

// The runtime's string functions, counting in GBK bytes and taking whole characters only:
// a character is part of the result when all of its bytes lie in the byte range asked for.
// Positions count from 1. Negative or zero counts give "".
int64_t Len(std::string_view utf8);
std::string Left(std::string_view utf8, int64_t bytes);
std::string Right(std::string_view utf8, int64_t bytes);
// From byte `start` (1-based; below 1 gives "") for `length` bytes (to the end when omitted).
std::string Mid(std::string_view utf8, int64_t start, int64_t length = INT64_MAX);

}  // namespace rt
