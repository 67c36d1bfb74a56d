#include "platform/db/open_database.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/db/sqlite_backend.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"

namespace db {
namespace {

namespace fs = std::filesystem;

// The sheet schemes' table stands for the whole schema.
constexpr std::string_view kOurTable = "vuto_m_table";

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

[[noreturn]] void not_ours(const std::string& path) {
    throw rt::RuntimeError("不是本系统的数据库文件：" + path);
}

[[noreturn]] void damaged(const std::string& path) {
    throw rt::RuntimeError("数据库文件已损坏：" + path);
}

// A failed step of opening `path`: the connection closed, then the error with the engine's
// `text` after `what`.
[[noreturn]] void fail(Transaction& sqlca, const std::string& what, const std::string& path,
                       const std::string& text) {
    sqlca.disconnect();
    throw rt::RuntimeError(what + path + "：" + (text.empty() ? std::string("未知错误") : text));
}

// The schema and, if asked, the demo plant, in one transaction of `sqlca`.
void create_schema(Transaction& sqlca, const std::string& path, bool demo_data) {
    std::string text;
    {
        TransactionGuard work(sqlca);
        if (sqlca.execute_script(schema_sql()) == 0 &&
            (!demo_data || sqlca.execute_script(demo_sql()) == 0) && work.commit() == 0)
            return;
        text = sqlca.SQLErrText;  // before the guard's rollback clears it
    }
    fail(sqlca, "无法建立数据库 ", path, text);
}

// The connection's own report work tables.
void add_work_tables(Transaction& sqlca, const std::string& path) {
    const EngineStatus status = sqlca.backend()->exec_script(work_tables_sql());
    if (!status.ok()) fail(sqlca, "无法打开数据库 ", path, status.text);
}

// Makes the database `path` unless a file is there by the time it is ready: the schema (and
// the demo plant) go into a file of our own beside it, which is moved to the name only where
// no file is, so no other start ever sees a half-made database, and none is removed or
// replaced. A file another start put there meanwhile is left to be opened as it is.
void make_database(const std::string& path, bool demo_data) {
    rt::PendingFile file;
    std::string error;
    if (!file.create(path, error, 0644))
        throw rt::RuntimeError("无法建立数据库 " + path + "：" + error);
    {
        Transaction build;
        if (build.connect(file.path(), Transaction::Missing::Fail) != 0)
            fail(build, "无法建立数据库 ", path, build.SQLErrText);
        // Nobody else sees the file before it is whole: no journal on the disk, no waiting for
        // it; the file is flushed once at the end.
        EngineStatus status =
            build.backend()->exec_script("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF");
        if (!status.ok()) fail(build, "无法建立数据库 ", path, status.text);
        create_schema(build, path, demo_data);
        // It appears in the write-ahead journal already, so the starts opening it need not
        // wait for one another to switch it (still unsynchronised: the flush below does that).
        status = build.backend()->exec_script("PRAGMA journal_mode=WAL");
        if (!status.ok()) fail(build, "无法建立数据库 ", path, status.text);
    }
    if (!file.flush(error)) throw rt::RuntimeError("无法建立数据库 " + path + "：" + error);
    if (file.place_new(error) == rt::PendingFile::Placed::Failed)
        throw rt::RuntimeError("无法建立数据库 " + path + "：" + error);
}

// Opens an existing file, only when it is one of ours. Until then nothing is opened that could
// change it: another program's file keeps its bytes and its journals.
void open_existing(Transaction& sqlca, const std::string& path) {
    std::error_code ec;
    const fs::path file(path);
    if (!fs::is_regular_file(file, ec) || !has_sqlite_header(path)) not_ours(path);
    std::string text;
    switch (probe_sqlite(path, kOurTable, text)) {
        case FileHolds::Table:
            break;
        case FileHolds::NoTable:
            not_ours(path);
        case FileHolds::Damaged:
            damaged(path);
        case FileHolds::Unreadable:
            throw rt::RuntimeError("无法打开数据库 " + path + "：" + text);
    }
    if (!writable(file))
        throw rt::RuntimeError("数据库只读，不能使用：" + path +
                               "（请检查文件及其所在文件夹的写权限）");
    if (sqlca.connect(path, Transaction::Missing::Fail) != 0)
        throw rt::RuntimeError("无法打开数据库 " + path + "：" + sqlca.SQLErrText);
    // Every page read once, before anything is written: a damaged file is refused here, not
    // halfway through a user's work.
    ResultSet check;
    if (sqlca.query("PRAGMA quick_check", {}, check) != 0) {
        if (malformed_database(sqlca.SQLDBCode)) {
            sqlca.disconnect();
            damaged(path);
        }
        fail(sqlca, "无法打开数据库 ", path, sqlca.SQLErrText);
    }
    if (check.rows.empty() || check.rows[0].empty() || check.rows[0][0].is_null() ||
        check.rows[0][0].as_string() != "ok") {
        sqlca.disconnect();
        damaged(path);
    }
    if (sqlca.commit() != 0 || sqlca.use_wal() != 0)
        fail(sqlca, "无法打开数据库 ", path, sqlca.SQLErrText);
    add_work_tables(sqlca, path);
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
    // Only where no file exists is a database made; whoever's file is there then is opened.
    if (!fs::exists(fs::symlink_status(path, ec))) make_database(path, demo_data);
    open_existing(sqlca, path);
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
