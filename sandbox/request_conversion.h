#pragma once
// A parsed HTTP request as the sandbox's handlers see it, and the parser limits a connection
// reads with. Apart from the connection so it can be fed without a socket.
#include "sandbox/message.h"

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstdint>

namespace sandbox::detail {

using RequestMessage = boost::beast::http::request<boost::beast::http::string_body>;

inline constexpr std::uint32_t kHeaderLimit = 64 * 1024;
inline constexpr std::uint64_t kBodyLimit = 256ull * 1024 * 1024;

Request ToRequest(HostKind host, const RequestMessage& msg);

}  // namespace sandbox::detail
