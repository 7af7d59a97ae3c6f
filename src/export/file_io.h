#pragma once

// The system calls the file writer is made of, shared by the writer (file_writer.cpp), its recovery
// copies (rewrite_recovery.cpp) and the clearing of what killed writers left (writer_files.cpp).
// Paths are the system's bytes; every function returns 0 or an errno unless it says otherwise.

#include <QByteArray>

#include <string>
#include <sys/stat.h>

namespace sig {

// An open file descriptor, closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    ~Descriptor();
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now; the error of the close, or 0.
    int close();
    // Hands the descriptor over, open, and forgets it.
    int release();
    // Closes what it holds and holds `fd` instead.
    void reset(int fd);

private:
    int m_fd;
};

// The folder part of a path, with its final slash; empty for a bare name in the working folder.
std::string folderOf(const std::string &path);
// The last part of a path, after its folder.
std::string nameOf(const std::string &path);

// Every byte at `offset` on, however many calls it takes; a short write is followed by another,
// which says why the disk took no more.
int writeAll(int fd, const QByteArray &bytes, off_t offset);
// The whole content from the start.
int readAll(int fd, QByteArray &bytes);
// Flushes a folder's entries, so that a rename or a new name in it survives a crash. Best effort:
// some file systems cannot sync a folder.
void syncFolder(const std::string &folder);

// Renames `from` to `to` only while nothing has the name `to` (EEXIST otherwise, `from` left). Where
// the file system cannot rename so, `to` is made a second link, then `from` is removed.
int renameWithoutReplacing(const std::string &from, const std::string &to);

// A new temporary file beside `path`, named as writer_files.h says, created with the mode any new
// file gets (0666 less the umask) and open for writing. It is locked before this returns, and its
// name is still its own, so nobody clearing the folder takes it for a dead writer's while the
// descriptor is open. Sets `name`; returns the descriptor, or -1 with errno set.
int createLockedTemporary(const std::string &path, std::string &name);

// Whether the writer that made the file open as `fd` (on the kernel whose boot `boot` names) is gone,
// so that its file may be cleared: its lock is free (and is now held through `fd`) and it ran on this
// boot of this kernel; where a lock cannot tell, the file (`seen`) is more than a day old.
bool writerIsGone(int fd, const QByteArray &boot, const struct stat &seen);

} // namespace sig
