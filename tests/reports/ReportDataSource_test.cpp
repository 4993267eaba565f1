/*
 * Tests ReportDataSource on its own. Connect opens the database and Query runs a statement; each
 * returns a message on failure or nullopt on success. Rows are then read either by hand with
 * AfterLastRow, Row and MoveNext, or with EachRow calling back once per row. The tests cover how
 * NULLs and ties read, which step reports each failure and with which prefix, that the connection
 * only reads, and that a row which cannot be read ends the walk.
 */
#include "reports/ReportDataSource.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const std::string AllNotes =
    "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, DueDate, StartedDate, "
    "CompletionDate FROM Note ORDER BY Priority";

const std::string NoteTable =
    "CREATE TABLE Note (Priority INTEGER, Category INTEGER, Title TEXT, Details TEXT, "
    "Stage INTEGER, Varozora INTEGER, EntryDate TEXT, DueDate TEXT, StartedDate TEXT, "
    "CompletionDate TEXT);";

// Every field of a row, so one comparison shows what was read.
std::string Fields(const ReportRow& row) {
    return std::to_string(row.Priority) + "|" + std::to_string(row.Category) + "|" + row.Title +
           "|" + row.Details + "|" + std::to_string(row.Stage) + "|" +
           std::to_string(row.Varozora) + "|" + row.EntryDate + "|" + row.DueDate + "|" +
           row.StartedDate + "|" + row.CompletionDate;
}

class ReportDataSourceTest : public ::testing::Test {
protected:
    // The rows of the query as the walk by hand gives them; a message ends the list.
    std::vector<std::string> Walk(const std::string& sql) {
        ReportDataSource source;
        if (auto error = source.Connect(database))
            return {*error};
        if (auto error = source.Query(sql))
            return {*error};
        std::vector<std::string> rows;
        // The first row is readable right after Query. A MoveNext error is recorded, and the next
        // loop test ends the walk, as the overflow test shows.
        while (!source.AfterLastRow()) {
            rows.push_back(Fields(source.Row()));
            if (auto error = source.MoveNext())
                rows.push_back(*error);
        }
        return rows;
    }

    TempFolder folder;
    FileLocation database = folder.Child("Notes.sqlite");
};

TEST_F(ReportDataSourceTest, RowsComeByPriorityWithTiesInStoredOrderAndNullReadsAsZeroOrEmpty) {
    // Two rows share priority 2 and one row is all NULL except for a NULL priority.
    RunSql(database.NativePath(),
           NoteTable + "INSERT INTO Note VALUES (9, 4, 'last', 'a\nb', 2, 100, '01/02/2025', "
                       "'02/03/2025', '03/04/2025', '04/05/2025');"
                       "INSERT INTO Note VALUES (2, 1, 'tie one', '', 1, 40, '', '', '', '');"
                       "INSERT INTO Note VALUES (0, 0, 'first', 'x', 0, 0, 'e', 'd', 's', 'c');"
                       "INSERT INTO Note VALUES (2, 3, 'tie two', '', 0, -5, '', '', '', '');"
                       "INSERT INTO Note (Priority) VALUES (NULL);");
    // The test expects ties in insertion order. NULL sorts before 0 in ascending order, and NULL
    // reads as 0 or empty.
    EXPECT_EQ(Walk(AllNotes), (std::vector<std::string>{
                                  "0|0|||0|0||||", // the NULL row sorts first
                                  "0|0|first|x|0|0|e|d|s|c",
                                  "2|1|tie one||1|40||||",
                                  "2|3|tie two||0|-5||||",
                                  "9|4|last|a\nb|2|100|01/02/2025|02/03/2025|03/04/2025|04/05/2025",
                              }));
    // A query that matches nothing gives no rows and no message.
    EXPECT_EQ(Walk("SELECT * FROM Note WHERE Category = 7"), std::vector<std::string>{});
}

