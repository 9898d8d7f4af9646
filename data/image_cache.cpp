/*
 * Looks pictures up by the exact text of their URL and fetches missing ones by GET, signing the
 * request when the URL lies on the object store. A miss goes from LoadImage into Download, which
 * picks the route, has the token checked, sends, decodes, stores, and a frame later reads the
 * sprite back from the map. The pictures live in a State that the cache owns and a running
 * download knows by a weak pointer. Download locks that pointer after each wait and lets go before
 * the next, which is how it notices a destroyed cache.
 */
#include "data/image_cache.h"

#include <optional>
#include <utility>

#include "backend/server_data_manager.h"
#include "backend/transport.h"
#include "backend/uri.h"
#include "core/log.h"
#include "platform/crypto/hash.h"
#include "platform/net/header_list.h"
#include "platform/net/sigv4.h"
#include "platform/uikit/texture.h"

namespace Quinterra {
namespace {

const char* Flag(bool value) { return value ? "True" : "False"; }

enum class Route { Signed, Unsigned, Refused };

// Credentials go only to the object store's own origin, and only over HTTPS; any other HTTPS
// host gets a plain GET; nothing else is fetched.
Route RouteOf(const std::optional<AbsoluteUri>& destination) {
    // An address that does not parse is refused as well, so Download may dereference the
    // destination on the other two routes.
    if (!destination || destination->scheme() != "https") return Route::Refused;
    const std::optional<AbsoluteUri> store = AbsoluteUri::Parse(ServerDataManager::BASE_S3_URL());
    // The store's address must itself parse and be HTTPS; otherwise the URL is fetched plainly and
    // no credentials leave.
    return store && store->scheme() == "https" && store->SameOrigin(*destination) ? Route::Signed : Route::Unsigned;
}

net::HeaderList SignedHeaders(const std::string& url, const Credentials& credentials) {
    const std::size_t mark = url.find('?');
    const std::string endpoint = url.substr(0, mark);
    const std::string query = mark == std::string::npos ? std::string() : url.substr(mark + 1);
    const std::string contentHash = crypto::Sha256Hex(std::string_view());
    net::HeaderList headers{{"X-Amz-Content-SHA256", contentHash},
                            {"content-length", "0"},
                            {"content-type", "application/json"},
                            {"X-Amz-Security-Token", credentials.SessionToken}};
    const net::SigV4Request request{endpoint, "GET", "s3", ServerDataManager::AWS_API_REGION, query, contentHash};
    const net::SigV4Signature signature =
        net::SignSigV4(request, headers, net::SigV4Credentials{credentials.AccessKeyId, credentials.SecretKey});
    // Added after signing, because the signature is computed over the headers listed so far.
    headers.emplace_back("Authorization", signature.authorization);
    // The HTTP client writes "Host" itself.
    std::erase_if(headers, [](const auto& header) { return net::HeaderNameEquals(header.first, "Host"); });
    return headers;
}

}  // namespace

ImageCache::ImageCache(ServerDataManager* serverDataManager) : m_state(std::make_shared<State>()) {
    m_state->server = serverDataManager;
}

ImageCache::~ImageCache() = default;

void ImageCache::Add(std::string _imageName, std::shared_ptr<uikit::Texture2D> _image) {
    Add(*m_state, std::move(_imageName), std::move(_image));
}

std::shared_ptr<uikit::Sprite> ImageCache::GetImage(std::string_view _imageName) const {
    return Find(*m_state, _imageName);
}

void ImageCache::Add(State& state, std::string name, std::shared_ptr<uikit::Texture2D> texture) {
    if (!texture || state.images.contains(name)) return;
    // The size is read before the texture is moved into the sprite; a 4 by 2 texture gives the
    // rect (0, 0, 4, 2).
    const engine::Rect whole(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    std::shared_ptr<uikit::Sprite> sprite = uikit::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f});
    if (sprite) state.images.emplace(std::move(name), std::move(sprite));
}

