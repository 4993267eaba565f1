#include "store/FileTypeGroups1.h"

namespace {

std::shared_ptr<const FileTypeInfo> excel;
std::shared_ptr<const FileTypeInfo> pdf;
std::shared_ptr<const FileTypeInfo> html;
std::shared_ptr<const FileTypeInfo> sqlite;

std::shared_ptr<const FileTypeInfo> Make(const char* displayName, const char* extensions,
                                         const char* macType, const char* mimeType,
                                         const char* conformsTo, const char* uti) {
    auto type = std::make_shared<FileTypeInfo>();
    type->DisplayName = displayName;
    type->Extensions = extensions;
    type->MacType = macType;
    type->MimeType = mimeType;
    type->Imported = true;
    type->ConformsTo = conformsTo;
    type->UniformTypeIdentifier = uti;
    return type;
}

} // namespace

std::shared_ptr<const FileTypeInfo> FileTypeGroups1::Excel() {
    return excel;
}
std::shared_ptr<const FileTypeInfo> FileTypeGroups1::Pdf() {
    return pdf;
}
std::shared_ptr<const FileTypeInfo> FileTypeGroups1::Html() {
    return html;
}
std::shared_ptr<const FileTypeInfo> FileTypeGroups1::SQLite() {
    return sqlite;
}

void FileTypeGroups1::_Initialize() {
    excel = Make("Spreadsheet/Excel", ".xlsx", "XLSX", "", "", "");
    pdf = Make("Document/pdf", ".pdf", "PDF ", "", "public.data, public.composite-content",
               "com.adobe.pdf");
    html = Make("text/html", ".html;.htm", "TEXT", "", "", "public.html");
    sqlite = Make("Data/SQLite", ".sqlite", "", "application/vnd.sqlite3", "public.database",
                  "vnd.sqlite3");
}
