#include "platform/net/sigv4.h"

// The plain SHA-256 calls: see PrimedHmac.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <mutex>

#include "platform/base/encoding.h"
#include "platform/base/strings.h"
#include "platform/crypto/hash.h"
#include "platform/net/url.h"

namespace net {
namespace {

constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256";

using base::AsciiEqualsIgnoreCase;

// memcpy for the short names and values of headers, inline: a call to the library's costs more
// than such a copy. Two copies of a fixed size that may overlap cover every length.
[[gnu::always_inline]] inline void CopyShort(char* to, const char* from, std::size_t size) {
    auto two = [&]<std::size_t N>() {
        char head[N], tail[N];
        std::memcpy(head, from, N);
        std::memcpy(tail, from + size - N, N);
        std::memcpy(to, head, N);
        std::memcpy(to + size - N, tail, N);
    };
    if (size >= 16 && size <= 32) {
        two.template operator()<16>();
    } else if (size >= 8 && size < 16) {
        two.template operator()<8>();
    } else if (size >= 4 && size < 8) {
        two.template operator()<4>();
    } else if (size < 4) {
        for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
    } else {
        std::memcpy(to, from, size);
    }
}

// One allocation for the whole text.
std::string Concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string out(size, '\0');
    char* p = out.data();
    for (std::string_view part : parts) {
        CopyShort(p, part.data(), part.size());
        p += part.size();
    }
    return out;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

[[gnu::noinline]] std::string_view TrimEnds(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

inline std::string_view Trim(std::string_view s) {
    if (s.empty() || (s.front() > ' ' && s.back() > ' ')) return s;  // the usual case
    return TrimEnds(s);
}

std::string LowerName(std::string_view name) {
    name = Trim(name);
    return base::AsciiLower(name);
}

// ASCII letters of eight bytes lowered at once: a byte's top bit marks it as at least 'A' and
// not above 'Z' (bytes from 0x80 are left alone).
std::uint64_t LowerWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const std::uint64_t low = word & (kOnes * 0x7F);
    const std::uint64_t atLeastA = low + kOnes * (0x80 - 'A');
    const std::uint64_t aboveZ = low + kOnes * (0x80 - 'Z' - 1);
    const std::uint64_t upper = atLeastA & ~aboveZ & ~word & (kOnes * 0x80);
    return word | (upper >> 2);
}

// AsciiLower into room for the whole name.
void CopyLowered(char* to, std::string_view name) {
    const std::size_t size = name.size();
    if (size < 8) {
        for (std::size_t i = 0; i < size; ++i) to[i] = base::AsciiToLower(name[i]);
        return;
    }
    // The last word may overlap the one before: lowering twice changes nothing.
    for (std::size_t i = 0;; i += 8) {
        const std::size_t at = std::min(i, size - 8);
        std::uint64_t word;
        std::memcpy(&word, name.data() + at, 8);
        word = LowerWord(word);
        std::memcpy(to + at, &word, 8);
        if (at == size - 8) break;
    }
}

// Whether any byte is a space or a control character, eight at a time: a byte below 0x21
// borrows into its top bit.
bool HasSpaceOrControl(std::string_view s) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (((word - kOnes * 0x21) & ~word & (kOnes * 0x80)) != 0) return true;
    }
    for (; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) <= ' ') return true;
    }
    return false;
}

// Writes the value trimmed, with each inner run of white space (folded lines included) as one
// space, at out (room for the whole value); returns the end.
char* WriteCollapsed(char* out, std::string_view value) {
    value = Trim(value);
    if (!HasSpaceOrControl(value)) {  // most values: copied whole
        CopyShort(out, value.data(), value.size());
        return out + value.size();
    }
    bool space = false;
    for (char c : value) {
        if (c <= ' ' && IsSpace(c)) {
            space = true;
            continue;
        }
        if (space) *out++ = ' ';
        space = false;
        *out++ = c;
    }
    return out;
}

const std::string* FindHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [n, v] : headers) {
        if (AsciiEqualsIgnoreCase(Trim(n), name)) return &v;
    }
    return nullptr;
}

using UriParts = UrlParts;

