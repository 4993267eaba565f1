/*
 * Builds an XLSX package on the destination. Create checks the compressor and opens a replacing
 * writer; AddWorksheet and AddFormat hand out objects the workbook owns. Close writes the fixed
 * parts, each sheet and then the styles into one zip, and commits the file only when all of that
 * succeeded. After Close, AddWorksheet refuses and a second Close only sets an error.
 */
#include "components/sheetwriter/SheetWriterWorkbook.h"

#include "components/sheetwriter/SheetWriterPackageParts.h"
#include "components/sheetwriter/SheetWriterZip.h"
#include "platform/system/IoError.h"
#include "platform/system/ReplacingTextWriter.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

constexpr std::size_t kMaxSheetNameLength = 31;

std::string Lowered(const std::string& text) {
    std::string result = text;
    std::transform(
        result.begin(), result.end(), result.begin(),
        // ASCII only, not the locale's mapping: Turkish would keep an "I" as it is.
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx); for example, "Ä1" is 3 bytes
// but 2 characters.
std::size_t CharacterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The result has 20 characters for a four-digit year, well inside the buffer.
std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

} // namespace

std::unique_ptr<SheetWriterWorkbook> SheetWriterWorkbook::Create(const FileLocation& destination,
                                                                 ZipEngineHandle engine,
                                                                 std::string* error) {
    // Stores the reason only when a place for it was given, and answers null for the caller to
    // return.
    const auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    // Checked before any file is made, so a missing compressor leaves nothing beside the
    // destination.
    if (!SheetWriterDeflater(engine).Usable())
        return fail("no compressor: the compression library is not available");
    if (destination.IsFolder())
        return fail(destination.NativePath() + " is a folder");
    std::unique_ptr<ReplacingTextWriter> file;
    try {
        file = std::make_unique<ReplacingTextWriter>(destination);
    } catch (const IoError& failure) {
        return fail(failure.what());
    }
    return std::unique_ptr<SheetWriterWorkbook>(
        new SheetWriterWorkbook(std::move(file), std::move(engine)));
}

SheetWriterWorkbook::SheetWriterWorkbook(std::unique_ptr<ReplacingTextWriter> file,
                                         ZipEngineHandle engine)
    : file_(std::move(file)), deflater_(std::move(engine)) {}

// The sheets go first: they may hold spool files, and the file's writer takes its unfinished
// file away with it.
SheetWriterWorkbook::~SheetWriterWorkbook() {
    sheets_.clear();
}

bool SheetWriterWorkbook::ValidSheetName(const std::string& name) {
    // A name that ValidUtf8Text would change is refused; the 31 limit counts characters, not
    // bytes.
    if (name.empty() || ValidUtf8Text(name) != name || CharacterCount(name) > kMaxSheetNameLength)
        return false;
    if (name.front() == '\'' || name.back() == '\'')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || std::strchr("[]:*?/\\", c) != nullptr;
    });
}

SheetWriterWorksheet* SheetWriterWorkbook::AddWorksheet(const std::string& name) {
    if (closed_ || !ValidSheetName(name))
        return nullptr;
    // Names are compared after ASCII lowering, so "Data" and "DATA" clash.
    for (const auto& sheet : sheets_)
        if (Lowered(sheet->Name()) == Lowered(name))
            return nullptr;
    // The sheet keeps references to styles_ and deflater_; the destructor clears sheets_ before
    // those members go.
    sheets_.push_back(std::make_unique<SheetWriterWorksheet>(name, styles_, deflater_));
    return sheets_.back().get();
}

// Each format is held by unique_ptr, so pointers already handed out stay valid as more are added.
SheetWriterFormat* SheetWriterWorkbook::AddFormat() {
    formats_.push_back(std::make_unique<SheetWriterFormat>());
    return formats_.back().get();
}

bool SheetWriterWorkbook::WriteParts() {
    std::vector<std::string> names;
    for (const auto& sheet : sheets_)
        names.push_back(sheet->Name());

    // The parts in the order a spreadsheet program writes them, the content types first.
    SheetWriterZip zip(*file_, deflater_);
    // && stops at the first failed Add, whose reason is then in zip.Error().
    bool written =
        zip.Add("[Content_Types].xml", SheetWriterPackageParts::ContentTypes(sheets_.size())) &&
        zip.Add("_rels/.rels", SheetWriterPackageParts::RootRelationships()) &&
        zip.Add("docProps/app.xml", SheetWriterPackageParts::AppProperties(names)) &&
        zip.Add("docProps/core.xml", SheetWriterPackageParts::CoreProperties(UtcNow())) &&
        zip.Add("xl/workbook.xml", SheetWriterPackageParts::Workbook(names)) &&
        zip.Add("xl/_rels/workbook.xml.rels",
                SheetWriterPackageParts::WorkbookRelationships(sheets_.size()));
    // Sheet 0 is written as the selected tab; sheet i becomes the part that SheetPartName gives
    // for i.
    for (std::size_t i = 0; written && i < sheets_.size(); ++i)
        written = sheets_[i]->AddTo(zip, SheetWriterPackageParts::SheetPartName(i), i == 0);
    // The styles are complete only once every sheet is.
    written = written && zip.Add("xl/styles.xml", styles_.Xml()) && zip.Finish();
    if (!written) {
        error_ = zip.Error();
        return false;
    }
    // Commit is the only step that replaces the destination; a failed zip returns before reaching
    // it.
    try {
        file_->Commit();
    } catch (const IoError& failure) {
        error_ = failure.what();
        return false;
    }
    return true;
}

bool SheetWriterWorkbook::Close() {
    if (closed_) {
        error_ = "the workbook is already closed";
        return false;
    }
    closed_ = true;
    // Added directly because AddWorksheet refuses once closed_ is set.
    if (sheets_.empty())
        sheets_.push_back(std::make_unique<SheetWriterWorksheet>("Sheet1", styles_, deflater_));
    const bool written = WriteParts();
    file_.reset(); // an uncommitted file goes with its writer
    return written;
}
