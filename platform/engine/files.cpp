/*
 * Creates owner-only folders, and replaces, reads and tidies files in them through POSIX calls and
 * streams. WriteAtomic first prepares the folder, then fills a temporary beside the target and
 * renames it into place, so the target itself is not opened for writing. RemoveStaleTemporaries
 * finds leftovers by the same marker that WriteAtomic puts in the name.
 */
#include "platform/engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";

// Takes the error number as an argument, because cleanup done before reporting may overwrite
// errno. The result is false so that callers can return the call itself.
bool Fail(std::string* error, std::string what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

// write may take only part of the data: after 4 of 10 bytes the view shrinks to the remaining 6.
// EINTR means nothing was written, so the same range is tried again.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool Files::EnsurePrivateDirectory(const std::filesystem::path& dir, std::string* error) {
    if (dir.empty()) return Fail(error, "empty folder path", ENOENT);
    // Missing parents are made owner-only too: a fresh ~/.local/share must not open the way.
    std::filesystem::path made;
    for (const auto& part : dir) {
        made /= part;
        // Prefixes are tried in turn: a, a/b, a/b/c. EEXIST is also what a non-folder gives, and
        // in the last place the stat below catches that.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return Fail(error, "cannot create " + made.string(), errno);
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return Fail(error, "cannot stat " + dir.string(), errno);
    if (!S_ISDIR(st.st_mode)) return Fail(error, dir.string() + " is not a folder", ENOTDIR);
    if (st.st_uid != ::geteuid()) {
        if (error) *error = dir.string() + " belongs to another user";
        return false;
    }
    // Mode 0755 & 0077 gives 0055, so the folder is set to 0700. Parents that already existed keep
    // their mode.
    if ((st.st_mode & 0077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return Fail(error, "cannot restrict " + dir.string(), errno);
    return true;
}

bool Files::WriteAtomic(const std::filesystem::path& path, std::string_view contents, std::string* error,
                        Durability durability) {
    const bool flushed = durability == Durability::Flushed;
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    if (!EnsurePrivateDirectory(dir, error)) return false;

    std::string pattern = path.string() + std::string(kTempMarker) + "XXXXXX";
    // mkostemp writes the generated name back into its argument, so it needs a writable,
    // terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);  // made 0600 whatever the umask
    if (fd < 0) return Fail(error, "cannot create a temporary beside " + path.string(), errno);
    auto abandon = [&](std::string what) {
        // Saved first, since close and unlink may overwrite errno.
        int err = errno;
        ::close(fd);
        ::unlink(name.data());
        return Fail(error, std::move(what), err);
    };
    if (::fchmod(fd, 0600) != 0) return abandon("cannot restrict " + std::string(name.data()));
    if (!WriteAll(fd, contents)) return abandon("cannot write " + std::string(name.data()));
    if (flushed && ::fsync(fd) != 0) return abandon("cannot flush " + std::string(name.data()));
    if (::close(fd) != 0) {
        // abandon is not used from here on, as it would close fd a second time.
        int err = errno;
        ::unlink(name.data());
        return Fail(error, "cannot close " + std::string(name.data()), err);
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(name.data());
        return Fail(error, "cannot replace " + path.string(), err);
    }
    if (!flushed) return true;
    // The rename is durable only once the folder itself is flushed.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void Files::RestrictFile(const std::filesystem::path& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link fails the regular-file test and its target
    // is left alone.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
    if ((st.st_mode & 0077) != 0) ::chmod(path.c_str(), 0600);
}

void Files::RemoveStaleTemporaries(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::string prefix = path.filename().string() + std::string(kTempMarker);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Six is the length of the XXXXXX part: for save.json the prefix has 14 characters and a
        // match has 20. Only the name is checked, so this must not run during another WriteAtomic
        // of the same path.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

std::optional<std::string> Files::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return std::move(out).str();
}

}  // namespace engine