std::string HostHeader(const UriParts& uri) {
    std::string host(uri.host);
    if (uri.port.empty()) return host;
    const bool secure =
        AsciiEqualsIgnoreCase(uri.scheme, "https") || AsciiEqualsIgnoreCase(uri.scheme, "wss");
    const bool plain = AsciiEqualsIgnoreCase(uri.scheme, "http") || AsciiEqualsIgnoreCase(uri.scheme, "ws");
    if ((secure && uri.port == "443") || (plain && uri.port == "80")) return host;
    host += ':';
    host += uri.port;
    return host;
}

// RFC 3986, 5.2.4, on a path that starts with '/'.
std::string RemoveDotSegments(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    auto dropLastSegment = [&out] {
        const std::size_t slash = out.rfind('/');
        out.erase(slash == std::string::npos ? 0 : slash);
    };
    while (!in.empty()) {
        if (in.starts_with("../")) {
            in.remove_prefix(3);
        } else if (in.starts_with("./")) {
            in.remove_prefix(2);
        } else if (in.starts_with("/./")) {
            in.remove_prefix(2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.starts_with("/../")) {
            in.remove_prefix(3);
            dropLastSegment();
        } else if (in == "/..") {
            in = "/";
            dropLastSegment();
        } else if (in == "." || in == "..") {
            in = {};
        } else {
            const std::size_t next = in.find('/', 1);
            out.append(in.substr(0, next));
            in = next == std::string_view::npos ? std::string_view() : in.substr(next);
        }
    }
    return out;
}

std::string CollapseSlashes(std::string_view path) {
    std::string out;
    out.reserve(path.size() + 1);
    if (path.empty() || path.front() != '/') out.push_back('/');
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

// A path is normalised only when it could change: no empty, "." or ".." segment leaves it as
// it is.
bool MayNeedNormalizing(std::string_view path) {
    if (path.empty() || path.front() != '/') return true;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (path[i] == '/' && (path[i + 1] == '/' || path[i + 1] == '.')) return true;
    }
    return false;
}

void AppendCanonicalPath(std::string& out, std::string_view rawPath, SigV4PathStyle pathStyle) {
    if (rawPath.empty()) {
        out.push_back('/');
        return;
    }
    switch (pathStyle) {
        case SigV4PathStyle::AsSent:
            out += rawPath;
            return;
        case SigV4PathStyle::Encoded:
            base::AppendPercentEncodedPath(out, rawPath);
            return;
        case SigV4PathStyle::Normalized:
            break;
    }
    if (!MayNeedNormalizing(rawPath)) {
        base::AppendPercentEncodedPath(out, rawPath);
        return;
    }
    const std::string path = RemoveDotSegments(CollapseSlashes(rawPath));
    base::AppendPercentEncodedPath(out, path.empty() ? std::string_view("/") : path);
}

// Working space of one thread's signatures, kept between calls so that building the canonical
// request allocates nothing but its own text once this has grown to size.
struct Scratch {
    struct Header {
        std::string_view name;  // lower case, in `names`
        const std::string* value;
    };
    // What the headers are sorted by, small so that sorting moves little.
    struct Key {
        // The name's first eight bytes, big-endian, zero-padded: most comparisons end here.
        std::uint64_t prefix;
        std::size_t index;  // in `headers`, in send order: repeated names keep it
    };
    struct Parameter {
        std::size_t name, value, end;  // offsets in `parameterText`
    };
    std::string names;
    std::vector<std::string_view> wanted;
    std::vector<Header> headers;
    std::vector<Key> keys;
    std::vector<Key> tried;
    std::vector<std::size_t> lastOrder;  // indices of the last sorted keys
    std::string parameterText;
    std::vector<Parameter> parameters;
};

std::uint64_t Prefix(std::string_view name) {
    if (name.size() >= 8 && std::endian::native == std::endian::little) {
        std::uint64_t word;
        std::memcpy(&word, name.data(), 8);
        return __builtin_bswap64(word);
    }
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        prefix = (prefix << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    }
    return prefix;
}


Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// Only a '%' or a '+' reads as something else: most names and values are encoded as they are.
void AppendQueryComponent(std::string& out, std::string_view raw) {
    const bool plain =
        std::none_of(raw.begin(), raw.end(), [](char c) { return c == '%' || c == '+'; });
    base::AppendPercentEncoded(out, plain ? raw : std::string_view(DecodeQueryComponent(raw)));
}

// A query made from a sorted list of plain names and values is its own canonical form: every
// byte but '&' and '=' unreserved, each parameter a name, one '=' and a value, in order.
bool IsCanonicalQuery(std::string_view query) {
    std::string_view lastName, lastValue;
    bool first = true;
    while (true) {
        const std::size_t nameSize = base::PercentEncodingKeeps(query);
        if (nameSize == query.size() || query[nameSize] != '=') return false;
        const std::string_view name = query.substr(0, nameSize);
        query.remove_prefix(nameSize + 1);
        const std::size_t valueSize = base::PercentEncodingKeeps(query);
        const std::string_view value = query.substr(0, valueSize);
        if (!first) {
            const int byName = lastName.compare(name);
            if (byName > 0 || (byName == 0 && value < lastValue)) return false;
        }
        first = false;
        lastName = name;
        lastValue = value;
        if (valueSize == query.size()) return true;
        // A second '=' or any other byte is encoded; an empty parameter is left out.
        if (query[valueSize] != '&' || valueSize + 1 == query.size()) return false;
        query.remove_prefix(valueSize + 1);
    }
}

// Each parameter's name and value decoded once as the service reads it, then encoded: "a%20b",
// "a+b" and "a b" sign alike. Sorted by name, then value.
void AppendCanonicalQuery(std::string& out, std::string_view rawQuery) {
    if (IsCanonicalQuery(rawQuery)) {
        out += rawQuery;
        return;
    }
    Scratch& scratch = ThreadScratch();
    std::string& text = scratch.parameterText;
    text.clear();
    scratch.parameters.clear();
    while (!rawQuery.empty()) {
        const std::size_t amp = rawQuery.find('&');
        const std::string_view piece = rawQuery.substr(0, amp);
        rawQuery = amp == std::string_view::npos ? std::string_view() : rawQuery.substr(amp + 1);
        if (piece.empty()) continue;
        const std::size_t eq = piece.find('=');
        const std::string_view name = piece.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
        Scratch::Parameter parameter{text.size(), 0, 0};
        AppendQueryComponent(text, name);
        parameter.value = text.size();
        AppendQueryComponent(text, value);
        parameter.end = text.size();
        scratch.parameters.push_back(parameter);
    }
    auto nameOf = [&text](const Scratch::Parameter& p) {
        return std::string_view(text).substr(p.name, p.value - p.name);
    };
    auto valueOf = [&text](const Scratch::Parameter& p) {
        return std::string_view(text).substr(p.value, p.end - p.value);
    };
    std::sort(scratch.parameters.begin(), scratch.parameters.end(),
              [&](const Scratch::Parameter& a, const Scratch::Parameter& b) {
                  const int byName = nameOf(a).compare(nameOf(b));
                  return byName != 0 ? byName < 0 : valueOf(a) < valueOf(b);
              });
    bool first = true;
    for (const Scratch::Parameter& parameter : scratch.parameters) {
        if (!first) out.push_back('&');
        first = false;
        out += nameOf(parameter);
        out.push_back('=');
        out += valueOf(parameter);
    }
}

// Appends the "name:value\n" lines, a blank line and the ";"-joined names of the signed headers;
// returns where those names start in out (they end at its end). `only` (";"-separated lower-case
// names) limits the headers used; null takes them all.
std::size_t AppendHeaderBlock(std::string& out, const HeaderList& headers,
                              const std::string_view* only) {
    Scratch& scratch = ThreadScratch();
    scratch.wanted.clear();
    if (only) {
        std::string_view list = *only;
        while (!list.empty()) {
            const std::size_t semi = list.find(';');
            const std::string_view name = Trim(list.substr(0, semi));
            if (!name.empty()) scratch.wanted.push_back(name);
            list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
        }
    }

    // Every name lower-cased once into one buffer, sized first so the views into it hold.
    std::size_t nameBytes = 0;
    for (const auto& header : headers) nameBytes += header.first.size();
    scratch.names.resize(nameBytes);
    char* names = scratch.names.data();
    scratch.headers.clear();
    for (const auto& [name, value] : headers) {
        const std::string_view trimmed = Trim(name);
        if (trimmed.empty()) continue;
        char* const lower = names;
        CopyLowered(lower, trimmed);
        names += trimmed.size();
        const std::string_view lowered(lower, trimmed.size());
        if (only && std::find(scratch.wanted.begin(), scratch.wanted.end(), lowered) ==
                        scratch.wanted.end()) {
            names = lower;
            continue;
        }
        scratch.headers.push_back({lowered, &value});
    }
    // A signed name that did not arrive still takes part, empty, so the signature cannot match.
    static const std::string kNothing;
    for (std::string_view name : scratch.wanted) {
        const bool present =
            std::any_of(scratch.headers.begin(), scratch.headers.end(),
                        [&](const Scratch::Header& h) { return h.name == name; });
        if (!present) {
            scratch.headers.push_back({name, &kNothing});
        }
    }
    const std::vector<Scratch::Header>& all = scratch.headers;
    std::vector<Scratch::Key>& keys = scratch.keys;
    keys.resize(all.size());
    std::size_t room = 1;
    for (std::size_t i = 0; i < all.size(); ++i) {
        keys[i] = {Prefix(all[i].name), i};
        room += 2 * all[i].name.size() + all[i].value->size() + 3;
    }
    // A client sends the same names in the same order request after request: the order found
    // last time is tried first, and it is the sorted one when the prefixes rise strictly under
    // it (the comparisons of a sort mispredict more than they cost).
    std::vector<Scratch::Key>& tried = scratch.tried;
    bool rising = scratch.lastOrder.size() == keys.size();
    if (rising) {
        tried.resize(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) tried[i] = keys[scratch.lastOrder[i]];
        for (std::size_t i = 1; i < tried.size(); ++i) rising &= tried[i - 1].prefix < tried[i].prefix;
    }
    if (rising) {
        keys.swap(tried);
    } else {
        std::sort(keys.begin(), keys.end(), [&all](const Scratch::Key& a, const Scratch::Key& b) {
            // Unequal prefixes order as the names do: a shorter name pads with zeros.
            if (a.prefix != b.prefix) return a.prefix < b.prefix;
            const int byName = all[a.index].name.compare(all[b.index].name);
            return byName != 0 ? byName < 0 : a.index < b.index;
        });
        scratch.lastOrder.resize(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) scratch.lastOrder[i] = keys[i].index;
    }
    auto sameName = [&](std::size_t i) {
        return i > 0 && keys[i].prefix == keys[i - 1].prefix &&
               all[keys[i].index].name == all[keys[i - 1].index].name;
    };

    // Written through a pointer into room sized first: appending piece by piece costs more
    // than the copying itself for a dozen short headers.
    const std::size_t start = out.size();
    out.resize(start + room);
    char* const begin = out.data();
    char* p = begin + start;
    auto put = [&p](std::string_view text) {
        CopyShort(p, text.data(), text.size());
        p += text.size();
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Scratch::Header& header = all[keys[i].index];
        if (sameName(i)) {
            p[-1] = ',';
        } else {
            put(header.name);
            *p++ = ':';
        }
        p = WriteCollapsed(p, *header.value);
        *p++ = '\n';
    }
    *p++ = '\n';
    const std::size_t signedAt = static_cast<std::size_t>(p - begin);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (sameName(i)) continue;
        if (static_cast<std::size_t>(p - begin) != signedAt) *p++ = ';';
        put(all[keys[i].index].name);
    }
    out.resize(static_cast<std::size_t>(p - begin));
    return signedAt;
}

