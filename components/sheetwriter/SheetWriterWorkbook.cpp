#include "components/sheetwriter/SheetWriterWorkbook.h"

#include "components/sheetwriter/SheetWriterPackageParts.h"
#include "components/sheetwriter/SheetWriterZip.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxSheetNameLength = 31;

std::string Lowered(const std::string& text) {
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::size_t CharacterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

// The mode a newly made file gets (0666 less the umask); the temporary file starts private.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::unique_ptr<SheetWriterWorkbook> SheetWriterWorkbook::Create(const FileLocation& destination,
                                                                 ZipEngineHandle engine,
                                                                 std::string* error) {
    const auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!SheetWriterDeflater(engine).Usable())
        return fail("no compressor: the compression library is not available");
    if (destination.IsFolder())
        return fail(destination.NativePath() + " is a folder");

    std::string path = destination.Parent()
                           .Child("." + destination.Name().substr(0, 200) + ".XXXXXX")
                           .NativePath();
    const int descriptor = mkostemp(&path[0], O_CLOEXEC);
    if (descriptor < 0)
        return fail("cannot make a file in " + destination.Parent().NativePath() + ": " +
                    std::strerror(errno));
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        const std::string why = std::strerror(errno);
        close(descriptor);
        unlink(path.c_str());
        return fail("cannot write " + path + ": " + why);
    }
    return std::unique_ptr<SheetWriterWorkbook>(
        new SheetWriterWorkbook(destination, std::move(path), file, std::move(engine)));
}

SheetWriterWorkbook::SheetWriterWorkbook(FileLocation destination, std::string temporaryPath,
                                         std::FILE* file, ZipEngineHandle engine)
    : destination_(std::move(destination)), temporaryPath_(std::move(temporaryPath)), file_(file),
      deflater_(std::move(engine)) {}

SheetWriterWorkbook::~SheetWriterWorkbook() {
    Discard();
}

void SheetWriterWorkbook::Discard() {
    if (!file_)
        return;
    std::fclose(file_);
    file_ = nullptr;
    unlink(temporaryPath_.c_str());
}

bool SheetWriterWorkbook::ValidSheetName(const std::string& name) {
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
    for (const auto& sheet : sheets_)
        if (Lowered(sheet->Name()) == Lowered(name))
            return nullptr;
    sheets_.push_back(std::make_unique<SheetWriterWorksheet>(name, styles_, strings_));
    return sheets_.back().get();
}

SheetWriterFormat* SheetWriterWorkbook::AddFormat() {
    formats_.push_back(std::make_unique<SheetWriterFormat>());
    return formats_.back().get();
}

bool SheetWriterWorkbook::WriteParts() {
    std::vector<std::string> names;
    for (const auto& sheet : sheets_)
        names.push_back(sheet->Name());
    const bool sharedStrings = !strings_.Empty();

    SheetWriterZip zip(file_, deflater_);
    bool written =
        zip.Add("[Content_Types].xml",
                SheetWriterPackageParts::ContentTypes(sheets_.size(), sharedStrings)) &&
        zip.Add("_rels/.rels", SheetWriterPackageParts::RootRelationships()) &&
        zip.Add("docProps/app.xml", SheetWriterPackageParts::AppProperties(names)) &&
        zip.Add("docProps/core.xml", SheetWriterPackageParts::CoreProperties(UtcNow())) &&
        zip.Add("xl/workbook.xml", SheetWriterPackageParts::Workbook(names)) &&
        zip.Add("xl/_rels/workbook.xml.rels",
                SheetWriterPackageParts::WorkbookRelationships(sheets_.size(), sharedStrings));
    for (std::size_t i = 0; written && i < sheets_.size(); ++i)
        written = zip.Add(SheetWriterPackageParts::SheetPartName(i), sheets_[i]->Xml(i == 0));
    // The styles and strings are complete only once every sheet is.
    written = written && zip.Add("xl/styles.xml", styles_.Xml()) &&
              (!sharedStrings || zip.Add("xl/sharedStrings.xml", strings_.Xml())) && zip.Finish();
    if (!written) {
        error_ = zip.Error();
        return false;
    }

    const int descriptor = fileno(file_);
    if (std::fflush(file_) != 0 || fchmod(descriptor, NewFileMode()) != 0 ||
        fsync(descriptor) != 0) {
        error_ = std::strerror(errno);
        return false;
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        error_ = std::strerror(errno);
        unlink(temporaryPath_.c_str());
        return false;
    }
    if (std::rename(temporaryPath_.c_str(), destination_.NativePath().c_str()) != 0) {
        error_ = "cannot replace " + destination_.NativePath() + ": " + std::strerror(errno);
        unlink(temporaryPath_.c_str());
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
    if (sheets_.empty())
        sheets_.push_back(std::make_unique<SheetWriterWorksheet>("Sheet1", styles_, strings_));
    if (!WriteParts()) {
        Discard();
        return false;
    }
    return true;
}
