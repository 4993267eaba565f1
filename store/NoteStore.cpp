#include "store/NoteStore.h"

#include "platform/system/DatabaseError.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/IoError.h"
#include "platform/system/Text.h"
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/FilesAside.h"
#include "store/NoteAllocator.h"
#include "store/ReplacedFile.h"
#include "store/Statement.h"
#include "store/StoredRows.h"
#include "store/StoredVersion.h"
#include "store/Transaction.h"
#include "store/WriteLock.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const NoteStore::CreateTableSql =
    "CREATE TABLE Note (Priority INTEGER, Category INTEGER, Title TEXT, Details TEXT, "
    "Stage INTEGER, Varozora INTEGER, EntryDate TEXT, DueDate TEXT, StartedDate TEXT, "
    "CompletionDate TEXT)";

const char* const NoteStore::UnreadableMark = ".unreadable-";
const char* const NoteStore::UnsavedMark = ".unsaved-";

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

// A new, empty file in the program's hidden temporary pattern beside `target`, removed again
// (with any side files) unless Keep() is called.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target)
        : oldMode_(FileReplacement::AccessOf(target)) {
        // 0644 as SQLite would make it, less the user's umask.
        const int fd = ReplacedFile::CreateTemporary(target, O_RDWR, 0644, path_);
        if (fd < 0) {
            // The user knows the file, not the hidden name its new copy was to have.
            IoError error = IoError::FromErrno("cannot write " + QuotedText(target));
            path_.clear();
            throw error;
        }
        ::close(fd);
    }
    ~TemporaryFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
            ReplacedFile::RemoveSideFiles(path_);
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
    // A folder the user may write in but not list cannot be opened to sync its entries, by us or
    // by SQLite, which passes such a folder by too: the rename is done, and nothing failed.
    if (fd < 0 && folder && errno == EACCES)
        return;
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

// How long the load waits for another program to let go of the file before it calls it locked.
const int BusyTimeoutMilliseconds = WriteLock::PatienceMilliseconds;
// How long a command waits for it when the file was held at the load already.
const int RetryBusyTimeoutMilliseconds = 250;

// Files whose last rewrite found another program using them; the next one waits less.
std::set<std::string>& HeldFiles() {
    static auto* files = new std::set<std::string>();
    return *files;
}

// Files whose last rewrite found that another program had changed them since this run read them.
std::set<std::string>& ChangedFiles() {
    static auto* files = new std::set<std::string>();
    return *files;
}

// Files the load could not read and that stay as they are for the rest of the run: another
// program held them, or they could not be moved aside. No rewrite replaces them; a load that
// reads one (after a restore) frees it again.
std::set<std::string>& KeptFiles() {
    static auto* files = new std::set<std::string>();
    return *files;
}

// The file at `path`, and the one it names when it is a link, are ordinary ones again.
void Release(const std::string& path) {
    KeptFiles().erase(path);
    KeptFiles().erase(FileReplacement::Target(path));
}

struct ReadFailure {
    std::string Message;
    bool Locked; // another connection held the file past the busy timeout
};

// Counts the values of integer columns that Int64() changes as it reads them, and tells of them
// in one message, so the user hears of it before the next rewrite stores them changed.
class ChangedValues {
public:
    void Check(const Statement& query, int column, const char* name, std::size_t row) {
        if (query.HoldsWholeNumber(column))
            return;
        if (count_++ == 0)
            first_ = std::string("column ") + name + " of row " + std::to_string(row);
    }
    std::optional<std::string> Message() const {
        if (count_ == 0)
            return std::nullopt;
        const std::string where =
            count_ == 1 ? "1 value, in " : std::to_string(count_) + " values, the first in ";
        return "Values that are not whole numbers were read as whole numbers and will be saved "
               "that way: " +
               where + first_;
    }

private:
    std::size_t count_ = 0;
    std::string first_;
};

std::optional<ReadFailure> ReadRows(const std::string& path, std::vector<NoteRef>& loaded,
                                    std::optional<std::string>& notice, int busyTimeout) {
    try {
        // Read and write: a journal left by a writer that died is rolled back by SQLite on the
        // first read, which a read-only connection cannot do. A write-protected file still
        // opens, for reading only.
        Database db(path, Database::Mode::ReadWrite);
        db.SetBusyTimeout(busyTimeout);
        Statement query(db, NoteStore::SelectSql);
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

        ChangedValues changed;
        while (query.Step()) {
            const std::size_t row = loaded.size() + 1;
            auto note = std::allocate_shared<Note>(NoteAllocator<Note>());
            note->Category = query.Int64(category);
            changed.Check(query, category, "Category", row);
            note->CompletionDate = query.TextView(completionDate);
            note->Details = query.TextView(details);
            note->DueDate = query.TextView(dueDate);
            note->EntryDate = query.TextView(entryDate);
            note->Priority = query.Int64(priority);
            changed.Check(query, priority, "Priority", row);
            note->Varozora = query.Int64(varozora);
            changed.Check(query, varozora, "Varozora", row);
            note->Stage = query.Int64(stage);
            changed.Check(query, stage, "Stage", row);
            note->StartedDate = query.TextView(startedDate);
            note->Title = query.TextView(title);
            loaded.push_back(std::move(note));
        }
        notice = changed.Message();
    } catch (const DatabaseError& error) {
        const int primary = error.Number() & 0xff;
        return ReadFailure{error.what(), primary == SQLITE_BUSY || primary == SQLITE_LOCKED};
    }
    return std::nullopt;
}

