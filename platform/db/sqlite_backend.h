#pragma once

// The embedded SQLite engine behind db::Transaction.

#include <memory>
#include <string>

#include "platform/db/backend.h"

namespace db {

// Opens (creating when missing) the SQLite database at `path`, ":memory:" for a private
// in-memory one, with the WAL journal (for files), foreign keys on and a busy timeout. Null
// with the engine's code and text in `status` when it cannot be opened.
std::unique_ptr<Backend> open_sqlite(const std::string& path, EngineStatus& status);

}  // namespace db
