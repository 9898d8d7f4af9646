#include "platform/crypto/random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace crypto {

Result<Bytes> RandomBytes(std::size_t count) {
    Bytes out(count);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t chunk = std::min<std::size_t>(count - done, INT_MAX);
        if (RAND_bytes(out.data() + done, static_cast<int>(chunk)) != 1) {
            return Result<Bytes>::Fail("random generator unavailable");
        }
        done += chunk;
    }
    return Result<Bytes>::Ok(std::move(out));
}

}  // namespace crypto