// Moves the file, and the side files SQLite keeps with it (a journal holds pages of it), to
// "<file>.unreadable-<date>-<time>" in its folder; answers that name.
std::string MoveAside(const std::string& path) {
    // Never from under another program's transaction: its journal must stay where it looks.
    const std::unique_ptr<WriteLock> lock = WriteLock::Required(path, path);
    const std::string aside = FilesAside::FreeName(path, NoteStore::UnreadableMark);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        throw IoError::FromErrno("cannot move " + QuotedText(path) + " aside");
    // Under the lock, SQLite has rolled back or folded in what lay beside the file, and what
    // lies there now is the lock's own.
    if (!lock)
        for (const char* suffix : ReplacedFile::SideFileSuffixes)
            ::rename((path + suffix).c_str(), (aside + suffix).c_str());
    return aside;
}

// What this run now knows to stand in the file, to tell another program's later rows by.
template <typename Rows> void RecordStored(const std::string& target, const Rows& rows) {
    StoredVersion::Record(target);
    StoredRows::Record(target, rows);
}

// What `step` answers for the notes file in the data folder, or why that folder cannot be made.
template <typename Step> auto OnDataFile(Step step) -> decltype(step(FileLocation(""))) {
    FileLocation file("");
    try {
        file = DataFolder::SQLiteFile();
    } catch (const IoError& error) {
        return DataFolder::CreateFailedPrefix + std::string(error.what());
    }
    return step(file);
}

} // namespace

std::optional<std::string> NoteStore::Load(NoteList& notes) {
    return OnDataFile([&](const FileLocation& file) { return Load(file, notes); });
}

std::optional<std::string> NoteStore::Load(const FileLocation& file, NoteList& notes) {
    return Read(file, notes, false);
}

std::optional<std::string> NoteStore::LoadKept(NoteList& notes) {
    return OnDataFile([&](const FileLocation& file) { return LoadKept(file, notes); });
}

std::optional<std::string> NoteStore::LoadKept(const FileLocation& file, NoteList& notes) {
    if (!IsKept(file))
        return std::nullopt;
    return Read(file, notes, true);
}

bool NoteStore::FoundHeld(const FileLocation& file) {
    return HeldFiles().count(FileReplacement::Target(file.NativePath())) > 0;
}

bool NoteStore::FoundChanged(const FileLocation& file) {
    return ChangedFiles().count(FileReplacement::Target(file.NativePath())) > 0;
}

std::optional<std::string> NoteStore::ReadStored(const FileLocation& file, NoteList& notes,
                                                 std::optional<std::string>& movedAside) {
    std::vector<NoteRef> loaded;
    std::optional<std::string> notice;
    const std::string target = FileReplacement::Target(file.NativePath());
    struct stat status;
    if (::stat(target.c_str(), &status) == 0) {
        if (auto failure = ReadRows(target, loaded, notice, BusyTimeoutMilliseconds)) {
            if (failure->Locked) {
                HeldFiles().insert(target);
                return failure->Message;
            }
            // As at the load: a file that cannot be read is never lost, nor written over.
            try {
                const std::string aside = MoveAside(target);
                movedAside = "Another program changed " + QuotedText(target) +
                             " so that its notes cannot be read, so it was moved aside to " +
                             QuotedText(aside) +
                             " and a new Notes.sqlite begun: " + failure->Message;
            } catch (const IoError& error) {
                return failure->Message + " (" + error.what() + ")";
            }
        }
    }
    RecordStored(target, loaded);
    notes.ReplaceAll(std::move(loaded));
    return std::nullopt;
}

bool NoteStore::IsKept() {
    try {
        return IsKept(DataFolder::SQLiteFile());
    } catch (const IoError&) {
        return false;
    }
}

bool NoteStore::IsKept(const FileLocation& file) {
    return KeptFiles().count(file.NativePath()) ||
           KeptFiles().count(FileReplacement::Target(file.NativePath()));
}

void NoteStore::Keep(const FileLocation& file) {
    KeptFiles().insert(file.NativePath());
    KeptFiles().insert(FileReplacement::Target(file.NativePath()));
}