struct Span {
    std::size_t at, end;
};

// The canonical request appended to out; returns where the signed header names are in it.
Span AppendCanonicalRequest(std::string& out, std::string_view method, std::string_view rawPath,
                            SigV4PathStyle pathStyle, std::string_view rawQuery,
                            const HeaderList& headers, const std::string_view* signedHeaders,
                            std::string_view payloadHash) {
    out += method;
    out.push_back('\n');
    AppendCanonicalPath(out, rawPath, pathStyle);
    out.push_back('\n');
    AppendCanonicalQuery(out, rawQuery);
    out.push_back('\n');
    const std::size_t signedAt = AppendHeaderBlock(out, headers, signedHeaders);
    const Span names{signedAt, out.size()};
    out.push_back('\n');
    out += payloadHash;
    return names;
}

// The pads of a key's HMAC (RFC 2104), hashed once: a signature then hashes its own bytes only.
// OpenSSL 3's one-shot SHA256() and HMAC() fetch the algorithm on every call and EVP context
// copies allocate, which together cost more than the hashing of a typical request; the plain
// SHA-256 state is a value that copies for nothing.
struct PrimedHmac {
    SHA256_CTX inner;
    SHA256_CTX outer;

    static PrimedHmac For(const crypto::Sha256Digest& key) {
        PrimedHmac primed;
        std::uint8_t innerPad[SHA256_CBLOCK];
        std::uint8_t outerPad[SHA256_CBLOCK];
        for (std::size_t i = 0; i < SHA256_CBLOCK; ++i) {
            const std::uint8_t k = i < key.size() ? key[i] : 0;
            innerPad[i] = k ^ 0x36;
            outerPad[i] = k ^ 0x5c;
        }
        SHA256_Init(&primed.inner);
        SHA256_Update(&primed.inner, innerPad, sizeof innerPad);
        SHA256_Init(&primed.outer);
        SHA256_Update(&primed.outer, outerPad, sizeof outerPad);
        OPENSSL_cleanse(innerPad, sizeof innerPad);
        OPENSSL_cleanse(outerPad, sizeof outerPad);
        return primed;
    }

