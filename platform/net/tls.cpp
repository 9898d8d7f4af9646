#include "platform/net/tls.h"

#include <curl/curl.h>
#include <openssl/x509.h>

#include <cstdlib>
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
    std::lock_guard lock(g_mutex);
    return g_caFile;
}

const std::string& SystemCaDirectory() {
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
