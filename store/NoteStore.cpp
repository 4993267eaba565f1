#include "store/NoteStore.h"

#include "platform/system/DatabaseError.h"
#include "platform/system/IoError.h"
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

const char* const NoteStore::CreateTableSql =
    "CREATE TABLE Note (Priority INTEGER, Category INTEGER, Title TEXT, Details TEXT, "
    "Stage INTEGER, Varozora INTEGER, EntryDate TEXT, DueDate TEXT, StartedDate TEXT, "
    "CompletionDate TEXT)";

const char* const NoteStore::SelectSql =
    "SELECT Category, CompletionDate, Details, DueDate, EntryDate, "
    "Priority, Varozora, Stage, StartedDate, Title FROM Note";

namespace {

const char* const InsertSql =
    "INSERT INTO Note (Category, CompletionDate, Details, DueDate, EntryDate, Priority, "
    "Varozora, Stage, StartedDate, Title) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";

// The new database is thrown away whole when anything fails, so it needs no journal on disk and
// no syncing by SQLite; the rewrite makes it durable itself once, after closing it. None of these
// settings is stored in the file, which stays an ordinary rollback-journal database.
const char* const FastWriteSql =
    "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE";

const char* const OverwriteFailedPrefix = "Could not overwrite Notes.sqlite: ";
const char* const DatabaseErrorPrefix = "Database error: ";
const char* const ExportFailedPrefix = "Export failed: ";

std::string Quoted(const std::string& path) {
    return "\u201C" + path + "\u201D";
}

// The side files SQLite may keep next to a database. Stale ones next to the live file must go
// before the new file takes its name, or SQLite would play them back into the new database.
const char* const SideFileSuffixes[] = {"-journal", "-wal", "-shm"};

void RemoveSideFiles(const std::string& path) {
    for (const char* suffix : SideFileSuffixes)
        ::unlink((path + suffix).c_str());
}

// A new, empty file beside `file` with a name no one else uses, removed again (with any side
// files) unless Keep() is called.
class TemporaryFile {
public:
    explicit TemporaryFile(const FileLocation& file) {
        static std::mt19937 random{std::random_device{}()};
        static const char letters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        const std::string stem = file.NativePath() + ".";
        for (int attempt = 0;; ++attempt) {
            std::string name = stem;
            for (int i = 0; i < 6; ++i)
                name += letters[random() % (sizeof letters - 1)];
            // 0644 as SQLite would make it, less the user's umask.
            const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                path_ = name;
                struct stat old;
                if (::stat(file.NativePath().c_str(), &old) == 0)
                    oldMode_ = old.st_mode & 07777;
                ::close(fd);
                return;
            }
            if (errno != EEXIST || attempt == 100)
                throw IoError::FromErrno("cannot create " + Quoted(name));
        }
    }
    ~TemporaryFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
            RemoveSideFiles(path_);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }
    void Keep() { path_.clear(); }

    // The user's own choice of access to the old file carries over to the new one. Only once
    // the new file is written: a read-only old file must not make the new one unwritable.
    void TakeOverOldAccess() const {
        if (oldMode_)
            ::chmod(path_.c_str(), *oldMode_);
    }

private:
    std::string path_;
    std::optional<mode_t> oldMode_;
};

void SyncFile(const std::string& path, const std::string& what, bool folder) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        throw IoError::FromErrno(what);
    // Some file systems cannot sync a folder; that is no reason to call the write failed.
    if (::fsync(fd) != 0 && !(folder && errno == EINVAL)) {
        IoError error = IoError::FromErrno(what);
        ::close(fd);
        throw error;
    }
    ::close(fd);
}

void InsertAll(Database& db, const NoteList& notes) {
    Statement insert(db, InsertSql);
    for (const NoteRef& note : notes) {
        insert.Bind(1, note->Category);
        insert.BindNoCopy(2, note->CompletionDate);
        insert.BindNoCopy(3, note->Details);
        insert.BindNoCopy(4, note->DueDate);
        insert.BindNoCopy(5, note->EntryDate);
        insert.Bind(6, note->Priority);
        insert.Bind(7, note->Varozora);
        insert.Bind(8, note->Stage);
        insert.BindNoCopy(9, note->StartedDate);
        insert.BindNoCopy(10, note->Title);
        insert.Step();
        insert.Reset();
    }
}

} // namespace

