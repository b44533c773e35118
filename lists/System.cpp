/*
 * Moves bytes between the program and its descriptors, consoles and files, with one half compiled
 * for Windows and the other for POSIX, and reports failures as errno values that ReasonText words
 * in French. A Channel tells Read and Write which route to take: straight to the descriptor,
 * through UTF-16 for a Windows console, or through a code page for some Windows pipes.
 * ReplacingFile is written once, over helpers that both halves define under the same names. Its
 * Open must come first, then the caller's writing, then Commit, and the destructor removes what
 * was not committed.
 */
#include "System.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lists::system {

std::string ReasonText(int error) {
    // The reasons that reading and writing a file, a pipe, a terminal or a device can give;
    // the C library would give them in English.
    switch (error) {
    case ENOENT:
        return "fichier ou dossier introuvable";
    case EISDIR:
        return "c'est un dossier";
    case ENAMETOOLONG:
        return "nom de fichier trop long";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    case EACCES:
    case EPERM:
        return "permission refusée";
    case EBADF:
        return "descripteur de fichier non valable";
    case EINVAL:
        return "argument non valable : on ne lit ni n'écrit ainsi dans ce fichier";
    case EIO:
        return "erreur d'entrée-sortie";
    case ENOSPC:
        return "plus de place sur le disque";
    case EBUSY:
        return "fichier occupé : est-il ouvert dans un autre programme ?";
#ifdef EDQUOT
    // Not every C library defines this errno, nor the other guarded ones below; without the guards
    // the switch would not compile there.
    case EDQUOT:
        return "quota de disque dépassé";
#endif
    case EFBIG:
        return "fichier trop gros";
    case EPIPE:
        return "le lecteur de la sortie s'est arrêté";
    case EAGAIN:
        return "ressource momentanément indisponible (entrée ou sortie non bloquante)";
    case EFAULT:
        return "adresse non valable";
    case ENOMEM:
        return "mémoire insuffisante";
    case ENXIO:
    case ENODEV:
        return "périphérique introuvable";
    case EROFS:
        return "système de fichiers en lecture seule";
#ifdef ECONNRESET
    case ECONNRESET:
        return "connexion réinitialisée par l'autre côté";
#endif
#ifdef ENOTCONN
    case ENOTCONN:
        return "le point de connexion n'est pas connecté";
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
        return "délai d'attente dépassé";
#endif
#ifdef ESTALE
    case ESTALE:
        return "fichier distant devenu inaccessible";
#endif
#ifdef ENOBUFS
    case ENOBUFS:
        return "plus de mémoire tampon disponible";
#endif
    // A value with no wording of its own still shows its number: 9999 gives "erreur du système n°
    // 9999".
    default:
        return "erreur du système n° " + std::to_string(error);
    }
}

namespace {

// What stands under a name decides how ReplacingFile::Open writes it: through a temporary file for
// Missing and Regular, not at all for Directory, directly for Other.
enum class FileKind { Missing, Regular, Directory, Other };

} // namespace

#ifdef _WIN32

namespace {

// The handle still belongs to the descriptor, so it is released through Close and must not be
// closed by itself.
HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// A UTF-8 byte gives at most one UTF-16 unit, so a buffer of as many units as bytes is enough for
// a single conversion, then cut to what was produced: "é" is 2 bytes and leaves 1 unit. Empty
// input and a failed conversion both give an empty text.
std::wstring Utf16Of(const char* data, std::size_t size) {
    const int length = static_cast<int>(std::min<std::size_t>(size, INT_MAX / 2));
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    const int units = MultiByteToWideChar(CP_UTF8, 0, data, length, text.data(), length);
    text.resize(static_cast<std::size_t>(std::max(units, 0)));
    return text;
}

std::string Utf8Of(const wchar_t* data, std::size_t units) {
    // The cap keeps three times the length within the int that the conversion takes as its buffer
    // size.
    const int length = static_cast<int>(std::min<std::size_t>(units, INT_MAX / 4));
    // Three bytes a unit is the worst case: "€" is 1 unit and 3 bytes, while a character outside
    // the basic plane is 2 units and only 4 bytes.
    std::string text(static_cast<std::size_t>(length) * 3, '\0');
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, data, length, text.data(),
                                          static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<std::size_t>(std::max(bytes, 0)));
    return text;
}

