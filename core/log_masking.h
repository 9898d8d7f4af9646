#pragma once
// Every log line that writes a reply, a request or an error's ExtraInfo passes through MaskSecrets:
// values of authorization headers, tokens, credentials, passwords, nonces, card data, e-mail
// addresses and birth dates are written as "***", whole. JSON in the text is read by structure
// (strings that carry JSON or other text are masked as text of their own), so a member's value
// goes whatever its type; the rest is read by name: header lines ("Name: value" to the end of the
// line), name=value pairs of queries, forms and attributes ("Bearer x" as one value), XML
// elements (<Name>value</Name>) and, in JSON that does not parse, "name": value members.
#include <string>
#include <string_view>

namespace Quinterra {

std::string MaskSecrets(std::string_view text);

// Whether a member, header, parameter or element of this name holds a secret or personal data.
bool IsSecretName(std::string_view name);

}  // namespace Quinterra
