/*
 * Keeps the process-wide CA path behind a mutex, tests whether such a file can be read, and works
 * out the system's certificate folder. Setting a path does not check it; the check is a separate
 * call. A process reset clears the path.
 */
#include "platform/net/tls.h"

#include <curl/curl.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/engine/process_state.h"

namespace net {
namespace {

std::mutex g_mutex;
std::string g_caFile;

}  // namespace

void SetCaFile(std::string path) {
    std::lock_guard lock(g_mutex);
    g_caFile = std::move(path);
}

std::string CaFile() {
    // Returns a copy made under the lock, so a later SetCaFile cannot change the string a caller
    // is using.
    std::lock_guard lock(g_mutex);
    return g_caFile;
}

bool CheckCaFile(const std::string& path, std::string& error) {
    auto fail = [&](const char* why) {
        error = "the CA file " + path + " (tls.ca-file) cannot be used: " + why;
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    char byte = 0;
    // A directory can be opened read-only too, so fstat has to rule it out.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const ssize_t n = regular ? ::read(fd, &byte, 1) : -1;
    // Saved here because close may overwrite errno.
    const int readErrno = errno;
    ::close(fd);
    if (!regular) return fail("not a file");
    if (n < 0) return fail(std::strerror(readErrno));
    if (n == 0) return fail("it is empty");
    return true;
}

const std::string& SystemCaDirectory() {
    // Worked out on the first call and then kept, so later changes to the environment variable
    // have no effect.
    static const std::string directory = [] {
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        if (info && info->capath && *info->capath) return std::string(info->capath);
        if (const char* env = std::getenv(X509_get_default_cert_dir_env()); env && *env) return std::string(env);
        return std::string(X509_get_default_cert_dir());
    }();
    return directory;
}

namespace {
const bool kReset = engine::OnProcessReset([] { SetCaFile(""); });
}  // namespace

}  // namespace net
