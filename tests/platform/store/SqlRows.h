#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace engine::test {

// Runs sql on a connection of its own, as another program would see the file, and returns
// the first column of each row ("NULL" for null).
inline std::vector<std::string> SqlRows(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(db, sql.c_str(), [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "NULL");
            return 0;
        }, &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace engine::test
