#pragma once
// How the remote configuration download answers, for the call that makes it and the data hub
// that waits on it.
#include <functional>
#include <string>

namespace Quinterra {

struct ConfigAnswer {
    // (true, the document) or (false, the failure's text).
    using Callback = std::function<void(bool, const std::string&)>;
    static constexpr const char* DOWNLOAD_ERROR = "ERROR DOWNLOADING S3";
};

}  // namespace Quinterra
