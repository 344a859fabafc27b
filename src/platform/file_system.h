// The file layer: files and directories in the DOS manner, over which every operation works.
#ifndef ZOTA_PLATFORM_FILE_SYSTEM_H_
#define ZOTA_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zota {

// Names are formed as the board forms them: a directory, a backslash and a file name. "\" and
// "/" both separate components; each component is found as written, else case-insensitively.
// A created file takes its last component as formed. Every call raises a Failure (with the
// failure code mapped from the OS, and the name as given) when it cannot do its work.
//
// Symbolic links. The calls that may meet a file of the board or of the sysop take the policy
// as an argument (Links): the board's files, ZOTA.CFG and the report file may be links, as sysops
// place them, and are used with Links::kFollow. The program's own files in the caller directory
// are used with Links::kRefuse, and every call without the argument serves only them: none
// follows a link in place of the file, since whoever can write that directory could otherwise
// have a run write, as the user it runs as, any file a link names. Such a call raises
// LinkRefused naming the link and leaves the link and what it names alone; a listing with
// Links::kFollow lists a link as it stands, and CreateNewFile and Delete remove a link itself,
// by its name. The record reads always follow links: they serve the board's files alone.
//
// Hard links. A file the program writes is never written through another name of it (a link
// made by hand, a backup made with `cp -al`): working files are made anew, files are replaced
// by a rename, and AppendWhole with Links::kRefuse appends to a copy where the file has other
// names. A file that is only read, locked or replaced is used whatever its number of links.
//
// Modes. A file that replaces another takes over the other's permission bits, and its owner
// and group where the run may give them (WritableFile::TakeAttributes); a new file follows the
// umask.

// What a file written to replace another takes over from it.
struct FileAttributes {
  std::uint32_t mode = 0;  // the permission bits (no set-id or sticky bits)
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
};

// How a call meets a symbolic link where the file should be.
enum class Links {
  kFollow,  // uses the file the link names (a listing lists the link as it stands)
  kRefuse,  // raises LinkRefused naming it
};

// How the last component of a name is looked for when it is not there as written: in upper
// and in lower case always, in any other spelling only with kAll. Looking for any other spelling
// lists the whole directory, which a file about to be created must not cost: the walks create
// one per tally file, and listing a directory of 10,000 files takes milliseconds.
enum class Spellings { kAll, kCommon };

// What ReadFileInto read.
struct FileRead {
  std::size_t size = 0;  // the content is the first `size` bytes of the buffer
  // The file's, for the TakeAttributes of a file written to replace it, without another look at
  // it; nullopt from a file layer without modes.
  std::optional<FileAttributes> attributes;
};

// A file open for sequential writing. Writes may be buffered until Sync or Close.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual void Append(std::string_view data) = 0;
  // Flushes what was appended and makes it durable (fsync).
  virtual void Sync() = 0;
  // Hands what was appended to the system and starts writing it to the disk without waiting
  // for it: a SyncFileSystem that follows then has less left to wait for. Makes nothing
  // durable by itself.
  virtual void StartWriteBack() {}
  // Gives the file the permission bits of `attributes`, and their owner and group where the run
  // may give them (as root; the group alone when it is one of the run's); before the file is
  // synced, so that it reaches the disk with them. A file layer without modes ignores it.
  virtual void TakeAttributes(const FileAttributes& /*attributes*/) {}
  // Flushes and closes; a failure of the flush is raised here. A failure of the close itself
  // after a Sync with nothing appended since is not: the data is on the disk. Safe to call
  // twice.
  virtual void Close() = 0;
};

// A file of fixed-length records opened read-only.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies the bytes of [offset, offset + n) that lie within the file to `buffer`; returns how
  // many were copied (fewer near the end, 0 beyond it).
  virtual std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t n) = 0;
};

// A held lock; released when destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

