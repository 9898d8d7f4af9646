/*
 * Fills a buffer from OpenSSL's generator, in chunks because RAND_bytes takes its length as an
 * int; one failed chunk discards the whole result and sets the error.
 */
#include "platform/crypto/random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace crypto {

std::optional<Bytes> RandomBytes(std::size_t count, std::string* error) {
    Bytes out(count);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t chunk = std::min<std::size_t>(count - done, INT_MAX);
        if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1) {
            if (error) *error = "random generator unavailable";
            return std::nullopt;
        }
        done += chunk;
    }
    return out;
}

}  // namespace crypto
