#pragma once

#include "host/store/sqlite_store.hpp"
#include "tests/support/temp_folder.hpp"

namespace drelko::testing {

// The real SQLite store in a temporary folder.
struct RealStore {
    TempFolder folder;
    host::SqliteStore store{folder.path()};
};

}  // namespace drelko::testing
