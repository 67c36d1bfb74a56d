#pragma once

// The embedded SQLite engine behind db::Transaction.

#include <memory>
#include <string>
#include <string_view>

#include "platform/db/backend.h"

namespace db {

// Opens the SQLite database at `path` (a plain file name, never a URI; ":memory:" for a private
// in-memory one), creating the file when missing if `create`, with foreign keys on and a busy
// timeout. The journal stays as the file has it. Null with the engine's code and text in
// `status` when it cannot be opened.
std::unique_ptr<Backend> open_sqlite(const std::string& path, bool create, EngineStatus& status);

// Whether an engine error number (SQLDBCode) says the database file is malformed.
bool malformed_database(int engine_code);

// What the SQLite database file at `path` holds, read as it lies on the disk through a
// connection that can change nothing: no journal or write-ahead log beside it is read, rolled
// back, created or removed, and no lock is taken. Another program's file so keeps every byte
// and every journal; a log not yet copied into the file is not seen.
enum class FileHolds {
    Table,       // a table named `table`
    NoTable,     // a readable database without it
    Damaged,     // a database whose schema cannot be read: the engine finds it malformed
    Unreadable,  // the engine could not read it for another reason, told in `text`
};
FileHolds probe_sqlite(const std::string& path, std::string_view table, std::string& text);

}  // namespace db
