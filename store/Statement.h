#pragma once

#include "store/Database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3_stmt;

// One prepared SQL statement on a Database, reusable: bind, step, Reset(), bind again.
//
// Usage: Statement query(db, "SELECT Title FROM Note"); int title = query.ColumnIndex("Title");
// while (query.Step()) use(query.Text(title)). For writes: Bind(1, value)...; Step(); Reset().
// Values are always bound, never spliced into the SQL, so any text is stored as it is. Failures
// raise DatabaseError with SQLite's message. The statement must go before its Database does.
class Statement {
public:
    Statement(Database& database, const std::string& sql);

    // Parameters count from 1, as in "?1".
    void Bind(int parameter, std::int64_t value);
    void Bind(int parameter, const std::string& text);
    // Binds without copying: `text` must stay alive and unchanged until the next Step() or Reset().
    void BindNoCopy(int parameter, std::string_view text);

    // Runs the statement to its next row; false when it is done.
    bool Step();
    // Makes the statement ready to run again; bound values stay bound.
    void Reset();

    // The result column of that name (exact match), or DatabaseError "no such column: <name>".
    int ColumnIndex(const std::string& name) const;
    // A column of the current row. NULL reads as 0 and as the empty text; other types are
    // converted the way SQLite converts them.
    std::int64_t Int64(int column) const;
    std::string Text(int column) const;
    void TextInto(int column, std::string& text) const;
    // The text as SQLite holds it, valid until the next Step(), Reset() or read of the column
    // as another type.
    std::string_view TextView(int column) const;
    bool IsNull(int column) const;
    // Whether Int64() gives the column's value as it is stored: NULL, an integer, a real without
    // a fraction or a text that is an integer written plainly. False for 'high', 2.5, '45%'.
    bool HoldsWholeNumber(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};
