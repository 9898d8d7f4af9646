/*
 * Derives a number of up to nine digits from a token and its date. BuildTableIndex cuts the date's
 * digits into two-digit pieces and shuffles them with OrvelRandom, seeded from the token; GetSeed
 * then uses the pieces as steps through encodedQR and joins the entries it lands on. The same
 * token, date and key material must lead to the same seed, so the order of the draws and steps
 * matters.
 */
#include "core/orvel_crypto.h"

#include <utility>

#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/orvel_random.h"

namespace Quinterra {
namespace {

constexpr std::size_t kDateDigits = 14;
constexpr std::size_t kPieces = 7;
constexpr std::size_t kTokenDigits = 6;
constexpr std::size_t kSeedDigits = 9;

std::string DigitsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// Reads a text of decimal digits; at most nine digits are ever read, so it fits an int.
int ReadNumber(const std::string& digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

ORVELCrypto::ORVELCrypto(std::string _token, std::string _tokenDate)
    : token(std::move(_token)), tokenDate(std::move(_tokenDate)), m_manager(ORVELManager::Instance()) {
    if (!m_manager) Log::Show("ORVELCrypto: no platform manager", Log::LogType::ERROR);
}

void ORVELCrypto::BuildTableIndex() {
    std::string date = DigitsOf(tokenDate);
    if (date.size() < kDateDigits) {
        Log::Show("ORVELCrypto: the token date has " + std::to_string(date.size()) +
                      " digits; padded with 0 to " + std::to_string(kDateDigits),
                  Log::LogType::WARNING);
        // Keeps substr below in range; with twelve digits the last piece becomes "00", a step of
        // zero.
        date.append(kDateDigits - date.size(), '0');
    }
    tableIndex.clear();
    for (std::size_t i = 0; i < kPieces; ++i) tableIndex.push_back(date.substr(i * 2, 2));

    std::string digits = DigitsOf(token);
    if (digits.empty()) {
        digits = m_manager ? DigitsOf(m_manager->seedDefaultDigits) : std::string();
        if (digits.empty()) Log::Show("ORVELCrypto: no default digits for a token without digits", Log::LogType::ERROR);
    }
    // The leading digits are kept: 12345678 seeds the shuffle with 123456.
    if (digits.size() > kTokenDigits) digits.resize(kTokenDigits);
    OrvelRandom::InitState(static_cast<std::int32_t>(ReadNumber(digits)));
    BasicSuffle(tableIndex);
}

void ORVELCrypto::BasicSuffle(std::vector<std::string>& pieces) {
    const int count = static_cast<int>(pieces.size());
    for (int i = 0; i < count; ++i) {
        // One Range call per piece, the last included, so seven pieces take seven draws from the
        // shared generator.
        const int j = OrvelRandom::Range(i, count);
        std::swap(pieces[i], pieces[j]);
    }
}

int ORVELCrypto::GetSeed() {
    // The table is built once and kept, so later calls neither reseed OrvelRandom nor shuffle
    // again.
    if (tableIndex.empty()) BuildTableIndex();
    if (encodedQR.empty() && m_manager) encodedQR = m_manager->QRIcon;
    if (encodedQR.empty()) {
        Log::Show("ORVELCrypto: no key material; the seed is 0", Log::LogType::ERROR);
        return 0;
    }
    // Positions past the end of the key material wrap around it.
    std::size_t position = static_cast<std::size_t>(ReadNumber(tableIndex[0]));
    std::string text = std::to_string(encodedQR[position % encodedQR.size()]);
    for (std::size_t i = 1; i < tableIndex.size(); ++i) {
        // Positions add up: pieces 20, 24 and 01 read entries 20, 44 and 45, before wrapping.
        position += static_cast<std::size_t>(ReadNumber(tableIndex[i]));
        text += std::to_string(encodedQR[position % encodedQR.size()]);
    }
    // Entries are joined as decimal text, so 7, 120 and 45 give "712045"; the cut keeps the front.
    if (text.size() > kSeedDigits) text.resize(kSeedDigits);
    return ReadNumber(text);
}

}  // namespace Quinterra