// The reason a write failed. The C library says some of the system's reasons as another
// errno: a pipe whose reader is gone as EINVAL, an output open for reading only as EBADF.
int WriteErrorOf(int error) {
    // To be called right after the failed _write, before another call changes _doserrno. Write
    // sets it to 0 beforehand, so that a code left by an earlier failure is not taken for this
    // one's; a code not listed here keeps the C library's errno.
    switch (_doserrno) {
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
        return EPIPE;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return error;
    }
}

// What a console read gave that did not fit the caller's buffer yet.
std::string pendingConsoleInput;

} // namespace

Channel ChannelOf(int fd) {
    const HANDLE handle = HandleOf(fd);
    DWORD mode = 0;
    // GetConsoleMode succeeds on a console handle alone, so its success is the test and the mode
    // itself is not used. Files, pipes and the NUL device fail it.
    return {fd, handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0};
}

Channel OutputChannelOf(int fd) {
    Channel channel = ChannelOf(fd);
    // GetConsoleOutputCP gives 0 to a process without a console.
    if (const UINT codePage = GetConsoleOutputCP(); !channel.console && codePage != 0 &&
                                                    codePage != CP_UTF8 &&
                                                    GetFileType(HandleOf(fd)) == FILE_TYPE_PIPE) {
        // With a console in code page 850, a pipe gets 850, while a file keeps 0; under code page
        // 65001, which is UTF-8, the pipe keeps 0 too and Write passes the bytes through
        // unchanged.
        channel.codePage = codePage;
    }
    return channel;
}

bool IsInteractive(int fd) {
    return ChannelOf(fd).console;
}

std::uint64_t BytesLeftInFile(int fd) {
    struct _stat64 status {};
    if (_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return 0;
    }
    const __int64 at = _lseeki64(fd, 0, SEEK_CUR);
    // An offset at or past the end must give 0, since the difference would otherwise turn into a
    // huge unsigned number. In a file of 100 bytes, offset 30 gives 70 and offset 120 gives 0.
    return at < 0 || at >= status.st_size ? 0 : static_cast<std::uint64_t>(status.st_size - at);
}

std::int64_t Position(int fd) {
    struct _stat64 status {};
    // The kind is checked before seeking because an offset means nothing on a pipe or a device.
    if (_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return -1;
    }
    return _lseeki64(fd, 0, SEEK_CUR);
}

bool Seek(int fd, std::int64_t position) {
    return _lseeki64(fd, position, SEEK_SET) == position;
}

int OpenForReading(const std::string& name, int& error) {
    const std::wstring wide = Utf16Of(name.data(), name.size());
    // The wide call takes any Unicode name, whatever the process's code page. Binary mode keeps
    // line ends as they are and stops a 0x1A byte from ending the file.
    const int fd = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
    error = fd < 0 ? errno : 0;
    return fd;
}

namespace {

// A stat that fails for whatever reason counts as Missing and leaves `mode` untouched; Open then
// goes on to create its file, which gives its own error if it fails.
FileKind KindOf(const std::string& name, unsigned& mode) {
    struct _stat64 status {};
    if (_wstat64(Utf16Of(name.data(), name.size()).c_str(), &status) != 0) {
        return FileKind::Missing;
    }
    // Only the read and write bits are kept, the ones that _wchmod can set.
    mode = status.st_mode & (_S_IREAD | _S_IWRITE);
    switch (status.st_mode & _S_IFMT) {
    case _S_IFREG:
        return FileKind::Regular;
    case _S_IFDIR:
        return FileKind::Directory;
    default:
        return FileKind::Other;
    }
}

// With `exclusive`, a name already taken fails with EEXIST instead of being emptied, which is what
// a temporary file needs. Without it, what exists is opened and truncated.
int OpenNew(const std::string& name, bool exclusive, int& error) {
    const int fd = _wopen(Utf16Of(name.data(), name.size()).c_str(),
                          _O_WRONLY | _O_CREAT | _O_BINARY | (exclusive ? _O_EXCL : _O_TRUNC),
                          _S_IREAD | _S_IWRITE);
    error = fd < 0 ? errno : 0;
    return fd;
}

int OpenToSync(const std::string& name) {
    // Opened for writing too, although nothing is written: _commit flushes through the handle, and
    // Windows asks for write access to do so.
    return _wopen(Utf16Of(name.data(), name.size()).c_str(), _O_RDWR | _O_BINARY);
}

std::string FileNamed(const std::string& name) {
    return name;
}

bool Sync(int fd) {
    return _commit(fd) == 0;
}

void SetMode(const std::string& name, unsigned mode) {
    _wchmod(Utf16Of(name.data(), name.size()).c_str(), static_cast<int>(mode));
}

bool RenameOver(const std::string& from, const std::string& to, int& error) {
    // The replace flag is needed because a move onto an existing file is refused by default.
    // Write-through makes the call return only once the move is on the disk.
    if (MoveFileExW(Utf16Of(from.data(), from.size()).c_str(),
                    Utf16Of(to.data(), to.size()).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
        return true;
    }
    switch (GetLastError()) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        error = EBUSY; // another program has the file open
        break;
    case ERROR_ACCESS_DENIED:
        error = EACCES;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        error = ENOSPC;
        break;
    // The system's codes are not errno values and ReasonText could not word them, so the ones not
    // listed become a general input-output error.
    default:
        error = EIO;
    }
    return false;
}

void RemoveFile(const std::string& name) {
    _wunlink(Utf16Of(name.data(), name.size()).c_str());
}

unsigned long ProcessNumber() {
    return GetCurrentProcessId();
}

} // namespace

