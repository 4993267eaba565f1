/*
 * Gives tests SQLite access of their own. Each call opens the file through a Connection, runs its
 * statements with sqlite3_exec and closes it again, turning a SQLite error into a
 * std::runtime_error that carries SQLite's message. WriteNoteTitles builds a whole script and runs
 * it through RunSql.
 */
#include "support/SqlFile.h"

#include <sqlite3.h>
#include <stdexcept>

namespace {
struct Connection {
    explicit Connection(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Connection() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};
} // namespace

const char* const NoteTableSql =
    "CREATE TABLE Note (Priority INTEGER, Category INTEGER, Title TEXT, Details TEXT, "
    "Stage INTEGER, Varozora INTEGER, EntryDate TEXT, DueDate TEXT, StartedDate TEXT, "
    "CompletionDate TEXT);";

void RunSql(const std::string& path, const std::string& script) {
    Connection connection(path);
    char* error = nullptr;
    if (sqlite3_exec(connection.db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::vector<std::string> QuerySql(const std::string& path, const std::string& query) {
    Connection connection(path);
    std::vector<std::string> rows;
    char* error = nullptr;
    // Called once per result row of every statement in the query: the values {"3", null, "a"}
    // become "3|NULL|a", and returning 0 lets sqlite3_exec go on.
    auto collect = [](void* out, int columns, char** values, char**) {
        std::string row;
        for (int i = 0; i < columns; ++i)
            row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        return 0;
    };
    if (sqlite3_exec(connection.db, query.c_str(), collect, &rows, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
    return rows;
}

void WriteNoteTitles(const std::string& path, const std::vector<std::string>& titles) {
    // Dropping the table first leaves only the given titles in it, whatever the file held before.
    std::string script = std::string("DROP TABLE IF EXISTS Note;") + NoteTableSql;
    for (const std::string& title : titles) {
        std::string quoted;
        for (char c : title)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        script += "INSERT INTO Note VALUES (0, 0, '" + quoted + "', '', 0, 0, '', '', '', '');";
    }
    RunSql(path, script);
}
