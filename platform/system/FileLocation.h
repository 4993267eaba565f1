#pragma once

#include <string>

// A place in the file system, named by its path, whether or not anything is there yet.
//
// Usage: build one from a path, or walk from another with Child()/Parent(); ask Exists() and
// IsFolder(); change the disk with CreateAsFolder(), Remove() and CopyFileTo(). The changing calls
// raise IoError with errno's number and a message naming the path, so a caller can show
// "<its prefix>: " + error.what() and go on.
class FileLocation {
public:
    explicit FileLocation(std::string path);

    // The entry `name` inside this folder (nothing is checked or created).
    FileLocation Child(const std::string& name) const;
    // The folder that holds this entry; the root is its own parent.
    FileLocation Parent() const;
    // The last component of the path.
    std::string Name() const;
    const std::string& NativePath() const { return path_; }

    bool Exists() const;
    bool IsFolder() const;

    // Makes this folder. A folder that is already there counts as made.
    // The new folder gets `mode` less the user's umask.
    void CreateAsFolder(unsigned mode = 0777) const;
    // Deletes the file, or the folder when it is empty.
    void Remove() const;
    // Copies this file's bytes to a new file at `destination`, which must not exist yet (so a copy
    // onto itself can never truncate its own source). A failed copy leaves no partial file behind.
    void CopyFileTo(const FileLocation& destination) const;

    bool operator==(const FileLocation& other) const { return path_ == other.path_; }
    bool operator!=(const FileLocation& other) const { return path_ != other.path_; }

private:
    std::string path_;
};