void Close(int fd) {
    _close(fd);
}

// A console read may bring more than the caller has room for, so the rest waits in
// pendingConsoleInput and is served before the console is asked again. With `size` 4, typing
// "abcdef" and Enter gives "abcd", then "ef" with the two line-end bytes. That string is not tied
// to a descriptor: it assumes a single console input, read by one thread at a time.
std::ptrdiff_t Read(const Channel& channel, char* data, std::size_t size, int& error) {
    if (channel.console) {
        const HANDLE console = HandleOf(channel.fd);
        if (pendingConsoleInput.empty()) {
            wchar_t units[4096];
            DWORD count = 0;
            if (ReadConsoleW(console, units, 4096, &count, nullptr) == 0) {
                error = EIO;
                return -1;
            }
            if (count > 0 && units[0] == L'\x1A') {
                return 0; // Ctrl+Z at the start of a line ends the input
            }
            pendingConsoleInput = Utf8Of(units, count);
        }
        const std::size_t taken = std::min(size, pendingConsoleInput.size());
        std::memcpy(data, pendingConsoleInput.data(), taken);
        pendingConsoleInput.erase(0, taken);
        return static_cast<std::ptrdiff_t>(taken);
    }
    // _read refuses a count above INT_MAX. A shorter read is within the contract, and the caller
    // asks again for the rest.
    const int count =
        _read(channel.fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    if (count < 0) {
        error = errno;
    }
    return count;
}

std::ptrdiff_t Write(const Channel& channel, const char* data, std::size_t size, int& error) {
    if (channel.console) {
        const HANDLE console = HandleOf(channel.fd);
        // Whole lines reach here, so no character is cut in two.
        const std::wstring text = Utf16Of(data, size);
        DWORD written = 0;
        if (WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written,
                          nullptr) == 0) {
            error = EIO;
            return -1;
        }
        // The caller counts UTF-8 bytes, not UTF-16 units, so `written` cannot be the answer: "é"
        // is 2 bytes but 1 unit.
        return static_cast<std::ptrdiff_t>(size);
    }
    if (channel.codePage != 0) {
        // Whole lines here too; a character the code page lacks becomes its nearest or "?".
        const std::wstring text = Utf16Of(data, size);
        const int units = static_cast<int>(text.size());
        // This first call has no buffer and only measures; the second one fills a string of
        // exactly that length.
        const int length = WideCharToMultiByte(channel.codePage, 0, text.data(), units, nullptr, 0,
                                               nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(std::max(length, 0)), '\0');
        WideCharToMultiByte(channel.codePage, 0, text.data(), units, bytes.data(), length, nullptr,
                            nullptr);
        // The converted bytes must all go out here. A partial count in the code page's bytes could
        // not be turned into a position in the caller's UTF-8, so the answer is either the whole
        // `size` or -1.
        for (std::size_t done = 0; done < bytes.size();) {
            _doserrno = 0;
            const int count =
                _write(channel.fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
            // A count of 0 is treated as a failure, or the loop could turn forever. An interrupted
            // write is tried again: its -1 adds nothing to `done`.
            if (count <= 0 && !(count < 0 && errno == EINTR)) {
                error = count < 0 ? WriteErrorOf(errno) : EIO;
                return -1;
            }
            done += static_cast<std::size_t>(std::max(count, 0));
        }
        return static_cast<std::ptrdiff_t>(size);
    }
    _doserrno = 0;
    const int count =
        _write(channel.fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    if (count < 0) {
        error = WriteErrorOf(errno);
    }
    return count;
}

void PrepareStandardStreams() {
    // To be done before the first read or write. In text mode the C library would write each line
    // feed as two bytes and take a 0x1A byte for the end of the input.
    for (const int fd : {0, 1, 2}) {
        (void)_setmode(fd, _O_BINARY);
    }
}

std::vector<std::string> Utf8Arguments(int argc, const wchar_t* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(Utf8Of(argv[i], std::wcslen(argv[i])));
    }
    return arguments;
}

#else

Channel ChannelOf(int fd) {
    // A terminal takes UTF-8 bytes like a file, so no output needs converting here and `console`
    // stays false even for a terminal. This is why IsInteractive asks isatty rather than the
    // channel.
    return {fd, false, 0};
}

Channel OutputChannelOf(int fd) {
    return ChannelOf(fd);
}

bool IsInteractive(int fd) {
    return isatty(fd) != 0;
}

std::uint64_t BytesLeftInFile(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return 0;
    }
    // Moving by 0 from the current place only reports the offset; nothing is skipped.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at < 0 || at >= status.st_size ? 0 : static_cast<std::uint64_t>(status.st_size - at);
}

