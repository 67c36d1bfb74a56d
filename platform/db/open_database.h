#pragma once

// Opening the application's database: where no file exists one is made with the schema (and,
// when asked, the demo plant); an existing file is used only when it is one of ours and
// writable, and is otherwise left exactly as it was. Every connection opened here gets its own
// report work tables.

#include <string>
#include <string_view>

#include "platform/db/transaction.h"

namespace db {

// Connects `sqlca` to the database at `path` (":memory:" for a private in-memory one, which
// always gets the schema), with the connection's own (temporary) report work tables
// me_tmp_table and tmp_table. A missing file is created with the schema and, if `demo_data`, the
// demo plant, in the write-ahead journal. An existing file must be a SQLite database holding
// our tables, and it and its folder writable. Throws rt::RuntimeError with a message for the
// user when the file is not ours, read-only, cannot be opened or the schema cannot be
// created; the transaction is then left disconnected and an existing file untouched.
void open_database(Transaction& sqlca, const std::string& path, bool demo_data);

// The schema, demo data and work-table scripts, as built into the library.
std::string_view schema_sql();
std::string_view demo_sql();
std::string_view work_tables_sql();

// $XDG_DATA_HOME/feedmill/feedmill.db, or ~/.local/share/feedmill/feedmill.db; the folder is
// created when missing.
std::string default_database_path();

}  // namespace db
