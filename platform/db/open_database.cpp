#include "platform/db/open_database.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/runtime/error.h"

namespace db {
namespace {

namespace fs = std::filesystem;

// The first 16 bytes of every SQLite database file.
constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

bool has_sqlite_header(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[sizeof kSqliteHeader] = {};
    if (!in.read(head, sizeof head)) return false;
    return std::equal(std::begin(head), std::end(head), std::begin(kSqliteHeader));
}

// A database we may change: the file and its folder (where the journal goes) are writable.
bool writable(const fs::path& file) {
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// A failed step of opening `path`: the database's text after `what`, the connection closed and,
// when the file was made just now (`made_here`), the file removed; then the error.
[[noreturn]] void fail(Transaction& sqlca, const std::string& what, const std::string& path,
                       bool made_here) {
    const std::string text = sqlca.SQLErrText;
    sqlca.disconnect();
    std::error_code ec;
    if (made_here && path != ":memory:") fs::remove(path, ec);
    throw rt::RuntimeError(what + path + "：" + text);
}

void create_schema(Transaction& sqlca, const std::string& path, bool demo_data) {
    {
        TransactionGuard work(sqlca);
        if (sqlca.execute_script(schema_sql()) == 0 &&
            (!demo_data || sqlca.execute_script(demo_sql()) == 0) && work.commit() == 0)
            return;
    }
    fail(sqlca, "无法建立数据库 ", path, true);  // the file was ours, just made
}

// The connection's own report work tables.
void add_work_tables(Transaction& sqlca, const std::string& path) {
    const EngineStatus status = sqlca.backend()->exec_script(work_tables_sql());
    if (status.ok()) return;
    sqlca.disconnect();
    throw rt::RuntimeError("无法打开数据库 " + path + "：" + status.text);
}

}  // namespace

void open_database(Transaction& sqlca, const std::string& path, bool demo_data) {
    if (path == ":memory:") {
        if (sqlca.connect(path) != 0)
            throw rt::RuntimeError("无法打开数据库 " + path + "：" + sqlca.SQLErrText);
        create_schema(sqlca, path, demo_data);
        add_work_tables(sqlca, path);
        return;
    }
    std::error_code ec;
    const fs::path file(path);
    if (!fs::exists(file, ec)) {
        // Only where no file exists is a database made.
        if (sqlca.connect(path, Transaction::Missing::Create) != 0)
            throw rt::RuntimeError("无法建立数据库 " + path + "：" + sqlca.SQLErrText);
        if (sqlca.use_wal() != 0) fail(sqlca, "无法建立数据库 ", path, true);
        create_schema(sqlca, path, demo_data);
        add_work_tables(sqlca, path);
        return;
    }
    // An existing file is used only when it is one of ours; anything else is left exactly as
    // it is (no journal switch, no schema).
    if (!fs::is_regular_file(file, ec) || !has_sqlite_header(path))
        throw rt::RuntimeError("不是本系统的数据库文件：" + path);
    if (!writable(file))
        throw rt::RuntimeError("数据库只读，不能使用：" + path +
                               "（请检查文件及其所在文件夹的写权限）");
    if (sqlca.connect(path, Transaction::Missing::Fail) != 0)
        throw rt::RuntimeError("无法打开数据库 " + path + "：" + sqlca.SQLErrText);
    // The sheet schemes' table stands for the whole schema.
    if (!sqlca.has_table("vuto_m_table")) {
        sqlca.disconnect();
        throw rt::RuntimeError("不是本系统的数据库文件：" + path);
    }
    if (sqlca.use_wal() != 0) fail(sqlca, "无法打开数据库 ", path, false);
    add_work_tables(sqlca, path);
}

std::string default_database_path() {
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
