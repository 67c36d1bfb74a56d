#pragma once

// Opening the application's database: a new file gets the schema (and, when asked, the demo
// plant); an existing file is opened as it is.

#include <string>
#include <string_view>

#include "platform/db/transaction.h"

namespace db {

// Connects `sqlca` to the database at `path` (":memory:" for a private in-memory one).
// When the database has no tables yet, creates the schema and, if `demo_data`, loads the demo
// plant, and commits. Throws rt::RuntimeError when the file cannot be opened or the schema
// cannot be created; the transaction is then left disconnected.
void open_database(Transaction& sqlca, const std::string& path, bool demo_data);

// The schema and demo data scripts, as built into the library.
std::string_view schema_sql();
std::string_view demo_sql();

// $XDG_DATA_HOME/feedmill/feedmill.db, or ~/.local/share/feedmill/feedmill.db; the folder is
// created when missing.
std::string default_database_path();

}  // namespace db