enum class LockMode { kShared, kExclusive };

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole content of a file. 53 (kFileNotFound) when it is missing, 76 (kPathNotFound) when its
  // directory is.
  std::string ReadFile(const std::string& name, Links links) {
    std::string content;
    content.resize(ReadFileInto(name, links, content).size);
    return content;
  }
  // ReadFile into `buffer`, for a caller that reads many files one after another: the buffer is
  // grown when the file needs more room and never shrunk, so that one allocation serves file
  // after file.
  virtual FileRead ReadFileInto(const std::string& name, Links links, std::string& buffer) = 0;
  // Creates the file, or empties it when it exists.
  virtual std::unique_ptr<WritableFile> CreateFile(const std::string& name) = 0;
  // Opens for appending, creating a missing file. When a Ctrl-Z stands among the last 128
  // bytes, writing starts at the first such Ctrl-Z (it and what follows are overwritten).
  virtual std::unique_ptr<WritableFile> AppendFile(const std::string& name, Links links) = 0;
  // Creates a working file anew, under its name as formed: what stands under that name is
  // removed first (a link itself, never what it names), then the file is created exclusively,
  // so that nothing made in the meantime is ever written through.
  virtual std::unique_ptr<WritableFile> CreateNewFile(const std::string& name) = 0;
  // CreateNewFile for a file that is to replace `replaced` (by Replace, or in place of what
  // stands at `name` when the two are one): it takes the attributes of the ordinary file that
  // stands at `replaced` (TakeAttributes), if one does; `replaced` is looked for as a name
  // written anew is. A symbolic link at `replaced` raises LinkRefused, before anything is made.
  virtual std::unique_ptr<WritableFile> CreateReplacement(const std::string& name,
                                                          const std::string& /*replaced*/) {
    return CreateNewFile(name);
  }
  // Opens a record file read-only for its first `most` bytes: a longer file reads as one of
  // that length, and no more of it is mapped (a sparse file may be larger than the address
  // space). A missing file reads as empty and is not created; a missing directory is 76.
  virtual std::unique_ptr<RecordSource> OpenRecords(const std::string& name,
                                                    std::uint64_t most) = 0;
  // The same for the whole file.
  std::unique_ptr<RecordSource> OpenRecords(const std::string& name) {
    return OpenRecords(name, std::numeric_limits<std::uint64_t>::max());
  }
  // Reads up to `n` bytes at `offset` of a record file in one step, keeping nothing open: for
  // one record of each of many files, where mapping each would cost more than the read itself.
  // Returns how many were read (fewer near the end, none beyond it or when the file is missing,
  // which is not created); a missing directory is 76.
  virtual std::size_t ReadRecordsAt(const std::string& name, std::uint64_t offset, char* buffer,
                                    std::size_t n) {
    return OpenRecords(name)->ReadAt(offset, buffer, n);
  }
  // True when an ordinary file of that name exists, the last component looked for in
  // `spellings`: Spellings::kCommon for a file as ZOTA creates its own, so that a missing one
  // costs no listing of its directory. A link there is refused (LinkRefused) or followed to
  // the file it names, as `links` says.
  virtual bool FileExists(const std::string& name, Spellings spellings, Links links) = 0;
  // Renames; never replaces: 58 (kFileAlreadyExists) when `to` exists, 53 (kFileNotFound) when
  // `from` is missing.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Renames over an existing `to` in one atomic step (the only replacing rename). `from` keeps
  // its own attributes: a working file that CreateReplacement made has those of `to` already.
  virtual void Replace(const std::string& from, const std::string& to) = 0;
  // Deletes a file; 53 (kFileNotFound) when it is missing.
  virtual void Delete(const std::string& name) = 0;
  // The ordinary files and symbolic links of a directory (no directories, no dot-files)
  // matching a DOS wildcard pattern, names upper-cased, in ascending order with digit runs
  // compared as numbers. The directory is listed once. A missing directory is 76. With
  // Links::kRefuse, LinkRefused for the first link met whose name matches.
  virtual std::vector<std::string> ListMatches(const std::string& directory,
                                               std::string_view pattern, Links links) = 0;
  // ListMatches of the names matching any of `patterns`, from one listing, with each name as
  // it stands in the directory: not upper-cased, and every spelling of a name listed (ZOTA2.DAT
  // and zota2.dat are two entries where the file system tells them apart). A caller that names
  // a file as listed finds it as written, with no lookup in other spellings. In the order of
  // ListMatches (two spellings of one name next to each other).
  virtual std::vector<std::string> ListEntries(const std::string& directory,
                                               std::initializer_list<std::string_view> patterns,
                                               Links links) = 0;
  // Makes the creations, renames and deletions made so far in `directory` durable (an fsync of
  // the directory).
  virtual void SyncDirectory(const std::string& directory) = 0;
  // Makes everything written so far on the file system that holds `directory` durable in one
  // step, the files' content and every directory's entries (syncfs): one wait for a whole batch
  // of files in place of one per file.
  virtual void SyncFileSystem(const std::string& directory) = 0;
  // Appends `text` in one write (creating a missing file; the Ctrl-Z rule of AppendFile) and
  // makes it durable, the file's name included when the file is new. When that fails, the file
  // is put back as it was (its length, the bytes the append overwrote; a file it created is
  // removed) before the failure is raised, so a failed append leaves nothing of itself. With
  // Links::kRefuse, a file with other hard links is appended to in a copy (with its attributes)
  // that takes its name by a rename, so that the other names keep what they held.
  virtual void AppendWhole(const std::string& name, std::string_view text, Links links) = 0;
  // Takes a lock on the named file (created when missing, never renamed), waiting at most
  // `timeout_ms` for it; nullptr when the time ran out. An exclusive lock that waits goes before
  // the shared ones asked for after it. The system releases a lock of a killed process.
  virtual std::unique_ptr<FileLock> Lock(const std::string& name, LockMode mode,
                                         int timeout_ms) = 0;
  // Takes an exclusive lock on the `count` bytes from `first` of the named lock file (created
  // when missing, never renamed), waiting at most `timeout_ms`; nullptr when the time ran out.
  // The bytes are apart from those Lock uses (0 and 1), so that a run holding Lock shared can
  // have one part of the store to itself. The system releases it with a killed process too.
  virtual std::unique_ptr<FileLock> LockRange(const std::string& name, std::uint64_t first,
                                              std::uint64_t count, int timeout_ms) = 0;
};

// The board's way of naming a file in a directory: the directory, a backslash and the name.
inline std::string JoinName(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  joined += '\\';
  joined += name;
  return joined;
}

}  // namespace zota

#endif  // ZOTA_PLATFORM_FILE_SYSTEM_H_
