/*
 * Reads report notes from the SQLite database one row at a time. Connect opens the file read-only;
 * Query prepares the statement, looks up the ten columns by name and steps to the first row;
 * EachRow hands the current row to a callback before stepping on. Query throws std::logic_error
 * unless a connection exists, and Open does both steps against the data folder's file. Database
 * errors come back as messages with a fixed prefix rather than as exceptions.
 */
#include "reports/ReportDataSource.h"

#include "platform/system/DatabaseError.h"
#include "platform/system/IoError.h"
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <stdexcept>

const char* const ReportDataSource::ConnectErrorPrefix = "DB connect error: ";
const char* const ReportDataSource::QueryFailedPrefix = "Query failed: ";

ReportDataSource::ReportDataSource() = default;
ReportDataSource::~ReportDataSource() = default;

std::optional<std::string> ReportDataSource::Connect() {
    // Looking the file up makes the data folders when they are missing; one that cannot be made
    // means there is no database to connect to.
    try {
        return Connect(DataFolder::SQLiteFile());
    } catch (const IoError& error) {
        return ConnectErrorPrefix + std::string(error.what());
    }
}

std::optional<std::string> ReportDataSource::Connect(const FileLocation& file) {
    // The statement is made over *db_, so it is dropped before the database; afterLastRow_ set
    // true means EachRow on a new connection calls nothing.
    query_.reset();
    afterLastRow_ = true;
    db_.reset();
    try {
        // Read-only: a missing file fails here rather than turning into an empty database.
        db_ = std::make_unique<Database>(file.NativePath(), Database::Mode::ReadOnly);
    } catch (const DatabaseError& error) {
        return ConnectErrorPrefix + std::string(error.what());
    }
    return std::nullopt;
}

std::optional<std::string> ReportDataSource::Open(const std::string& sql) {
    if (auto error = Connect())
        return error;
    return Query(sql);
}

std::optional<std::string> ReportDataSource::Query(const std::string& sql) {
    if (!db_)
        throw std::logic_error("A report query needs a connection first");
    query_.reset();
    afterLastRow_ = true;
    try {
        query_ = std::make_unique<Statement>(*db_, sql);
        // Indexes are looked up once per query, so ReadRow reads by position for every row.
        columns_.Priority = query_->ColumnIndex("Priority");
        columns_.Category = query_->ColumnIndex("Category");
        columns_.Title = query_->ColumnIndex("Title");
        columns_.Details = query_->ColumnIndex("Details");
        columns_.Stage = query_->ColumnIndex("Stage");
        columns_.Varozora = query_->ColumnIndex("Varozora");
        columns_.EntryDate = query_->ColumnIndex("EntryDate");
        columns_.DueDate = query_->ColumnIndex("DueDate");
        columns_.StartedDate = query_->ColumnIndex("StartedDate");
        columns_.CompletionDate = query_->ColumnIndex("CompletionDate");
    } catch (const DatabaseError& error) {
        query_.reset();
        return QueryFailedPrefix + std::string(error.what());
    }
    // The first row is read here, so a failure reading it comes back from Query, not from EachRow.
    return MoveNext();
}

std::optional<std::string> ReportDataSource::MoveNext() {
    if (!query_) {
        afterLastRow_ = true;
        return std::nullopt;
    }
    try {
        afterLastRow_ = !query_->Step();
        if (!afterLastRow_)
            ReadRow();
    } catch (const DatabaseError& error) {
        afterLastRow_ = true;
        query_.reset();
        return QueryFailedPrefix + std::string(error.what());
    }
    // The finished statement is released as soon as the rows run out.
    if (afterLastRow_)
        query_.reset();
    return std::nullopt;
}

std::optional<std::string>
ReportDataSource::EachRow(const std::function<void(const ReportRow&)>& handle) {
    while (!afterLastRow_) {
        // handle gets the single row_ that MoveNext overwrites next, so it must copy whatever it
        // keeps.
        handle(row_);
        if (auto error = MoveNext())
            return error;
    }
    return std::nullopt;
}

void ReportDataSource::ReadRow() {
    // Every field is overwritten for each row, so nothing of the previous note remains.
    row_.Priority = query_->Int64(columns_.Priority);
    row_.Category = query_->Int64(columns_.Category);
    query_->TextInto(columns_.Title, row_.Title);
    query_->TextInto(columns_.Details, row_.Details);
    row_.Stage = query_->Int64(columns_.Stage);
    row_.Varozora = query_->Int64(columns_.Varozora);
    query_->TextInto(columns_.EntryDate, row_.EntryDate);
    query_->TextInto(columns_.DueDate, row_.DueDate);
    query_->TextInto(columns_.StartedDate, row_.StartedDate);
    query_->TextInto(columns_.CompletionDate, row_.CompletionDate);
}