    crypto::Sha256Digest Mac(std::string_view data) const {
        crypto::Sha256Digest mac{};
        SHA256_CTX ctx = inner;
        SHA256_Update(&ctx, data.data(), data.size());
        SHA256_Final(mac.data(), &ctx);
        ctx = outer;
        SHA256_Update(&ctx, mac.data(), mac.size());
        SHA256_Final(mac.data(), &ctx);
        OPENSSL_cleanse(&ctx, sizeof ctx);
        return mac;
    }
};

crypto::Sha256Digest Sha256(std::string_view data) {
    crypto::Sha256Digest digest{};
    SHA256_CTX ctx;
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, data.data(), data.size());
    SHA256_Final(digest.data(), &ctx);
    return digest;
}

void AppendScope(std::string& out, std::string_view date, std::string_view region,
                 std::string_view service) {
    out += date;
    out.push_back('/');
    out += region;
    out.push_back('/');
    out += service;
    out += "/aws4_request";
}

// Appends the string to sign for the canonical request to text; returns where its credential
// scope is.
Span AppendStringToSign(std::string& text, std::string_view canonicalRequest,
                        std::string_view amzDate, std::string_view date, std::string_view region,
                        std::string_view service) {
    const crypto::Sha256Digest hash = Sha256(canonicalRequest);
    text.reserve(text.size() + kAlgorithm.size() + amzDate.size() + date.size() + region.size() +
                 service.size() + 2 * hash.size() + 20);
    text += kAlgorithm;
    text.push_back('\n');
    text += amzDate;
    text.push_back('\n');
    const std::size_t scopeAt = text.size();
    AppendScope(text, date, region, service);
    const Span scope{scopeAt, text.size()};
    text.push_back('\n');
    crypto::AppendHex(text, hash);
    return scope;
}

