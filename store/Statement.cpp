/*
 * Wraps one prepared SQLite statement of a Database for binding parameters, stepping through rows
 * and reading columns. Every SQLite result code goes through Database::check, and the Finalizer
 * finalizes the statement when the object goes. Column reads convert values the way SQLite does,
 * and HoldsWholeNumber tells whether an integer column's value reads back unchanged after that
 * conversion.
 */
#include "store/Statement.h"

#include "platform/system/DatabaseError.h"

#include <sqlite3.h>

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Statement::Statement(Database& database, const std::string& sql) : db_(database.Handle()) {
    sqlite3_stmt* statement = nullptr;
    const int resultCode =
        sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size() + 1), &statement, nullptr);
    // The statement is owned before the check, so one that SQLite handed back is still finalized
    // when the check throws.
    statement_.reset(statement);
    Database::check(db_, resultCode);
}

void Statement::Bind(int parameter, std::int64_t value) {
    Database::check(db_, sqlite3_bind_int64(statement_.get(), parameter, value));
}

void Statement::Bind(int parameter, const std::string& text) {
    Database::check(db_, sqlite3_bind_text64(statement_.get(), parameter, text.data(), text.size(),
                                             SQLITE_TRANSIENT, SQLITE_UTF8));
}

// With SQLITE_STATIC, SQLite keeps the pointer, so the caller's text must stay alive and unchanged
// for as long as the statement may still use this binding.
void Statement::BindNoCopy(int parameter, std::string_view text) {
    Database::check(db_, sqlite3_bind_text64(statement_.get(), parameter, text.data(), text.size(),
                                             SQLITE_STATIC, SQLITE_UTF8));
}

bool Statement::Step() {
    const int resultCode = sqlite3_step(statement_.get());
    Database::check(db_, resultCode);
    return resultCode == SQLITE_ROW;
}

void Statement::Reset() {
    Database::check(db_, sqlite3_reset(statement_.get()));
}

// A linear search by exact name, in which the first matching column wins.
int Statement::ColumnIndex(const std::string& name) const {
    const int count = sqlite3_column_count(statement_.get());
    for (int column = 0; column < count; ++column)
        if (name == sqlite3_column_name(statement_.get(), column))
            return column;
    throw DatabaseError("no such column: " + name, SQLITE_ERROR);
}

std::int64_t Statement::Int64(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

std::string Statement::Text(int column) const {
    std::string text;
    TextInto(column, text);
    return text;
}

void Statement::TextInto(int column, std::string& text) const {
    const std::string_view bytes = TextView(column);
    text.assign(bytes.data(), bytes.size());
}

std::string_view Statement::TextView(int column) const {
    // Ask for the text before its length, as SQLite requires for a correct byte count.
    const auto* bytes =
        reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    if (!bytes)
        return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column))};
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

// NULL passes, since it reads as 0. A float passes only inside the int64 range and without a
// fraction, so 3.0 passes and 3.5 does not; the bounds also keep the cast defined. Text passes
// only when it equals the decimal form of its converted value, so "42" passes and "042" or " 42"
// do not.
bool Statement::HoldsWholeNumber(int column) const {
    switch (sqlite3_column_type(statement_.get(), column)) {
    case SQLITE_NULL:
    case SQLITE_INTEGER:
        return true;
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(statement_.get(), column);
        return value >= -9223372036854775808.0 && value < 9223372036854775808.0 &&
               value == static_cast<double>(static_cast<std::int64_t>(value));
    }
    case SQLITE_TEXT:
        return Text(column) == std::to_string(Int64(column));
    default:
        return false;
    }
}
