#pragma once

// Opening the application's database: where no file exists one is made with the schema (and,
// when asked, the demo plant); an existing file is used only when it is one of ours, whole and
// writable, and is otherwise left exactly as it was. Every connection opened here gets its own
// report work tables.

#include <string>
#include <string_view>

#include "platform/db/transaction.h"

namespace db {

// Connects `sqlca` to the database at `path` (":memory:" for a private in-memory one, which
// always gets the schema), in the write-ahead journal, with the connection's own (temporary)
// report work tables me_tmp_table and tmp_table. A missing file is made with the schema and,
// if `demo_data`, the demo plant, and appears under its name only whole; when several
// processes start on the same missing file at once, one file is made and all open it. An
// existing file must be a SQLite database holding our tables, undamaged, and it and its folder
// writable; it is examined without being changed before it is opened. Throws rt::RuntimeError
// with a message for the user when the file is not ours ("不是本系统的数据库文件：<path>"),
// damaged ("数据库文件已损坏：<path>"), read-only, cannot be opened or cannot be made; the
// transaction is then left disconnected, an existing file untouched and no file removed.
void open_database(Transaction& sqlca, const std::string& path, bool demo_data);

// The schema, demo data and work-table scripts, as built into the library.
std::string_view schema_sql();
std::string_view demo_sql();
std::string_view work_tables_sql();

// $XDG_DATA_HOME/feedmill/feedmill.db, or ~/.local/share/feedmill/feedmill.db; the folder is
// created when missing.
std::string default_database_path();

}  // namespace db
