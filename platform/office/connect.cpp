#include "platform/office/connect.h"

#include <cstdlib>
#include <string>

namespace office {

namespace {

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// True when FM_OFFICE_UNAVAILABLE switches the server off.
bool switched_off_by_environment(Server server) {
    const char* env = std::getenv("FM_OFFICE_UNAVAILABLE");
    if (env == nullptr) return false;
    std::string_view v = trim(env);
    if (v.empty() || v == "0") return false;
    if (v == "1" || iequals(v, "all")) return true;
    const std::string_view wanted = server == Server::Word ? "word" : "excel";
    while (!v.empty()) {
        const auto comma = v.find(',');
        const std::string_view item = trim(v.substr(0, comma));
        if (iequals(item, wanted)) return true;
        if (comma == std::string_view::npos) break;
        v.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

Settings& settings() {
    static Settings s;
    return s;
}

std::optional<Server> server_of(std::string_view progid) {
    progid = trim(progid);
    if (iequals(progid, "Word.Application")) return Server::Word;
    if (iequals(progid, "Excel.Application")) return Server::Excel;
    return std::nullopt;
}

int connect_to_new_object(std::string_view progid) {
    const std::optional<Server> server = server_of(progid);
    if (!server) return connect_unknown_class;
    const bool on =
        *server == Server::Word ? settings().word_available : settings().excel_available;
    if (!on || switched_off_by_environment(*server)) return connect_cannot_create;
    return connect_ok;
}

}  // namespace office
