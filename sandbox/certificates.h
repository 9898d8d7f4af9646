#pragma once
// One throw-away CA and a server certificate signed by it, made fresh for each process: P-256
// keys, the server valid for 127.0.0.1, ::1 and localhost, from a day ago for a few days.
#include <optional>
#include <string>

namespace sandbox {

struct TlsIdentity {
    std::string caCertPem;      // the trust anchor a client sets as its CA file
    std::string serverCertPem;  // leaf, signed by the CA
    std::string serverKeyPem;   // PKCS#8, unencrypted
};

// nullopt with *error set when OpenSSL refuses a step.
std::optional<TlsIdentity> MakeTlsIdentity(std::string* error = nullptr);

}  // namespace sandbox
