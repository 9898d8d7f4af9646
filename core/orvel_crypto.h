#pragma once
// Derives a match's seed from its token, its token date and the key material every copy of the
// app carries. All players of a match must get the same seed, so the steps are fixed.
#include <cstdint>
#include <string>
#include <vector>

namespace Quinterra {

class ORVELManager;

class ORVELCrypto {
public:
    ORVELCrypto(std::string _token, std::string _tokenDate);

    // The match seed, 0 to 999,999,999; 0 when there is no key material (logged).
    int GetSeed();

    std::string token;
    std::string tokenDate;

private:
    void BuildTableIndex();
    static void BasicSuffle(std::vector<std::string>& pieces);

    ORVELManager* m_manager;
    std::vector<std::string> tableIndex;
    std::vector<std::uint8_t> encodedQR;
};

}  // namespace Quinterra
