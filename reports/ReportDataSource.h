#pragma once

#include "platform/system/FileLocation.h"
#include "reports/ReportRow.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class Database;
class Statement;

// The rows of one report, read from the note database file through a connection of the report's
// own, one row at a time in the order the query gives them.
//
// Usage:
//     ReportDataSource source;
//     if (auto error = source.Open(sql)) { ShowMessage(*error); return; }
//     ...make the file or the pages...
//     if (auto error = source.EachRow([&](const ReportRow& row) { draw(row); }))
//     ShowMessage(*error);
// or walk by hand: while (!source.AfterLastRow()) { draw(source.Row()); source.MoveNext(); }.
// Each step answers the message to show when it failed ("DB connect error: ..." or
// "Query failed: ..."), and nothing when all went well; none throws for a database failure.
// The file is opened read-only: a missing file is not made, and a report never writes to it.
// The connection and the rows go with the object.
class ReportDataSource {
public:
    ReportDataSource();
    ~ReportDataSource();
    ReportDataSource(const ReportDataSource&) = delete;
    ReportDataSource& operator=(const ReportDataSource&) = delete;

    // Connects to the program's note database, "Notes.sqlite" in the DataFolder.
    std::optional<std::string> Connect();
    std::optional<std::string> Connect(const FileLocation& file);

    // Connect() and then Query(sql): the message of the first step that failed.
    std::optional<std::string> Open(const std::string& sql);

    // Runs the SELECT (no parameters) and stands on its first row. The query must give the ten
    // columns of a ReportRow by their names; one missing fails the query. Needs a connection.
    std::optional<std::string> Query(const std::string& sql);

    // True once the walk has passed the last row (at once for a query without rows).
    bool AfterLastRow() const { return afterLastRow_; }
    // The current row; valid while AfterLastRow() is false.
    const ReportRow& Row() const { return row_; }
    // Moves to the next row. A row that cannot be read answers "Query failed: ..." and ends the
    // walk.
    std::optional<std::string> MoveNext();

    // Hands every row from the current one on to `handle` while it is current, then answers as
    // MoveNext() does. What `handle` throws passes through.
    std::optional<std::string> EachRow(const std::function<void(const ReportRow&)>& handle);

    static const char* const ConnectErrorPrefix; // "DB connect error: "
    static const char* const QueryFailedPrefix;  // "Query failed: "

private:
    void ReadRow();

    struct Columns {
        int Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate,
            CompletionDate;
    };

    std::unique_ptr<Database> db_;
    std::unique_ptr<Statement> query_; // declared after db_, so it goes first
    Columns columns_{};
    ReportRow row_;
    bool afterLastRow_ = true;
};
