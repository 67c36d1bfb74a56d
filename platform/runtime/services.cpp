#include "platform/runtime/services.h"

#include <vector>

namespace rt {

namespace {

// The extension a filter pattern names: "CSV" of "*.CSV" (blanks around it and further
// patterns after a ';' aside); empty for "*.*", "*" and anything else.
std::string_view pattern_extension(std::string_view pattern) {
    pattern = pattern.substr(0, pattern.find(';'));
    while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
    if (pattern.substr(0, 2) != "*.") return {};
    const std::string_view extension = pattern.substr(2);
    if (extension.empty() || extension.find_first_of("*?.") != std::string_view::npos) return {};
    return extension;
}

}  // namespace

std::string with_chosen_extension(std::string_view name, std::string_view filter, int type,
                                  std::string_view default_extension) {
    std::string out(name);
    const size_t slash = name.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (file.empty()) return out;
    const size_t dot = file.rfind('.');
    if (dot != std::string_view::npos && dot + 1 < file.size()) return out;  // it has one

    // The pattern of entry `type`: the second of its pair of comma-separated parts.
    std::string_view extension;
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t comma = filter.find(',', start);
        parts.push_back(
            filter.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    const size_t pattern = 2 * static_cast<size_t>(type > 0 ? type : 0) - 1;
    if (type > 0 && pattern < parts.size()) extension = pattern_extension(parts[pattern]);
    if (extension.empty()) extension = default_extension;
    if (extension.empty()) return out;
    if (out.back() != '.') out += '.';
    out += extension;
    return out;
}

int button_count(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK:
            return 1;
        case Buttons::OKCancel:
        case Buttons::YesNo:
        case Buttons::RetryCancel:
            return 2;
        case Buttons::YesNoCancel:
        case Buttons::AbortRetryIgnore:
            return 3;
    }
    return 1;
}

}  // namespace rt