std::string AmzDate(const base::DateTime& time) {
    // An unspecified kind is taken as UTC already: tests and callers pass UTC times.
    const base::DateTime utc =
        time.Kind() == base::DateTimeKind::Local ? time.ToUniversalTime() : time;
    std::string text(16, '0');
    auto put = [&text](std::size_t at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10) {
            text[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        }
    };
    // The date's digits change once a day: each thread keeps the last day's.
    thread_local std::int64_t lastDay = -1;
    thread_local char lastDate[8];
    const std::int64_t day = utc.Ticks() / base::TimeSpan::TicksPerDay;
    if (day != lastDay) {
        put(0, utc.Year(), 4);
        put(4, utc.Month(), 2);
        put(6, utc.Day(), 2);
        std::memcpy(lastDate, text.data(), 8);
        lastDay = day;
    } else {
        std::memcpy(text.data(), lastDate, 8);
    }
    text[8] = 'T';
    put(9, utc.Hour(), 2);
    put(11, utc.Minute(), 2);
    put(13, utc.Second(), 2);
    text[15] = 'Z';
    return text;
}

// Derived keys per (date, region, service, secret). A handful of entries covers a session:
// one date at a time, a few services.
class SigningKeyCache {
public:
    // The HMAC of data under the derived key, in lower-case hex, appended to out.
    void AppendSignature(std::string& out, std::string_view secret, std::string_view date,
                         std::string_view region, std::string_view service,
                         std::string_view data) {
        crypto::Sha256Digest mac;
        {
            // Two blocks of hashing for most texts: less than copying the pads out would cost.
            std::lock_guard lock(m_mutex);
            const Entry* entry = Find(secret, date, region, service);
            mac = (entry ? *entry : Add(secret, date, region, service)).hmac.Mac(data);
        }
        crypto::AppendHex(out, mac);
    }

private:
    static constexpr std::size_t kCapacity = 16;
    struct Entry {
        std::string date;
        std::string region;
        std::string service;
        std::string secret;
        PrimedHmac hmac;
    };

