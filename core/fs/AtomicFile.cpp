#include "core/fs/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fs/HostText.h"
#include "core/fs/SystemError.h"

namespace folivo {

namespace fs = std::filesystem;

namespace {

Error IoError(const char* what, const fs::path& path, int err) {
    return Error{std::string(what) + ": " + DisplayPath(path) + " (" + SystemErrorReason(err) + ")"};
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A new file gets the permissions an ordinary create would give it; a
// replaced one keeps its own.
mode_t ModeFor(const fs::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A save's temporary file is named with this and six characters of
// mkstemp's; short and fixed in length, so a target name of the longest
// length the folder allows can still be written.
constexpr std::string_view kTempPrefix = ".folivo-";

bool IsTempName(const std::string& name) {
    return name.size() == kTempPrefix.size() + 6 && name.starts_with(kTempPrefix) &&
           std::all_of(name.begin() + kTempPrefix.size(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A save holds its temporary file locked from its creation until it has
// the target's name. One that no save holds was left by a save that was
// killed or lost its power, and goes now. On a file system without locks
// they all stay.
void RemoveAbandonedTemps(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsTempName(it->path().filename().string())) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// Makes and locks a temporary file in the folder. Another save's clearing
// can take the file between the two steps; then it is made again.
int MakeTemp(const fs::path& folder, std::string& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        path = (folder / (std::string(kTempPrefix) + "XXXXXX")).string();
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st {};
        if (::flock(fd, LOCK_EX) != 0 || (::fstat(fd, &st) == 0 && st.st_nlink > 0)) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace

Status ReplaceFileContents(const fs::path& requested, std::string_view bytes) {
    // Replace what a link points at, not the link itself.
    std::error_code ec;
    fs::path target = fs::weakly_canonical(requested, ec);
    if (ec) target = requested;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();

    RemoveAbandonedTemps(folder);
    std::string tempName;
    int fd = MakeTemp(folder, tempName);
    if (fd < 0) return IoError("ファイルを作成できません", target, errno);
    const fs::path temp = tempName;

    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Status(IoError(what, target, err));
    };
    if (::fchmod(fd, ModeFor(target)) != 0) return fail("ファイルを作成できません");
    if (!WriteAll(fd, bytes)) return fail("ファイルに書き込めません");
    if (::fsync(fd) != 0) return fail("ファイルをディスクに書き出せません");
    // The lock stays with this copy of the descriptor until the rename.
    const int keeper = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    auto release = [keeper] {
        if (keeper >= 0) ::close(keeper);
    };
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        release();
        return IoError("ファイルに書き込めません", target, err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        release();
        return IoError("ファイルを置き換えられません", target, err);
    }
    release();
    // Make the rename itself durable. Until the folder is on disk a power
    // cut can still take the new file away, so a failure here is a failed
    // save; a file system that cannot sync folders (EINVAL) has nothing to
    // wait for.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const int synced = ::fsync(dir);
        const int err = errno;
        ::close(dir);
        if (synced != 0 && err != EINVAL) return IoError("ファイルをディスクに書き出せません", target, err);
    }
    return {};
}

Result<std::string> ReadFileContents(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return IoError("ファイルを開けません", file, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return IoError("ファイルを開けません", file, err);
    }
    std::string bytes;
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return IoError("ファイルを読めません", file, err);
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace folivo