std::shared_ptr<uikit::Sprite> ImageCache::Find(const State& state, std::string_view name) {
    auto found = state.images.find(name);
    return found == state.images.end() ? nullptr : found->second;
}

engine::Routine ImageCache::LoadImage(std::string _imageUrl, engine::Ref<uikit::Image> img, Callback _callback,
                                      Callback _callback2) {
    // A picture filed through Add under this same text is a hit too, and no address check is made
    // for it. On a miss `_callback2` is dropped, as Download is not given it.
    if (std::shared_ptr<uikit::Sprite> cached = Find(*m_state, _imageUrl)) {
        if (_callback2) _callback2(cached, img);
        if (_callback) _callback(cached, img);
        co_return;
    }
    engine::Routine download = Download(m_state, std::move(_imageUrl), std::move(img), std::move(_callback));
    co_await download;
}

engine::Routine ImageCache::Download(std::weak_ptr<State> weak, std::string url, engine::Ref<uikit::Image> img,
                                     Callback callback) {
    const std::optional<AbsoluteUri> destination = AbsoluteUri::Parse(url);
    const Route route = RouteOf(destination);
    if (route == Route::Refused) {
        Log::Show("ImageCache: not an HTTPS address, not fetched: " + url, Log::LogType::ERROR);
        // Waiting a frame keeps the callback out of the step that started the load, so the caller
        // hears a refusal as late as it would hear a result.
        co_await engine::NextFrame();
        if (weak.lock() && callback) callback(nullptr, img);
        co_return;
    }

    ServerDataManager* server = nullptr;
    if (std::shared_ptr<State> state = weak.lock()) server = state->server;
    if (server) {
        engine::Routine check = server->CheckValidToken();
        co_await check;
    }
    std::shared_ptr<State> state = weak.lock();
    if (!state) co_return;
    // Read after the token check, so that a session replaced by it is the one used. Unsigned hosts
    // need a session with credentials too.
    const std::shared_ptr<ServerSessionData> session = server ? server->serverSessionData : nullptr;
    if (!session || !session->Credentials) {
        state.reset();
        co_await engine::NextFrame();
        if (weak.lock() && callback) callback(nullptr, img);
        co_return;
    }

    TransportRequest request{"GET", destination->Text(), {}, std::nullopt, TIME_OUT};
    if (route == Route::Signed) request.headers = SignedHeaders(url, *session->Credentials);
    // Send fills this by reference, so it has to stay in this routine's frame until the wait below
    // is over.
    TransportReply reply;
    engine::Routine send = server->transport().Send(std::move(request), reply);
    // A lock held across the wait would keep the State alive, and the check after it could not
    // tell that the cache is gone.
    state.reset();
    co_await send;
    state = weak.lock();
    if (!state) co_return;

    const bool networkError = reply.result == TransportReply::Result::ConnectionError;
    const bool httpError = reply.result == TransportReply::Result::ProtocolError;
    if (reply.result != TransportReply::Result::Success) {
        const long status = networkError ? 0 : reply.status;
        Log::Show(std::string(ERROR_LINE) + url + " -- ESPECIAL INFO (Networ Error) " + Flag(networkError) +
                      " - (http Error) " + Flag(httpError) + " " + std::to_string(status),
                  Log::LogType::ERROR);
    } else {
        auto texture = std::make_shared<uikit::Texture2D>();
        std::string error;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.body.data());
        if (texture->LoadImage(std::span<const std::uint8_t>(bytes, reply.body.size()), &error))
            Add(*state, url, std::move(texture));
        else
            Log::Show("ImageCache: the picture of " + url + " does not decode: " + error, Log::LogType::ERROR);
    }
    state.reset();

    co_await engine::NextFrame();
    state = weak.lock();
    if (!state) co_return;
    // Read back from the map instead of kept from the decode: if two loads of one URL overlap, the
    // first stored sprite stays and both hear that one. A failure stores nothing, so a later load
    // tries again.
    std::shared_ptr<uikit::Sprite> stored = Find(*state, url);
    state.reset();
    if (callback) callback(std::move(stored), img);
}

}  // namespace Quinterra