    const Entry* Find(std::string_view secret, std::string_view date, std::string_view region,
                      std::string_view service) const {
        for (const Entry& e : m_entries) {
            if (e.date == date && e.region == region && e.service == service &&
                e.secret == secret) {
                return &e;
            }
        }
        return nullptr;
    }

    // Four HMACs: done under the lock, as the signature that needs the key waits for it anyway.
    const Entry& Add(std::string_view secret, std::string_view date, std::string_view region,
                     std::string_view service) {
        std::string seed = "AWS4";
        seed += secret;
        crypto::Sha256Digest key = crypto::HmacSha256(seed, date);
        OPENSSL_cleanse(seed.data(), seed.size());
        key = crypto::HmacSha256(key, region);
        key = crypto::HmacSha256(key, service);
        key = crypto::HmacSha256(key, std::string_view("aws4_request"));
        if (m_entries.size() >= kCapacity) m_entries.erase(m_entries.begin());
        m_entries.push_back({std::string(date), std::string(region), std::string(service),
                             std::string(secret), PrimedHmac::For(key)});
        OPENSSL_cleanse(key.data(), key.size());
        return m_entries.back();
    }

    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

SigningKeyCache& KeyCache() {
    static SigningKeyCache cache;
    return cache;
}

}  // namespace

SigV4PathStyle PathStyleFor(std::string_view service) {
    return service == "s3" ? SigV4PathStyle::AsSent : SigV4PathStyle::Normalized;
}

std::string CanonicalPath(std::string_view rawPath, SigV4PathStyle pathStyle) {
    std::string out;
    AppendCanonicalPath(out, rawPath, pathStyle);
    return out;
}

std::string DecodeQueryComponent(std::string_view raw) {
    std::string plusAsSpace(raw);
    std::replace(plusAsSpace.begin(), plusAsSpace.end(), '+', ' ');
    return base::PercentDecode(plusAsSpace);
}

std::string CanonicalQuery(std::string_view rawQuery) {
    std::string out;
    AppendCanonicalQuery(out, rawQuery);
    return out;
}

std::pair<std::string, std::string> CanonicalHeaders(const HeaderList& headers) {
    std::string block;
    const std::size_t signedAt = AppendHeaderBlock(block, headers, nullptr);
    std::string signedHeaders = block.substr(signedAt);
    block.resize(signedAt - 1);  // without the blank line
    return {std::move(block), std::move(signedHeaders)};
}

std::string BuildCanonicalRequest(std::string_view method, std::string_view rawPath,
                                  std::string_view rawQuery, const HeaderList& headers,
                                  std::string_view signedHeaders, std::string_view payloadHash,
                                  SigV4PathStyle pathStyle) {
    std::string out;
    AppendCanonicalRequest(out, method, rawPath, pathStyle, rawQuery, headers, &signedHeaders,
                           payloadHash);
    return out;
}

std::string CredentialScope(std::string_view date, std::string_view region,
                            std::string_view service) {
    std::string out;
    AppendScope(out, date, region, service);
    return out;
}