std::int64_t Position(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return -1;
    }
    return ::lseek(fd, 0, SEEK_CUR);
}

bool Seek(int fd, std::int64_t position) {
    return ::lseek(fd, static_cast<off_t>(position), SEEK_SET) == position;
}

int OpenForReading(const std::string& name, int& error) {
    int fd = -1;
    // Opening a named pipe or a slow device can wait, and a signal may break the wait: the call is
    // then made again. O_CLOEXEC keeps the descriptor from programs started later.
    do {
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    error = fd < 0 ? errno : 0;
    return fd;
}

namespace {

FileKind KindOf(const std::string& name, unsigned& mode) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) {
        return FileKind::Missing;
    }
    // The permission bits along with set-user, set-group and sticky, without the bits that tell
    // the file's type.
    mode = status.st_mode & 07777;
    return S_ISREG(status.st_mode)   ? FileKind::Regular
           : S_ISDIR(status.st_mode) ? FileKind::Directory
                                     : FileKind::Other;
}

int OpenNew(const std::string& name, bool exclusive, int& error) {
    int fd = -1;
    do {
        // 0666 is narrowed by the user's umask, as for an ordinary new file. When a target already
        // existed, Commit later gives the file that target's mode instead.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC),
                    0666);
    } while (fd < 0 && errno == EINTR);
    error = fd < 0 ? errno : 0;
    return fd;
}

int OpenToSync(const std::string& name) {
    // Reading is enough here: fsync accepts a descriptor that was not opened for writing.
    return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

// The file a name stands for: a link's target (/dev/stdout's file, when it is one), so that
// the file is replaced and the link stays; the name itself otherwise.
std::string FileNamed(const std::string& name) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return name;
    }
    // With a null buffer realpath allocates the result, hence the free below. A link whose target
    // does not exist makes it fail, and the name is then used as given.
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (resolved == nullptr) {
        return name;
    }
    std::string file(resolved);
    std::free(resolved);
    return file;
}

bool Sync(int fd) {
    return ::fsync(fd) == 0;
}

void SetMode(const std::string& name, unsigned mode) {
    ::chmod(name.c_str(), static_cast<mode_t>(mode));
}

bool RenameOver(const std::string& from, const std::string& to, int& error) {
    // rename swaps the name in one step, so another program opening the target finds the old file
    // or the new one, never a partial one. It works only within one file system.
    if (::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    error = errno;
    return false;
}

void RemoveFile(const std::string& name) {
    ::unlink(name.c_str());
}

unsigned long ProcessNumber() {
    return static_cast<unsigned long>(::getpid());
}

} // namespace

void Close(int fd) {
    ::close(fd);
}

std::ptrdiff_t Read(const Channel& channel, char* data, std::size_t size, int& error) {
    ssize_t count = 0;
    do {
        count = ::read(channel.fd, data, size);
    } while (count < 0 && errno == EINTR); // a signal came before any byte: read again
    if (count < 0) {
        error = errno;
    }
    return count;
}

