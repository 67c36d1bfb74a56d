#include "platform/db/open_database.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/runtime/error.h"

namespace db {

void open_database(Transaction& sqlca, const std::string& path, bool demo_data) {
    if (sqlca.connect(path) != 0)
        throw rt::RuntimeError("无法打开数据库 " + path + "：" + sqlca.SQLErrText);
    // A database is new when it holds none of our tables; the sheet schemes' table stands for
    // the whole schema, which is created in one transaction.
    if (sqlca.has_table("vuto_m_table")) return;
    auto fail = [&](const char* what) {
        std::string text = sqlca.SQLErrText;
        sqlca.disconnect();
        throw rt::RuntimeError(std::string(what) + "：" + text);
    };
    {
        TransactionGuard work(sqlca);
        if (sqlca.execute_script(schema_sql()) == 0 &&
            (!demo_data || sqlca.execute_script(demo_sql()) == 0) && work.commit() == 0)
            return;
    }
    fail("无法建立数据库");
}

std::string default_database_path() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::current_path();
    }
    fs::path dir = base / "feedmill";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return (dir / "feedmill.db").string();
}

}  // namespace db
