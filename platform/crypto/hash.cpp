#include "platform/crypto/hash.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <memory>

namespace crypto {
namespace {

struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct MacCtxFree {
    void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

const EVP_MD* Sha256Algorithm() {
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(
        EVP_MD_fetch(nullptr, "SHA256", nullptr), &EVP_MD_free);
    return md.get();
}

EVP_MAC* HmacAlgorithm() {
    static const std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(
        EVP_MAC_fetch(nullptr, "HMAC", nullptr), &EVP_MAC_free);
    return mac.get();
}

EVP_MD_CTX* DigestContext() {
    thread_local std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    return ctx.get();
}

// The digest parameter is set on the context's first use only; later inits keep it and change
// the key alone.
struct MacContext {
    std::unique_ptr<EVP_MAC_CTX, MacCtxFree> ctx;
    bool digestSet = false;
};

MacContext& HmacContext() {
    thread_local MacContext context{
        std::unique_ptr<EVP_MAC_CTX, MacCtxFree>(
            HmacAlgorithm() ? EVP_MAC_CTX_new(HmacAlgorithm()) : nullptr),
        false};
    return context;
}

// OpenSSL reads a null key as "keep the previous key", so an empty key needs a real pointer.
const unsigned char* NonNull(const std::uint8_t* p) {
    static const unsigned char kNothing = 0;
    return p ? p : &kNothing;
}

}  // namespace

// The algorithms are built into OpenSSL's default provider; should a call still fail, the
// digest stays all zero, which never verifies against a real one.
Sha256Digest Sha256(ByteView data) {
    Sha256Digest out{};
    EVP_MD_CTX* ctx = DigestContext();
    const EVP_MD* md = Sha256Algorithm();
    unsigned int length = 0;
    if (ctx && md && EVP_DigestInit_ex2(ctx, md, nullptr) == 1 &&
        EVP_DigestUpdate(ctx, NonNull(data.data()), data.size()) == 1 &&
        EVP_DigestFinal_ex(ctx, out.data(), &length) == 1 && length == out.size()) {
        return out;
    }
    return Sha256Digest{};
}

std::string Sha256Hex(ByteView data) {
    return ToHex(Sha256(data));
}

Sha256Digest HmacSha256(ByteView key, ByteView data) {
    Sha256Digest out{};
    MacContext& context = HmacContext();
    if (!context.ctx) return out;
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>("SHA256"), 0),
        OSSL_PARAM_construct_end()};
    if (EVP_MAC_init(context.ctx.get(), NonNull(key.data()), key.size(),
                     context.digestSet ? nullptr : params) != 1) {
        return Sha256Digest{};
    }
    context.digestSet = true;
    std::size_t length = 0;
    if (EVP_MAC_update(context.ctx.get(), NonNull(data.data()), data.size()) != 1 ||
        EVP_MAC_final(context.ctx.get(), out.data(), &length, out.size()) != 1 ||
        length != out.size()) {
        return Sha256Digest{};
    }
    return out;
}

std::string HmacSha256Hex(ByteView key, ByteView data) {
    return ToHex(HmacSha256(key, data));
}

}  // namespace crypto
