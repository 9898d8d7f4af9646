#include "sandbox/certificates.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>

namespace sandbox {
namespace {

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

X509Ptr ReadPem(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509Ptr cert(PEM_read_bio_X509(bio, nullptr, nullptr, nullptr));
    BIO_free(bio);
    return cert;
}

// The leaf verifies against the CA for the loopback names the clients use, and for no other.
TEST(Certificates, ServerChainsToTheCaForLoopbackNames) {
    std::string error;
    auto identity = MakeTlsIdentity(&error);
    ASSERT_TRUE(identity) << error;
    X509Ptr ca = ReadPem(identity->caCertPem);
    X509Ptr leaf = ReadPem(identity->serverCertPem);
    ASSERT_TRUE(ca && leaf);

    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, ca.get());
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, store, leaf.get(), nullptr);
    X509_STORE_CTX_set_purpose(ctx, X509_PURPOSE_SSL_SERVER);
    X509_VERIFY_PARAM_set_flags(X509_STORE_CTX_get0_param(ctx), X509_V_FLAG_X509_STRICT);
    EXPECT_EQ(X509_verify_cert(ctx), 1)
        << X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx));
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(store);

    EXPECT_EQ(X509_check_ip_asc(leaf.get(), "127.0.0.1", 0), 1);
    EXPECT_EQ(X509_check_ip_asc(leaf.get(), "::1", 0), 1);
    EXPECT_EQ(X509_check_host(leaf.get(), "localhost", 0, 0, nullptr), 1);
    EXPECT_NE(X509_check_host(leaf.get(), "example.com", 0, 0, nullptr), 1);

    EVP_PKEY* key = X509_get0_pubkey(leaf.get());
    char group[32] = {};
    ASSERT_EQ(EVP_PKEY_get_group_name(key, group, sizeof group, nullptr), 1);
    EXPECT_STREQ(group, "prime256v1");

    // Valid since yesterday, and still in a few days.
    std::time_t now = std::time(nullptr);
    std::time_t earlier = now - 23 * 3600;
    std::time_t later = now + 3 * 24 * 3600;
    EXPECT_LT(X509_cmp_time(X509_get0_notBefore(leaf.get()), &earlier), 0);
    EXPECT_GT(X509_cmp_time(X509_get0_notAfter(leaf.get()), &later), 0);
}

}  // namespace
}  // namespace sandbox
