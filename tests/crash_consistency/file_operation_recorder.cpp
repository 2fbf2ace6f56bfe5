// Loaded with LD_PRELOAD into a program under test: every call that changes files beneath one folder
// (creating, writing, truncating, flushing, closing, renaming, removing) is let through to the C library
// and, when it succeeds, written down as one line of a log, so that a test can replay the sequence and
// ask what a power cut at each step would have left on the device.
//
// RECORD_FILE_OPERATIONS_UNDER names the folder (an absolute path), RECORD_FILE_OPERATIONS_TO the log.
// Without both, everything is let through unrecorded. Paths are written relative to the folder, written
// bytes in hexadecimal. A call on anything outside the folder is not written down. What the library
// cannot see (the C library's own internal calls, such as stdio's writes) the test still notices: the
// replayed calls must end at the very tree the program left.
//
// Everything here runs inside other programs' calls, before and while their own code runs: no
// allocation, no C++ runtime, no recursion into the calls being recorded (the log is written with the
// system call itself).

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Descriptors from 0 to 4095 are tracked. One beneath the folder with a higher number is logged as
// unrecordable, so the gap shows in the log.
constexpr int kMostTrackedDescriptors = 4096;

// The initial values are all constants, so the object is ready before any constructor runs, and
// calls made early in the program's start find it in a valid state.
struct Recorder {
    // Set once Start has been tried, whether or not recording came of it; `enabled` tells whether
    // it did.
    bool ready = false;
    bool enabled = false;
    char root[PATH_MAX] = {};
    // Length of `root` after its trailing slashes are cut, which Beneath uses as the prefix
    // length.
    size_t rootLength = 0;
    int logDescriptor = -1;
    // Descriptors opened on something beneath the folder, whose writes and flushes are written down.
    bool tracked[kMostTrackedDescriptors] = {};
};

Recorder recorder;

// Looks a function up at its first use and keeps it in `slot`. RTLD_NEXT searches the libraries
// after this one; an ordinary lookup could find the wrapper itself and recurse without end.
template <typename Function>
Function Real(Function& slot, const char* name) {
    if (slot == nullptr) {
        slot = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    }
    return slot;
}

// Goes through syscall because write() is replaced below, and calling it would come back into the
// recorder. A short write is continued from where it stopped; an error or a zero count ends the
// attempt.
void WriteRaw(const char* text, size_t length) {
    while (length > 0) {
        const long count = syscall(SYS_write, recorder.logDescriptor, text, length);
        if (count <= 0) {
            return;
        }
        text += count;
        length -= static_cast<size_t>(count);
    }
}