std::optional<std::string> NoteStore::Read(const FileLocation& file, NoteList& notes, bool again) {
    const std::string path = file.NativePath();
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            // Nothing stored that a rewrite could replace.
            Release(path);
            RecordStored(FileReplacement::Target(path), std::vector<NoteRef>());
            return std::nullopt;
        }
        const IoError error = IoError::FromErrno("cannot reach " + QuotedText(path));
        if (again)
            return std::nullopt; // the rewrite that follows says the file is kept
        Keep(file);
        return "The notes could not be read, and " + QuotedText(path) +
               " is left as it is and will not be overwritten: " + error.what();
    }
    const std::string target = FileReplacement::Target(path);
    // Gathered aside, so that a file that cannot be read to its end leaves the list as it was.
    std::vector<NoteRef> loaded;
    std::optional<std::string> notice;
    // Read again at a command: a file still held must not keep the user waiting each time.
    const std::optional<ReadFailure> failure = ReadRows(
        path, loaded, notice, again ? RetryBusyTimeoutMilliseconds : BusyTimeoutMilliseconds);
    if (!failure) {
        Release(path);
        RecordStored(target, loaded);
        // The notes added while the file could not be read come after the stored ones.
        if (again)
            loaded.insert(loaded.end(), notes.begin(), notes.end());
        notes.ReplaceAll(std::move(loaded));
        return notice;
    }
    if (failure->Locked) {
        KeptFiles().insert(target);
        if (again)
            return std::nullopt;
        return "The notes could not be read while another program holds " + QuotedText(target) +
               "; it is left as it is and will not be overwritten: " + failure->Message;
    }
    std::string aside;
    try {
        aside = MoveAside(target);
    } catch (const IoError& error) {
        KeptFiles().insert(target);
        if (again)
            return std::nullopt;
        return "The notes could not be read, and " + QuotedText(target) +
               " is left as it is and will not be overwritten (" + error.what() +
               "): " + failure->Message;
    }
    Release(path);
    RecordStored(target, std::vector<NoteRef>());
    std::string message = "The notes could not be read, so the file was moved aside to " +
                          QuotedText(aside) + " and a new Notes.sqlite begun: " + failure->Message;
    if (auto failed = Rewrite(file, notes))
        message += "\n" + *failed;
    return message;
}

std::optional<std::string> NoteStore::Rewrite(const NoteList& notes) {
    return OnDataFile([&](const FileLocation& file) { return Rewrite(file, notes); });
}

std::optional<std::string> NoteStore::Rewrite(const FileLocation& file, const NoteList& notes) {
    // A link stays a link: the file it names is the one replaced.
    const std::string target = FileReplacement::Target(file.NativePath());
    ChangedFiles().erase(target);
    if (IsKept(file))
        return OverwriteFailedPrefix + QuotedText(target) +
               " could not be read when the notes were loaded and is kept as it is";

    std::unique_ptr<TemporaryFile> temporary;
    try {
        temporary = std::make_unique<TemporaryFile>(target);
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
        SyncFile(temporary->Path(), "cannot write " + QuotedText(target), false);
    } catch (const IoError& error) {
        return ExportFailedPrefix + std::string(error.what());
    }

    // SQLite's lock on the old file, held until the new one has taken its name: no other
    // program is in the middle of a transaction on it, and none of its files are in use.
    std::unique_ptr<WriteLock> lock;
    struct stat status;
    const bool exists = ::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    if (exists) {
        lock =
            WriteLock::OnDatabase(target, HeldFiles().count(target) ? RetryBusyTimeoutMilliseconds
                                                                    : BusyTimeoutMilliseconds);
        if (lock && !lock->Taken()) {
            HeldFiles().insert(target);
            return OverwriteFailedPrefix + lock->InUse(target);
        }
        HeldFiles().erase(target);
    }
    // Rows another program committed since would go with the old file: they are read in first.
    if (StoredVersion::Changed(target, lock.get())) {
        ChangedFiles().insert(target);
        return OverwriteFailedPrefix + std::string("another program changed ") +
               QuotedText(target) + " since it was read";
    }
    // Side files without their database belong to no one's transaction any more, and SQLite
    // would play a stale journal back into the new file.
    if (!exists)
        ReplacedFile::RemoveSideFiles(target);
    if (::rename(temporary->Path().c_str(), target.c_str()) != 0)
        return OverwriteFailedPrefix +
               std::string(IoError::FromErrno("cannot replace " + QuotedText(target)).what());
    temporary->Keep();
    RecordStored(target, notes);
    try {
        SyncFile(FileLocation(target).Parent().NativePath(),
                 "cannot write the folder of " + QuotedText(target), true);
    } catch (const IoError& error) {
        return OverwriteFailedPrefix + std::string(error.what());
    }
    return std::nullopt;
}
