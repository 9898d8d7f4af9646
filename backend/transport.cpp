/*
 * Plays one prepared request as a frame-loop routine: it moves the request's parts into an
 * engine::WebRequest, suspends until that ends, then copies the outcome into the caller's reply.
 */
#include "backend/transport.h"

namespace Quinterra {

engine::Routine WebRequestTransport::Send(TransportRequest request, TransportReply& reply) {
    engine::WebRequest web(std::move(request.url), std::move(request.method));
    if (request.body) web.SetUploadHandler(engine::UploadHandlerRaw(*request.body));
    web.SetDownloadHandler(engine::DownloadHandlerBuffer());
    for (auto& [name, value] : request.headers) web.SetRequestHeader(std::move(name), std::move(value));
    web.SetTimeout(request.timeoutSeconds);
    co_await web.SendWebRequest();
    reply.result = web.result();
    reply.status = web.responseCode();
    reply.error = web.error();
    reply.headers = web.GetResponseHeaders();
    // Without a download handler the reply's body keeps what it held.
    if (const auto* download = web.downloadHandler()) reply.body = download->text();
}

}  // namespace Quinterra
