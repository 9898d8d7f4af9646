#pragma once
// Every log line that writes a reply, a request or an error's ExtraInfo passes through MaskSecrets:
// values of authorization headers, tokens, credentials, passwords, nonces and card data are
// written as "***". It reads JSON members (also JSON escaped inside a JSON text), header lines
// ("Name: value" up to the end of the line) and name=value pairs of queries and forms.
#include <string>
#include <string_view>

namespace Quinterra {

std::string MaskSecrets(std::string_view text);

// Whether a member, header or parameter of this name holds a secret.
bool IsSecretName(std::string_view name);

}  // namespace Quinterra