TEST_F(ReportDataSourceTest, FailuresAnswerTheirMessageWithTheDatabasesOwnText) {
    RunSql(database.NativePath(), NoteTable + "INSERT INTO Note VALUES (1, 1, 't', '', 0, 0, "
                                              "'', '', '', '');");
    const FileLocation noColumn = folder.Child("NoColumn.sqlite");
    RunSql(noColumn.NativePath(), "CREATE TABLE Note (Priority INTEGER, Category INTEGER, "
                                  "Title TEXT, Details TEXT, Stage INTEGER, EntryDate TEXT, "
                                  "DueDate TEXT, StartedDate TEXT, CompletionDate TEXT);");
    const FileLocation noTable = folder.Child("NoTable.sqlite");
    RunSql(noTable.NativePath(), "CREATE TABLE Other (x);");
    const FileLocation words = folder.Child("Words.sqlite");
    // A file that is not SQLite: Connect succeeds and the failure appears only at Query.
    WriteFileBytes(words, std::string(2048, 'w'));

    const struct {
        FileLocation file;
        std::string sql;
        std::string message;
    } cases[] = {
        {folder.Child("Missing.sqlite"), AllNotes,
         "DB connect error: unable to open database file"},
        {words, AllNotes, "Query failed: file is not a database"},
        {noTable, AllNotes, "Query failed: no such table: Note"},
        {noColumn, AllNotes, "Query failed: no such column: Varozora"},
        {database, "SELECT Priority, Category, Title FROM Note",
         "Query failed: no such column: Details"},
        {database, "SELEKT 1", "Query failed: near \"SELEKT\": syntax error"},
        // The connection only reads, whatever the query asks.
        {database, "UPDATE Note SET Title = 'changed' RETURNING *",
         "Query failed: attempt to write a readonly database"},
    };
    for (const auto& c : cases) {
        ReportDataSource source;
        std::optional<std::string> error = source.Connect(c.file);
        if (!error)
            error = source.Query(c.sql);
        EXPECT_EQ(error, c.message) << c.file.NativePath() << ": " << c.sql;
        // After any failure AfterLastRow is true, so a walk loop reads nothing.
        EXPECT_TRUE(source.AfterLastRow());
    }
    // Connecting to a missing file does not create it.
    EXPECT_FALSE(folder.Child("Missing.sqlite").Exists()); // never made by a report
    // The UPDATE was refused, so the title stays "t".
    EXPECT_EQ(QuerySql(database.NativePath(), "SELECT Title FROM Note"),
              std::vector<std::string>{"t"});
}

TEST_F(ReportDataSourceTest, ARowThatCannotBeReadEndsTheWalkWithItsMessage) {
    RunSql(database.NativePath(),
           NoteTable + "INSERT INTO Note VALUES (1, 0, 'fine', '', 0, 0, '', '', '', '');"
                       "INSERT INTO Note VALUES (-9223372036854775808, 0, 'bad', '', 0, 0, '', "
                       "'', '', '');"
                       "INSERT INTO Note VALUES (3, 0, 'never', '', 0, 0, '', '', '', '');");
    // ORDER BY rowid reads the overflowing row second, so the third row is never reached.
    const std::string sql = "SELECT abs(Priority) AS Priority, Category, Title, Details, Stage, "
                            "Varozora, EntryDate, DueDate, StartedDate, CompletionDate FROM Note "
                            "ORDER BY rowid";
    EXPECT_EQ(Walk(sql),
              (std::vector<std::string>{"1|0|fine||0|0||||", "Query failed: integer overflow"}));

    ReportDataSource source;
    ASSERT_EQ(source.Connect(database), std::nullopt);
    ASSERT_EQ(source.Query(sql), std::nullopt);
    std::vector<std::string> titles;
    // EachRow returns the same message and calls back only for the row read before the failure.
    EXPECT_EQ(source.EachRow([&](const ReportRow& row) { titles.push_back(row.Title); }),
              "Query failed: integer overflow");
    EXPECT_EQ(titles, std::vector<std::string>{"fine"});
    EXPECT_TRUE(source.AfterLastRow());
}

} // namespace
