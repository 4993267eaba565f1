/*
 * Checks the four shared file type descriptions. Each accessor gives nothing until _Initialize
 * builds the descriptions. After that, each description carries fixed display, extension, Mac,
 * MIME and conformance fields, and matches file names by its extension list. Each test calls
 * _Initialize itself, so the call may run more than once in one process.
 */
#include "store/FileTypeGroups1.h"

#include <gtest/gtest.h>

TEST(FileTypeGroups1Test, BuildsTheFourDescriptionsOnceAndSharesThem) {
    // Before any _Initialize the accessor gives no description, so code reading one must first
    // make sure it was built.
    EXPECT_EQ(FileTypeGroups1::SQLite(), nullptr);
    FileTypeGroups1::_Initialize();

    struct Case {
        std::shared_ptr<const FileTypeInfo> type;
        const char* displayName;
        const char* extensions;
        const char* macType;
        const char* mime;
        const char* conformsTo;
        const char* uti;
    };
    const Case cases[] = {
        {FileTypeGroups1::Excel(), "Spreadsheet/Excel", ".xlsx", "XLSX", "", "", ""},
        {FileTypeGroups1::Pdf(), "Document/pdf", ".pdf", "PDF ", "",
         "public.data, public.composite-content", "com.adobe.pdf"},
        {FileTypeGroups1::Html(), "text/html", ".html;.htm", "TEXT", "", "", "public.html"},
        {FileTypeGroups1::SQLite(), "Data/SQLite", ".sqlite", "", "application/vnd.sqlite3",
         "public.database", "vnd.sqlite3"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.type, nullptr) << c.displayName;
        EXPECT_EQ(c.type->DisplayName, c.displayName);
        EXPECT_EQ(c.type->Extensions, c.extensions);
        EXPECT_EQ(c.type->MacType, c.macType);
        EXPECT_EQ(c.type->MacCreator, "");
        EXPECT_EQ(c.type->MimeType, c.mime);
        EXPECT_EQ(c.type->ConformsTo, c.conformsTo);
        EXPECT_EQ(c.type->UniformTypeIdentifier, c.uti);
        EXPECT_TRUE(c.type->Imported);
    }
    // Two calls give the very same pointer: the description is built once and shared, not made
    // anew for each call.
    EXPECT_EQ(FileTypeGroups1::Html(), FileTypeGroups1::Html());
}

TEST(FileTypeGroups1Test, EachTypeMatchesFilesByItsExtensions) {
    FileTypeGroups1::_Initialize();
    struct Case {
        std::shared_ptr<const FileTypeInfo> type;
        const char* file;
        bool matches;
    };
    // Case is ignored (old.HTM matches), but the extension must end the name whole, so .xhtml and
    // .sqlite-journal fail. A name that is only the extension, like .sqlite, fails too.
    const Case cases[] = {
        {FileTypeGroups1::Excel(), "Report.xlsx", true},
        {FileTypeGroups1::Excel(), "Report.xls", false},
        {FileTypeGroups1::Html(), "DeduradeZideda.html", true},
        {FileTypeGroups1::Html(), "old.HTM", true},
        {FileTypeGroups1::Html(), "page.xhtml", false},
        {FileTypeGroups1::Pdf(), "a.pdf", true},
        {FileTypeGroups1::SQLite(), "Notes.sqlite", true},
        {FileTypeGroups1::SQLite(), "Notes.sqlite-journal", false},
        {FileTypeGroups1::SQLite(), ".sqlite", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type->Matches(c.file), c.matches) << c.file;
    // Patterns turns the semicolon-separated .html;.htm into one glob per extension, in the listed
    // order.
    EXPECT_EQ(FileTypeGroups1::Html()->Patterns(), (std::vector<std::string>{"*.html", "*.htm"}));
}