// Each wrapper calls this first, since the program may open files before any set-up of this
// library could be relied on. Later calls return at once.
void Start() {
    if (recorder.ready) {
        return;
    }
    // Set before the work, so a recorded call made from within the set-up would return here
    // instead of starting it again.
    recorder.ready = true;
    const char* root = getenv("RECORD_FILE_OPERATIONS_UNDER");
    const char* log = getenv("RECORD_FILE_OPERATIONS_TO");
    if (root == nullptr || log == nullptr || root[0] != '/' || strlen(root) >= PATH_MAX) {
        return;
    }
    strcpy(recorder.root, root);
    recorder.rootLength = strlen(root);
    // With "/tmp/run//" the root becomes "/tmp/run", so that Beneath can expect either the end of
    // the path or a slash right after the prefix. A lone "/" is kept.
    while (recorder.rootLength > 1 && recorder.root[recorder.rootLength - 1] == '/') {
        recorder.root[--recorder.rootLength] = '\0';
    }
    // O_APPEND puts each write at the log's current end, also when several processes share the
    // log. O_CLOEXEC keeps the descriptor out of programs started by exec, which open the log for
    // themselves if they load this library.
    recorder.logDescriptor =
        static_cast<int>(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    recorder.enabled = recorder.logDescriptor >= 0;
}

// Joins `path` to the folder it is relative to (the working folder, or the one `base` is open on) and
// drops "." and ".." lexically. False when the result cannot be formed.
bool Absolute(int base, const char* path, char (&result)[PATH_MAX]) {
    // Twice PATH_MAX, because a folder and a relative path are joined before ".." parts shorten
    // them.
    char joined[2 * PATH_MAX];
    if (path[0] == '/') {
        if (strlen(path) >= sizeof joined) {
            return false;
        }
        strcpy(joined, path);
    } else {
        char folder[PATH_MAX];
        if (base == AT_FDCWD) {
            if (syscall(SYS_getcwd, folder, sizeof folder) < 0) {
                return false;
            }
        } else {
            char link[64];
            // Linux shows the path a descriptor is open on as a link under /proc/self/fd.
            // readlinkat does not end its result with a zero byte, so one byte is held back for
            // it.
            snprintf(link, sizeof link, "/proc/self/fd/%d", base);
            const long length = syscall(SYS_readlinkat, AT_FDCWD, link, folder, sizeof folder - 1);
            if (length <= 0) {
                return false;
            }
            folder[length] = '\0';
        }
        if (snprintf(joined, sizeof joined, "%s/%s", folder, path) >= static_cast<int>(sizeof joined)) {
            return false;
        }
    }
    // Builds `result` part by part: "/work/a/../b/./c" grows to "/work/a", falls back to "/work"
    // at "..", and ends as "/work/b/c". The path itself is not looked up on disk, so this also
    // works for a name that has just been removed or renamed away.
    size_t length = 0;
    const char* part = joined;
    while (*part != '\0') {
        while (*part == '/') {
            ++part;
        }
        const char* end = part;
        while (*end != '\0' && *end != '/') {
            ++end;
        }
        const size_t partLength = static_cast<size_t>(end - part);
        if (partLength == 0 || (partLength == 1 && part[0] == '.')) {
        } else if (partLength == 2 && part[0] == '.' && part[1] == '.') {
            // Takes off the last part and then its slash. At the top there is nothing to take, so
            // "/.." stays "/".
            while (length > 0 && result[length - 1] != '/') {
                --length;
            }
            if (length > 0) {
                --length;
            }
        } else {
            // Counts the slash and the part, and leaves one byte for the terminating zero.
            if (length + 1 + partLength >= PATH_MAX) {
                return false;
            }
            result[length++] = '/';
            memcpy(result + length, part, partLength);
            length += partLength;
        }
        part = end;
    }
    // Everything was dropped or the path was just slashes, so the result is the root folder.
    if (length == 0) {
        result[length++] = '/';
    }
    result[length] = '\0';
    return true;
}

// The path relative to the folder ("." for the folder itself), or null when it lies outside.
const char* Beneath(int base, const char* path, char (&buffer)[PATH_MAX]) {
    if (!recorder.enabled || path == nullptr || !Absolute(base, path, buffer)) {
        return nullptr;
    }
    if (strncmp(buffer, recorder.root, recorder.rootLength) != 0) {
        return nullptr;
    }
    const char* rest = buffer + recorder.rootLength;
    if (*rest == '\0') {
        return ".";
    }
    // The prefix has to end at a whole name: with the root "/tmp/run", "/tmp/run/a" gives "a",
    // while "/tmp/runner/a" leaves "ner/a" and lies outside.
    if (*rest != '/') {
        return nullptr;
    }
    return rest + 1;
}

// The range check comes before the array access, so -1 or a descriptor past the table gives false.
bool Tracked(int descriptor) {
    return recorder.enabled && descriptor >= 0 && descriptor < kMostTrackedDescriptors &&
           recorder.tracked[descriptor];
}

void Note(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats one line on the stack and sends it with its newline in a single piece. A line that does
// not fit is replaced by "unrecordable", so that a cut path is never taken for a real one.
void Note(const char* format, ...) {
    char line[PATH_MAX * 2 + 64];
    va_list arguments;
    va_start(arguments, format);
    // One byte is kept back from vsnprintf, so the newline fits where the terminating zero was.
    const int length = vsnprintf(line, sizeof line - 1, format, arguments);
    va_end(arguments);
    if (length < 0 || static_cast<size_t>(length) >= sizeof line - 1) {
        WriteRaw("unrecordable\n", 13);
        return;
    }
    line[length] = '\n';
    WriteRaw(line, static_cast<size_t>(length) + 1);
}

// An offset of -1 stands for a write at the descriptor's own position; pwrite passes its real
// offset. The byte 0xA7 becomes "a7", high half first.
void NoteWrite(int descriptor, long long offset, const void* data, size_t count) {
    char head[64];
    const int length = snprintf(head, sizeof head, "write %d %lld ", descriptor, offset);
    static const char digits[] = "0123456789abcdef";
    // One line, however long: the text is sent in pieces, so no buffer has to hold it whole.
    char line[4096 + 2];
    size_t used = 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    WriteRaw(head, static_cast<size_t>(length));
    for (size_t index = 0; index < count; ++index) {
        line[used++] = digits[bytes[index] >> 4];
        line[used++] = digits[bytes[index] & 15];
        // Sends after 4096 digits, which is 2048 bytes of data. The count is even at each check,
        // so the limit is met exactly, and the two spare bytes leave room for the final newline.
        if (used == sizeof line - 2) {
            WriteRaw(line, used);
            used = 0;
        }
    }
    line[used++] = '\n';
    WriteRaw(line, used);
}

// Takes the real call's result as `descriptor` and hands it back, so a wrapper can return this
// directly. Folders opened to be flushed are tracked like files, and the folder itself is logged
// as ".".
int NoteOpen(int base, const char* path, int flags, int descriptor) {
    if (descriptor < 0) {
        return descriptor;
    }
    // The logging makes calls that may change errno, so it is put back and the program sees what
    // the real call left.
    const int saved = errno;
    char buffer[PATH_MAX];
    if (const char* relative = Beneath(base, path, buffer)) {
        if (descriptor < kMostTrackedDescriptors) {
            recorder.tracked[descriptor] = true;
            // Flags are written in octal.
            Note("open %d %o %s", descriptor, static_cast<unsigned>(flags), relative);
        } else {
            Note("unrecordable descriptor %d %s", descriptor, relative);
        }
    }
    errno = saved;
    return descriptor;
}

// O_TMPFILE contains the O_DIRECTORY bit, so all its bits are compared; otherwise a plain folder
// open would match, and the wrapper would read a mode argument that the caller never passed.
bool TakesMode(int flags) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);
// The slots below start as null, which Real takes as not yet looked up.
OpenFunction realOpen, realOpen64;
OpenAtFunction realOpenAt, realOpenAt64;
int (*realCreat)(const char*, mode_t);
ssize_t (*realWrite)(int, const void*, size_t);
ssize_t (*realPwrite)(int, const void*, size_t, off_t);
ssize_t (*realPwrite64)(int, const void*, size_t, off_t);
ssize_t (*realWritev)(int, const struct iovec*, int);
int (*realFtruncate)(int, off_t);
int (*realFtruncate64)(int, off_t);
int (*realFsync)(int);
int (*realFdatasync)(int);
void (*realSync)();
int (*realSyncfs)(int);
int (*realClose)(int);
int (*realRename)(const char*, const char*);
int (*realRenameAt)(int, const char*, int, const char*);
int (*realRenameAt2)(int, const char*, int, const char*, unsigned);
int (*realUnlink)(const char*);
int (*realUnlinkAt)(int, const char*, int);
int (*realRmdir)(const char*);
int (*realMkdir)(const char*, mode_t);
int (*realMkdirAt)(int, const char*, mode_t);
int (*realTruncate)(const char*, off_t);
int (*realLink)(const char*, const char*);
int (*realSymlink)(const char*, const char*);

// Needs two buffers, because each relative path points into its own. A move with both ends inside
// becomes one rename line, one end inside is unrecordable, and none inside is left out.
int NoteRename(int fromBase, const char* from, int toBase, const char* to, int result) {
    if (result != 0) {
        return result;
    }
    const int saved = errno;
    char fromBuffer[PATH_MAX];
    char toBuffer[PATH_MAX];
    const char* fromRelative = Beneath(fromBase, from, fromBuffer);
    const char* toRelative = Beneath(toBase, to, toBuffer);
    if (fromRelative != nullptr && toRelative != nullptr) {
        // Two paths on one line: the first ends at a tab, which no path here holds.
        Note("rename %s\t%s", fromRelative, toRelative);
    } else if (fromRelative != nullptr || toRelative != nullptr) {
        Note("unrecordable rename across the folder's edge");
    }
    errno = saved;
    return result;
}

// For calls that return 0 on success and name a path. `what` becomes the start of the line and may
// be several words, as in "unrecordable link".
int NotePath(const char* what, int base, const char* path, int result) {
    if (result != 0) {
        return result;
    }
    const int saved = errno;
    char buffer[PATH_MAX];
    if (const char* relative = Beneath(base, path, buffer)) {
        Note("%s %s", what, relative);
    }
    errno = saved;
    return result;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    Start();
    mode_t mode = 0;
    if (TakesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    // The real call is an argument, so it has finished before NoteOpen starts. Without O_CREAT or
    // O_TMPFILE the mode is passed as 0, and the C library does not use it.
    return NoteOpen(AT_FDCWD, path, flags, Real(realOpen, "open")(path, flags, mode));
}

int open64(const char* path, int flags, ...) {
    Start();
    mode_t mode = 0;
    if (TakesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return NoteOpen(AT_FDCWD, path, flags, Real(realOpen64, "open64")(path, flags, mode));
}

int openat(int base, const char* path, int flags, ...) {
    Start();
    mode_t mode = 0;
    if (TakesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return NoteOpen(base, path, flags, Real(realOpenAt, "openat")(base, path, flags, mode));
}

int openat64(int base, const char* path, int flags, ...) {
    Start();
    mode_t mode = 0;
    if (TakesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return NoteOpen(base, path, flags, Real(realOpenAt64, "openat64")(base, path, flags, mode));
}

int creat(const char* path, mode_t mode) {
    Start();
    // creat is defined as an open with these three flags, so the log needs no separate kind of
    // line.
    return NoteOpen(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, Real(realCreat, "creat")(path, mode));
}

ssize_t write(int descriptor, const void* data, size_t count) {
    Start();
    const ssize_t written = Real(realWrite, "write")(descriptor, data, count);
    if (written > 0 && Tracked(descriptor)) {
        const int saved = errno;
        // Logs the bytes that were accepted, not those asked for: if 100 are given and 60 written,
        // the line holds 60.
        NoteWrite(descriptor, -1, data, static_cast<size_t>(written));
        errno = saved;
    }
    return written;
}

ssize_t pwrite(int descriptor, const void* data, size_t count, off_t offset) {
    Start();
    const ssize_t written = Real(realPwrite, "pwrite")(descriptor, data, count, offset);
    if (written > 0 && Tracked(descriptor)) {
        const int saved = errno;
        // The offset is logged because pwrite neither uses nor moves the descriptor's position.
        NoteWrite(descriptor, offset, data, static_cast<size_t>(written));
        errno = saved;
    }
    return written;
}

ssize_t pwrite64(int descriptor, const void* data, size_t count, off_t offset) {
    Start();
    const ssize_t written = Real(realPwrite64, "pwrite64")(descriptor, data, count, offset);
    if (written > 0 && Tracked(descriptor)) {
        const int saved = errno;
        NoteWrite(descriptor, offset, data, static_cast<size_t>(written));
        errno = saved;
    }
    return written;
}

ssize_t writev(int descriptor, const struct iovec* pieces, int count) {
    Start();
    const ssize_t written = Real(realWritev, "writev")(descriptor, pieces, count);
    if (written > 0 && Tracked(descriptor)) {
        const int saved = errno;
        // A short writev may end inside a piece. With pieces of 4 and 6 bytes and 7 written, the
        // lines hold 4 and 3 bytes, and `left` reaches 0.
        size_t left = static_cast<size_t>(written);
        for (int piece = 0; piece < count && left > 0; ++piece) {
            const size_t length = pieces[piece].iov_len < left ? pieces[piece].iov_len : left;
            NoteWrite(descriptor, -1, pieces[piece].iov_base, length);
            left -= length;
        }
        errno = saved;
    }
    return written;
}

int ftruncate(int descriptor, off_t length) {
    Start();
    const int result = Real(realFtruncate, "ftruncate")(descriptor, length);
    if (result == 0 && Tracked(descriptor)) {
        const int saved = errno;
        // The cast matches %lld whatever type off_t is.
        Note("truncate %d %lld", descriptor, static_cast<long long>(length));
        errno = saved;
    }
    return result;
}

int ftruncate64(int descriptor, off_t length) {
    Start();
    const int result = Real(realFtruncate64, "ftruncate64")(descriptor, length);
    if (result == 0 && Tracked(descriptor)) {
        const int saved = errno;
        Note("truncate %d %lld", descriptor, static_cast<long long>(length));
        errno = saved;
    }
    return result;
}

int truncate(const char* path, off_t length) {
    Start();
    // The log's truncate lines name a descriptor and a length, and this call has only a path, so
    // it is marked as unrecordable.
    return NotePath("unrecordable truncate", AT_FDCWD, path, Real(realTruncate, "truncate")(path, length));
}

int fsync(int descriptor) {
    Start();
    const int result = Real(realFsync, "fsync")(descriptor);
    if (result == 0 && Tracked(descriptor)) {
        const int saved = errno;
        Note("fsync %d", descriptor);
        errno = saved;
    }
    return result;
}

int fdatasync(int descriptor) {
    Start();
    const int result = Real(realFdatasync, "fdatasync")(descriptor);
    if (result == 0 && Tracked(descriptor)) {
        const int saved = errno;
        Note("fdatasync %d", descriptor);
        errno = saved;
    }
    return result;
}

void sync() {
    Start();
    Real(realSync, "sync")();
    // Not tied to a descriptor, so it is logged whenever recording is on.
    if (recorder.enabled) {
        const int saved = errno;
        Note("sync");
        errno = saved;
    }
}

int syncfs(int descriptor) {
    Start();
    const int result = Real(realSyncfs, "syncfs")(descriptor);
    // The descriptor only picks a file system and need not be tracked; the line is the same as for
    // sync.
    if (result == 0 && recorder.enabled) {
        const int saved = errno;
        Note("sync");
        errno = saved;
    }
    return result;
}

int close(int descriptor) {
    Start();
    // Read before the real call and used after it to decide whether a line is due.
    const bool wasTracked = Tracked(descriptor);
    const int result = Real(realClose, "close")(descriptor);
    if (wasTracked) {
        // The descriptor is gone whatever close reports, and may be handed out again.
        const int saved = errno;
        recorder.tracked[descriptor] = false;
        Note("close %d", descriptor);
        errno = saved;
    }
    return result;
}

int rename(const char* from, const char* to) {
    Start();
    return NoteRename(AT_FDCWD, from, AT_FDCWD, to, Real(realRename, "rename")(from, to));
}

int renameat(int fromBase, const char* from, int toBase, const char* to) {
    Start();
    return NoteRename(fromBase, from, toBase, to, Real(realRenameAt, "renameat")(fromBase, from, toBase, to));
}

int renameat2(int fromBase, const char* from, int toBase, const char* to, unsigned flags) {
    Start();
    const int result = Real(realRenameAt2, "renameat2")(fromBase, from, toBase, to, flags);
    // With flags the call may swap the two names or refuse to replace one, which a plain rename
    // line cannot express. The 0 passed on is the success already checked here.
    if (flags != 0 && result == 0) {
        NotePath("unrecordable renameat2 flags", fromBase, from, 0);
        return result;
    }
    return NoteRename(fromBase, from, toBase, to, result);
}

int unlink(const char* path) {
    Start();
    return NotePath("unlink", AT_FDCWD, path, Real(realUnlink, "unlink")(path));
}

int unlinkat(int base, const char* path, int flags) {
    Start();
    // With AT_REMOVEDIR, unlinkat removes a folder, so it gets the same line as rmdir.
    return NotePath((flags & AT_REMOVEDIR) != 0 ? "rmdir" : "unlink", base, path,
                    Real(realUnlinkAt, "unlinkat")(base, path, flags));
}

int rmdir(const char* path) {
    Start();
    return NotePath("rmdir", AT_FDCWD, path, Real(realRmdir, "rmdir")(path));
}

int mkdir(const char* path, mode_t mode) {
    Start();
    return NotePath("mkdir", AT_FDCWD, path, Real(realMkdir, "mkdir")(path, mode));
}

int mkdirat(int base, const char* path, mode_t mode) {
    Start();
    return NotePath("mkdir", base, path, Real(realMkdirAt, "mkdirat")(base, path, mode));
}

int link(const char* from, const char* to) {
    Start();
    // Only the new name is checked and logged, since that is the entry the call adds.
    return NotePath("unrecordable link", AT_FDCWD, to, Real(realLink, "link")(from, to));
}

int symlink(const char* target, const char* path) {
    Start();
    // The target is just text stored in the link, so only the link's own path is resolved against
    // the folder.
    return NotePath("unrecordable symlink", AT_FDCWD, path, Real(realSymlink, "symlink")(target, path));
}

}  // extern "C"