std::string BuildStringToSign(std::string_view amzDate, std::string_view scope,
                              std::string_view canonicalRequest) {
    return Concat(
        {kAlgorithm, "\n", amzDate, "\n", scope, "\n", crypto::Sha256Hex(canonicalRequest)});
}

std::string ComputeSignature(std::string_view secretKey, std::string_view date,
                             std::string_view region, std::string_view service,
                             std::string_view stringToSign) {
    std::string out;
    KeyCache().AppendSignature(out, secretKey, date, region, service, stringToSign);
    return out;
}

SigV4Signature SignSigV4(const SigV4Request& request, HeaderList& headers,
                         const SigV4Credentials& credentials, const SigV4Options& options) {
    const UriParts uri = SplitUrl(request.uri);
    const std::string_view query = request.query.empty() ? uri.query : request.query;

    SigV4Signature result;
    result.amzDate = AmzDate(options.time ? *options.time : base::DateTime::UtcNow());
    const std::string_view date = std::string_view(result.amzDate).substr(0, 8);

    // One pass finds the headers the signer adds or leaves.
    std::size_t amzDateAt = headers.size();
    bool hasHost = false, hasContentSha256 = false, hasSecurityToken = false;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const std::string_view n = Trim(headers[i].first);
        switch (n.size()) {  // most names have none of these lengths
            case 4:
                hasHost = hasHost || AsciiEqualsIgnoreCase(n, "host");
                break;
            case 10:
                if (amzDateAt == headers.size() && AsciiEqualsIgnoreCase(n, "x-amz-date")) amzDateAt = i;
                break;
            case 20:
                hasContentSha256 = hasContentSha256 || AsciiEqualsIgnoreCase(n, "x-amz-content-sha256");
                hasSecurityToken = hasSecurityToken || AsciiEqualsIgnoreCase(n, "x-amz-security-token");
                break;
            default:
                break;
        }
    }
    if (amzDateAt < headers.size()) {
        headers[amzDateAt].second = result.amzDate;
    } else {
        headers.reserve(headers.size() + 4);
        headers.emplace_back("X-Amz-Date", result.amzDate);
    }
    if (!hasHost) headers.emplace_back("Host", HostHeader(uri));
    if (options.addContentSha256 && !hasContentSha256) {
        headers.emplace_back("x-amz-content-sha256", std::string(request.payloadHash));
    }
    const bool hasToken = !credentials.sessionToken.empty() && !hasSecurityToken;
    if (hasToken && options.signSessionToken) {
        headers.emplace_back("X-Amz-Security-Token", credentials.sessionToken);
    }

    // Built in place in the result, in room reserved for the most it can take (each byte of
    // the path and the query encoded as three), so that it grows no more.
    std::size_t room = request.method.size() + 3 * (uri.path.size() + query.size()) +
                       request.payloadHash.size() + 8;
    for (const auto& [name, value] : headers) room += 2 * name.size() + value.size() + 3;
    std::string& canonical = result.canonicalRequest;
    canonical.reserve(room);
    const SigV4PathStyle style =
        options.pathStyle ? *options.pathStyle : PathStyleFor(request.service);
    const Span names = AppendCanonicalRequest(canonical, request.method, uri.path, style, query,
                                              headers, nullptr, request.payloadHash);
    const Span scopeSpan = AppendStringToSign(result.stringToSign, canonical, result.amzDate,
                                              date, request.region, request.service);
    const std::string_view signedHeaders =
        std::string_view(canonical).substr(names.at, names.end - names.at);
    const std::string_view scope =
        std::string_view(result.stringToSign).substr(scopeSpan.at, scopeSpan.end - scopeSpan.at);

    result.signature.reserve(64);
    KeyCache().AppendSignature(result.signature, credentials.secretKey, date, request.region,
                               request.service, result.stringToSign);
    result.signedHeaders.assign(signedHeaders);
    result.authorization =
        Concat({kAlgorithm, " Credential=", credentials.accessKeyId, "/", scope,
                ", SignedHeaders=", signedHeaders, ", Signature=", result.signature});

    if (hasToken && !options.signSessionToken) {
        headers.emplace_back("X-Amz-Security-Token", credentials.sessionToken);
    }
    return result;
}