std::ptrdiff_t Write(const Channel& channel, const char* data, std::size_t size, int& error) {
    // One attempt only: a count below `size` leaves the caller to write the rest.
    const ssize_t count = ::write(channel.fd, data, size);
    if (count < 0) {
        error = errno;
    }
    return count;
}

void PrepareStandardStreams() {
    // With the signal ignored, writing to a pipe without a reader gives -1 and EPIPE, which
    // ReasonText can word.
    std::signal(SIGPIPE, SIG_IGN); // a closed output is reported, not a silent death
}

#endif

// The descriptor is closed first because Windows does not normally delete a file that is still
// open. A direct target is not a temporary file and is left alone; an empty path means that there
// is nothing to remove.
ReplacingFile::~ReplacingFile() {
    CloseDescriptor();
    if (!direct_ && !committed_ && !path_.empty()) {
        RemoveFile(path_);
    }
}

bool ReplacingFile::Open(int& error) {
    target_ = FileNamed(target_);
    unsigned mode = 0;
    switch (KindOf(target_, mode)) {
    case FileKind::Directory:
        error = EISDIR;
        return false;
    case FileKind::Other:
        // A device or a pipe exists already, so it is opened without `exclusive`. Path gives its
        // own name, and Commit has nothing to rename.
        direct_ = true;
        path_ = target_;
        fd_ = OpenNew(target_, false, error);
        return fd_ >= 0;
    case FileKind::Regular:
        keepMode_ = true;
        mode_ = mode;
        break;
    case FileKind::Missing:
        break;
    }
    // Beside the target, so that the rename stays on its file system; a dot first, so that
    // a listing of the folder does not show it while it is written.
    const std::size_t slash = target_.find_last_of(
#ifdef _WIN32
        "/\\:"
#else
        "/"
#endif
    );
    // For "out/liste.csv" the slash is at 3 and the name starts at 4, giving
    // "out/.liste.csv.ribkey-1234-0" in process 1234. On Windows the colon counts as well, so
    // "C:liste.csv" splits after the drive.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Shared by all instances and atomic, so two files written at once in one process get
    // different names; the process number separates one running process from another.
    static std::atomic<unsigned long> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = target_.substr(0, nameStart) + "." + target_.substr(nameStart) + ".ribkey-" +
                std::to_string(ProcessNumber()) + "-" + std::to_string(counter++);
        fd_ = OpenNew(path_, true, error);
        // Only a name already taken is worth another try, for instance a file left by a past
        // process with the same number. Other errors stop the loop at once, and 100 tries bound
        // it.
        if (fd_ >= 0 || error != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        // The path must not stay set: the destructor would remove a file that this object did not
        // create. An empty path also makes Commit fail with EBADF.
        path_.clear();
        return false;
    }
    return true;
}

void ReplacingFile::CloseDescriptor() {
    if (fd_ >= 0) {
        Close(fd_);
        // Forgetting the number makes a second call do nothing; closing it twice could close
        // another file that has since been given the same number.
        fd_ = -1;
    }
}

// The order matters: the bytes reach the disk before the new file takes the target's name, so a
// crash does not leave that name on unwritten data. A failure before or at the rename leaves the
// target alone, and the destructor then removes the temporary file.
bool ReplacingFile::Commit(int& error) {
    if (path_.empty()) {
        error = EBADF;
        return false;
    }
    if (direct_) {
        CloseDescriptor();
        committed_ = true;
        return true;
    }
    // A writer that closed the file may have put another in its place: synced by its name.
    if (fd_ < 0) {
        fd_ = OpenToSync(path_);
    }
    if (fd_ < 0 || !Sync(fd_)) {
        error = errno != 0 ? errno : EIO;
        CloseDescriptor();
        return false;
    }
    // Windows does not normally rename a file that is still open, so the descriptor goes before
    // the move.
    CloseDescriptor();
    if (keepMode_) {
        // Set before the rename, so that the target does not appear under other permissions even
        // briefly, and after the sync, since a read-only mode would stop OpenToSync from opening
        // the file on Windows.
        SetMode(path_, mode_);
    }
    if (!RenameOver(path_, target_, error)) {
        return false;
    }
    // Set only once the rename has succeeded: from here the temporary name no longer exists and
    // the destructor has nothing to remove.
    committed_ = true;
    return true;
}

} // namespace lists::system
