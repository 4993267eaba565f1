/*
 * Keeps, for each path, a process-wide list of digests of note rows, and compares such a list with
 * the rows stored and listed now. Record hashes each row's ten fields through DigestOf and
 * replaces the path's list. Of hands back a copy of that list, or an empty one. Compare treats the
 * recorded digests as a multiset, so rows are matched by digest alone and two notes with equal
 * fields count as the same row.
 */
#include "store/StoredRows.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>

namespace {

// FNV-1a over every field; texts with their lengths, so that no two fields run into each other.
class Digest {
public:
    void Add(const void* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            value_ ^= static_cast<const unsigned char*>(bytes)[i];
            value_ *= 1099511628211ull;
        }
    }
    // Hashes the eight bytes of the number as they lie in memory.
    void Add(std::int64_t number) { Add(&number, sizeof number); }
    void Add(std::string_view text) {
        Add(static_cast<std::int64_t>(text.size()));
        Add(text.data(), text.size());
    }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

std::uint64_t DigestOf(const Note& note) {
    Digest digest;
    digest.Add(note.Priority);
    digest.Add(note.Category);
    digest.Add(note.Title.View());
    digest.Add(note.Details.View());
    digest.Add(note.Stage);
    digest.Add(note.Varozora);
    digest.Add(note.EntryDate.View());
    digest.Add(note.DueDate.View());
    digest.Add(note.StartedDate.View());
    digest.Add(note.CompletionDate.View());
    return digest.Value();
}

std::map<std::string, StoredRows::Digests>& Recorded() {
    // Allocated once and never deleted, so the map outlives every static destructor.
    static auto* recorded = new std::map<std::string, StoredRows::Digests>();
    return *recorded;
}

template <typename Iterator>
void RecordRows(const std::string& path, Iterator begin, Iterator end) {
    StoredRows::Digests digests;
    digests.reserve(static_cast<std::size_t>(end - begin));
    for (Iterator note = begin; note != end; ++note)
        digests.push_back(DigestOf(**note));
    // Replaces any earlier list for the path instead of adding to it.
    Recorded()[path] = std::move(digests);
}

} // namespace

void StoredRows::Record(const std::string& path, const std::vector<NoteRef>& rows) {
    RecordRows(path, rows.begin(), rows.end());
}

void StoredRows::Record(const std::string& path, const NoteList& rows) {
    RecordRows(path, rows.begin(), rows.end());
}

StoredRows::Digests StoredRows::Of(const std::string& path) {
    auto found = Recorded().find(path);
    return found != Recorded().end() ? found->second : Digests();
}

// Example: before {A, A, B}, stored {A, C}, listed {A, B, B}. A uses up one of its two counts and
// C goes to Added, which leaves A:1 and B:1. The listed counts are A:1 and B:2, so GoneButListed
// is min(1,1) + min(1,2) = 2.
StoredRows::Difference StoredRows::Compare(const Digests& before, const NoteList& stored,
                                           const NoteList& listed) {
    std::unordered_map<std::uint64_t, std::size_t> left;
    for (std::uint64_t digest : before)
        ++left[digest];
    Difference difference;
    for (const NoteRef& note : stored) {
        auto found = left.find(DigestOf(*note));
        if (found != left.end() && found->second > 0)
            --found->second;
        else
            difference.Added.push_back(note);
    }
    std::unordered_map<std::uint64_t, std::size_t> inList;
    for (const NoteRef& note : listed)
        ++inList[DigestOf(*note)];
    for (const auto& [digest, count] : left) {
        auto found = inList.find(digest);
        if (found != inList.end())
            difference.GoneButListed += std::min(count, found->second);
    }
    return difference;
}
