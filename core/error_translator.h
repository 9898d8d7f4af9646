#pragma once
// Maps the raw text of a failed call (normally the whole error reply body) to an error code. The
// text is read as text, not parsed as JSON: rows, the update-required test and searches of
// ExtraInfo all depend on this exact reading, and no text makes it fail.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/record.h"

namespace Quinterra {

class ErrorTranslator {
public:
    struct ErrorTranslatorDB {
        std::string errorCode;
        std::vector<std::string> errorSource;
    };

    std::vector<ErrorTranslatorDB> errorDB;

    // The code of the first row listing the text's source (compared in lower case), or "999".
    std::string GetErrorCode(std::string_view source) const;

    // The source the text names: the value of its "code" member, or of its only member.
    static std::string ReadSource(std::string_view source);
};
ORVEL_RECORD(ErrorTranslator::ErrorTranslatorDB, errorCode, errorSource)
ORVEL_RECORD(ErrorTranslator, errorDB)

}  // namespace Quinterra
