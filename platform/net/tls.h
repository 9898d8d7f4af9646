#pragma once
// The trust setting shared by every HTTPS request and WSS connection. Peers are always
// verified; the system's trust store always counts, and a CA file, when set, adds its
// certificates as further trust anchors (the sandbox's own CA).
#include <string>

namespace net {

// Process-wide; "" removes the extra anchor. Applies to connections opened afterwards.
void SetCaFile(std::string path);
std::string CaFile();

// False, with one line naming the file and why, when `path` is missing, not a file or cannot be
// read; every connection would fail on it otherwise, each with its own error.
bool CheckCaFile(const std::string& path, std::string& error);

// The system's hashed CA folder, which stays trusted next to the CA file: libcurl's built-in
// one, else OpenSSL's default (SSL_CERT_DIR honoured).
const std::string& SystemCaDirectory();

}  // namespace net
