#pragma once

#include <string>
#include <vector>

// Direct SQLite access for setting up and checking database files in tests, apart from the
// program's own store code.

// The program's note table, as its rewrite makes it.
extern const char* const NoteTableSql;

// Runs a script of statements on the file, creating it when missing.
void RunSql(const std::string& path, const std::string& script);

// The rows a query gives, each as its column texts joined by "|" (NULL as "NULL").
std::vector<std::string> QuerySql(const std::string& path, const std::string& query);

// Makes the file a note database with the program's table, whose rows carry these titles in this
// order and default values elsewhere.
void WriteNoteTitles(const std::string& path, const std::vector<std::string>& titles);