std::optional<SigV4Authorization> ParseSigV4Authorization(std::string_view value) {
    value = Trim(value);
    if (!value.starts_with(kAlgorithm) || value.size() == kAlgorithm.size() ||
        !IsSpace(value[kAlgorithm.size()])) {
        return std::nullopt;
    }
    value.remove_prefix(kAlgorithm.size());

    SigV4Authorization out;
    std::string_view credential;
    bool haveSigned = false;
    bool haveSignature = false;
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view item = Trim(value.substr(0, comma));
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view key = item.substr(0, eq);
        const std::string_view field = item.substr(eq + 1);
        if (key == "Credential") {
            credential = field;
        } else if (key == "SignedHeaders") {
            out.signedHeaders = std::string(field);
            haveSigned = true;
        } else if (key == "Signature") {
            out.signature = std::string(field);
            haveSignature = true;
        } else {
            return std::nullopt;
        }
    }
    // Credential=AKID/yyyyMMdd/region/service/aws4_request
    std::string_view parts[5];
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t slash = credential.find('/');
        if ((slash == std::string_view::npos) != (i == 4)) return std::nullopt;
        parts[i] = credential.substr(0, slash);
        credential =
            slash == std::string_view::npos ? std::string_view() : credential.substr(slash + 1);
        if (parts[i].empty()) return std::nullopt;
    }
    if (parts[4] != "aws4_request" || parts[1].size() != 8 || !haveSigned || !haveSignature ||
        out.signedHeaders.empty() || out.signature.empty()) {
        return std::nullopt;
    }
    out.accessKeyId = std::string(parts[0]);
    out.date = std::string(parts[1]);
    out.region = std::string(parts[2]);
    out.service = std::string(parts[3]);
    return out;
}

SigV4Check VerifySigV4(std::string_view method, std::string_view rawTarget,
                       const HeaderList& headers, std::string_view payloadHash,
                       std::string_view secretKey) {
    SigV4Check check;
    const std::string* authorization = nullptr;
    for (const auto& [name, value] : headers) {
        if (!AsciiEqualsIgnoreCase(Trim(name), "authorization")) continue;
        if (authorization) {
            check.reason = "more than one Authorization header";
            return check;
        }
        authorization = &value;
    }
    if (!authorization) {
        check.reason = "missing Authorization header";
        return check;
    }
    std::optional<SigV4Authorization> parsed = ParseSigV4Authorization(*authorization);
    if (!parsed) {
        check.reason = "malformed Authorization header";
        return check;
    }
    check.authorization = std::move(*parsed);
    const SigV4Authorization& auth = check.authorization;

    const std::string* amzDate = FindHeader(headers, "x-amz-date");
    if (!amzDate) {
        check.reason = "missing X-Amz-Date header";
        return check;
    }
    check.amzDate = std::string(Trim(*amzDate));
    if (check.amzDate.size() != 16 || !check.amzDate.starts_with(auth.date)) {
        check.reason = "credential date does not match X-Amz-Date";
        return check;
    }
    // Without these two signed, a request could be replayed elsewhere or with a fresh date.
    const std::string list = ";" + LowerName(auth.signedHeaders) + ";";
    if (list.find(";host;") == std::string::npos ||
        list.find(";x-amz-date;") == std::string::npos) {
        check.reason = "host and x-amz-date must be signed";
        return check;
    }

    const std::size_t question = rawTarget.find('?');
    const std::string_view path = rawTarget.substr(0, question);
    const std::string_view query =
        question == std::string_view::npos ? std::string_view() : rawTarget.substr(question + 1);
    check.canonicalRequest = BuildCanonicalRequest(method, path, query, headers, auth.signedHeaders,
                                                   payloadHash, PathStyleFor(auth.service));
    check.stringToSign =
        BuildStringToSign(check.amzDate, CredentialScope(auth.date, auth.region, auth.service),
                          check.canonicalRequest);
    check.expectedSignature =
        ComputeSignature(secretKey, auth.date, auth.region, auth.service, check.stringToSign);
    check.valid = auth.signature.size() == check.expectedSignature.size() &&
                  CRYPTO_memcmp(auth.signature.data(), check.expectedSignature.data(),
                                check.expectedSignature.size()) == 0;
    if (!check.valid) check.reason = "signature does not match";
    return check;
}

}  // namespace net