std::optional<std::string> NoteStore::Load(NoteList& notes) {
    FileLocation file("");
    try {
        file = DataFolder::SQLiteFile();
    } catch (const IoError& error) {
        return DataFolder::CreateFailedPrefix + std::string(error.what());
    }
    return Load(file, notes);
}

std::optional<std::string> NoteStore::Load(const FileLocation& file, NoteList& notes) {
    if (!file.Exists())
        return std::nullopt;
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(file.NativePath(), Database::Mode::ReadOnly);
    } catch (const DatabaseError& error) {
        return "Could not open database: " + std::string(error.what());
    }
    try {
        Statement query(*db, SelectSql);
        const int category = query.ColumnIndex("Category");
        const int completionDate = query.ColumnIndex("CompletionDate");
        const int details = query.ColumnIndex("Details");
        const int dueDate = query.ColumnIndex("DueDate");
        const int entryDate = query.ColumnIndex("EntryDate");
        const int priority = query.ColumnIndex("Priority");
        const int varozora = query.ColumnIndex("Varozora");
        const int stage = query.ColumnIndex("Stage");
        const int startedDate = query.ColumnIndex("StartedDate");
        const int title = query.ColumnIndex("Title");

        // Gathered aside, so that a row that cannot be read leaves the list as it was.
        std::vector<NoteRef> loaded;
        while (query.Step()) {
            auto note = std::make_shared<Note>();
            note->Category = query.Int64(category);
            query.TextInto(completionDate, note->CompletionDate);
            query.TextInto(details, note->Details);
            query.TextInto(dueDate, note->DueDate);
            query.TextInto(entryDate, note->EntryDate);
            note->Priority = query.Int64(priority);
            note->Varozora = query.Int64(varozora);
            note->Stage = query.Int64(stage);
            query.TextInto(startedDate, note->StartedDate);
            query.TextInto(title, note->Title);
            loaded.push_back(std::move(note));
        }
        notes.ReplaceAll(std::move(loaded));
    } catch (const DatabaseError& error) {
        return "Query failed: " + std::string(error.what());
    }
    return std::nullopt;
}

std::optional<std::string> NoteStore::Rewrite(const NoteList& notes) {
    FileLocation file("");
    try {
        file = DataFolder::SQLiteFile();
    } catch (const IoError& error) {
        return DataFolder::CreateFailedPrefix + std::string(error.what());
    }
    return Rewrite(file, notes);
}

std::optional<std::string> NoteStore::Rewrite(const FileLocation& file, const NoteList& notes) {
    std::unique_ptr<TemporaryFile> temporary;
    try {
        temporary = std::make_unique<TemporaryFile>(file);
    } catch (const IoError& error) {
        return OverwriteFailedPrefix + std::string(error.what());
    }

    const char* prefix = DatabaseErrorPrefix;
    try {
        Database db(temporary->Path(), Database::Mode::ReadWrite);
        db.Exec(FastWriteSql);
        db.Exec(CreateTableSql);
        {
            Transaction transaction(db);
            prefix = ExportFailedPrefix;
            InsertAll(db, notes);
            transaction.Commit();
        }
        db.Close();
    } catch (const DatabaseError& error) {
        return prefix + std::string(error.what());
    }
    temporary->TakeOverOldAccess();

    try {
        SyncFile(temporary->Path(), "cannot write " + Quoted(temporary->Path()), false);
    } catch (const IoError& error) {
        return ExportFailedPrefix + std::string(error.what());
    }

    const std::string& target = file.NativePath();
    RemoveSideFiles(target);
    if (::rename(temporary->Path().c_str(), target.c_str()) != 0)
        return OverwriteFailedPrefix +
               std::string(IoError::FromErrno("cannot replace " + Quoted(target)).what());
    temporary->Keep();
    try {
        SyncFile(file.Parent().NativePath(), "cannot write the folder of " + Quoted(target), true);
    } catch (const IoError& error) {
        return OverwriteFailedPrefix + std::string(error.what());
    }
    return std::nullopt;
}
