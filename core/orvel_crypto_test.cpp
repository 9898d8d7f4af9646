/*
 * Checks the seed derivation against hand-worked answers, against the same steps written a second
 * time over a reference generator, and against a second process that uses the shipped key. The
 * fixture gives the manager a fixed key and default digits before each test; a test that needs
 * other key material assigns manager->QRIcon before it asks for a seed. The remaining tests cover
 * which digits count, the range of the result, the answer 0 without a manager or key, and what the
 * log may contain.
 */
#include "core/orvel_crypto.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/orvel_manager.h"
#include "app/testing/manager_fixture.h"
#include "core/testing/reference_mt.h"
#include "platform/engine/debug.h"

namespace Quinterra {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kKey16 = {200, 7, 0, 31, 255, 99, 10, 5, 128, 64, 1, 17, 250, 3, 42, 77};

// A 32-bit xorshift from a fixed start, keeping the low byte of each state, so every run gets the
// same bytes and a shorter key is a prefix of a longer one. The start must not be zero: shifts and
// xors would then yield only zeros.
Bytes TestKey(std::size_t size) {
    Bytes key(size);
    std::uint32_t x = 2463534242U;
    for (auto& b : key) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    return key;
}

struct Walk {
    int seed;
    std::string text;  // the digits formed by the walk over the key
};

// The derivation written out from its steps, over the test's reference generator.
Walk ReferenceDerivation(const std::string& token, const std::string& tokenDate, const Bytes& key,
                         const std::string& defaultDigits) {
    auto digitsOf = [](const std::string& s) {
        std::string d;
        for (char c : s)
            if (c >= '0' && c <= '9') d += c;
        return d;
    };
    std::string date = digitsOf(tokenDate);
    // Pads a short date with zeros and cuts a long one: "2021" becomes 20210000000000, and digits
    // after the seconds are dropped.
    date.resize(14, '0');
    std::vector<int> pieces;
    for (int i = 0; i < 7; ++i) pieces.push_back(std::stoi(date.substr(i * 2, 2)));
    std::string digits = digitsOf(token);
    if (digits.empty()) digits = defaultDigits;
    // At most six digits are kept, so the number is at most 999999 and std::stoi cannot overflow.
    digits = digits.substr(0, 6);
    orvel::testing::ReferenceMT<1000, 500> mt(static_cast<std::uint32_t>(digits.empty() ? 0 : std::stoi(digits)));
    for (int i = 0; i < 7; ++i) {
        // A forward shuffle: place i swaps with a place from i to 6. The last round can only give
        // j = 6, yet still takes a draw.
        const int j = i + static_cast<int>(mt.Next() % static_cast<std::uint32_t>(7 - i));
        std::swap(pieces[i], pieces[j]);
    }
    std::size_t position = 0;
    std::string text;
    for (int piece : pieces) {
        // Positions add up over the pieces and are never reset, so the order of the pieces matters
        // as well as their values.
        position += piece;
        text += std::to_string(key[position % key.size()]);
    }
    // Seven bytes print as 7 to 21 characters. Nine digits at most are read, so the value fits an
    // int.
    return {std::stoi(text.substr(0, 9)), text};
}

class OrvelCryptoTest : public orvel::testing::ManagerTest {
protected:
    void SetUp() override {
        // Seven pieces of at most 99 add up to 693, so no position wraps in an 800-byte key; the
        // smaller keys below cover wrapping.
        manager->QRIcon = TestKey(800);
        manager->seedDefaultDigits = "12345678";
    }
    static int Seed(const std::string& token, const std::string& tokenDate) {
        return ORVELCrypto(token, tokenDate).GetSeed();
    }
};

TEST_F(OrvelCryptoTest, KnownAnswers) {
    manager->QRIcon = kKey16;
    // Seven equal pieces "05": positions 5, 10, ... 35 wrap over 16 bytes to 5, 10, 15, 4, 9, 14, 3,
    // bytes 99 1 77 255 64 42 31, text "99177255644231", first nine digits.
    EXPECT_EQ(Seed("42", "05050505050505"), 991772556);
    // Token 123456 seeds the generator; its first draws 2963559793, 2493339601, 2391400381,
    // 3505299299, 1580669301, 3819332867 give j = 5, 2, 3, 6, 4, 6, 6 and shuffle 20 21 05 04 10 20 30
    // into 20 05 04 30 10 21 20; positions 20 25 29 59 69 90 110 (mod 16: 4 9 13 11 5 10 14) give
    // bytes 255 64 3 17 99 1 42, text "2556431799142".
    EXPECT_EQ(Seed("123456", "20210504102030"), 255643179);
    // Bytes under ten make a walk text of seven characters; it is read whole, leading zero dropped.
    manager->QRIcon = {3, 0, 7, 1, 9, 2, 8, 4, 6, 5};
    // Positions 1 to 7 read 0 7 1 9 2 8 4, so the text is "0719284".
    EXPECT_EQ(Seed("1", "01010101010101"), 719284);
}

TEST_F(OrvelCryptoTest, AgreesWithTheDerivationSteps) {
    const std::string tokens[] = {"123456", "9", "a1b2c3", "", "no digits", "98765432101234", "000000"};
    const std::string dates[] = {"20210504102030", "2021-05-04T10:20:30.123Z", "2021", "", "99999999999999",
                                 "202105041020309999"};
    // With five bytes a single piece can pass the end of the key many times; with one byte every
    // position reads the same value.
    const Bytes keys[] = {TestKey(800), TestKey(5), TestKey(1), kKey16};
    for (const Bytes& key : keys) {
        manager->QRIcon = key;
        for (const auto& token : tokens)
            for (const auto& date : dates)
                ASSERT_EQ(Seed(token, date), ReferenceDerivation(token, date, key, "12345678").seed)
                    << "token '" << token << "' date '" << date << "' key " << key.size();
    }
}

TEST_F(OrvelCryptoTest, OnlyTheDigitsThatCount) {
    const std::string date = "20230917081512";
    EXPECT_EQ(Seed("no digits", date), Seed("123456", date));  // the default digits, first six
    EXPECT_EQ(Seed("", date), Seed("123456", date));
    EXPECT_EQ(Seed("1234567890", date), Seed("123456", date));
    // The digits are gathered across the separators into 12345678, then cut to 123456.
    EXPECT_EQ(Seed("x1y2z3-4-5-6-7-8", date), Seed("123456", date));
    EXPECT_EQ(Seed("777", "2023-09-17 08:15:12"), Seed("777", date));
    EXPECT_EQ(Seed("777", "2023091708151299"), Seed("777", date));
    // Only the last pair differs, 12 against 13, which shows that the seconds take part.
    EXPECT_NE(Seed("777", "20230917081513"), Seed("777", date));

    engine::LogCapture capture;
    EXPECT_EQ(Seed("777", "202309"), Seed("777", "20230900000000"));
    EXPECT_TRUE(capture.Contains("padded with 0"));
}

TEST_F(OrvelCryptoTest, SeedsStayInRange) {
    std::uint32_t x = 1;
    for (int i = 0; i < 300; ++i) {
        x = x * 1664525U + 1013904223U;
        const std::string token = std::to_string(x) + "-" + std::to_string(x >> 7);
        // The sum stays at fourteen digits, from 20200000000000 to 20200099999998. The pairs need
        // not form a real date, since the derivation uses them only as numbers.
        const std::string date = std::to_string(20200000000000ULL + x % 99999999ULL);
        const int seed = Seed(token, date);
        ASSERT_GE(seed, 0);
        ASSERT_LE(seed, 999999999);
    }
}

TEST_F(OrvelCryptoTest, MissingKeyMaterialGivesZero) {
    manager->QRIcon.clear();
    engine::LogCapture capture;
    EXPECT_EQ(Seed("123456", "20210504102030"), 0);
    EXPECT_TRUE(capture.Contains("no key material"));
}

// Runs without the fixture, so no manager exists when the seed is asked for.
TEST(OrvelCryptoNoManagerTest, GivesZeroAndLogs) {
    engine::LogCapture capture;
    EXPECT_EQ(ORVELCrypto("123456", "20210504102030").GetSeed(), 0);
    EXPECT_TRUE(capture.Contains("no platform manager"));
}

TEST_F(OrvelCryptoTest, KeyMaterialNeverReachesTheLog) {
    engine::LogCapture capture;
    const Bytes key = manager->QRIcon;  // a copy: the manager's is cleared below
    const std::string cases[][2] = {{"abc", "2021"}, {"123", ""}, {"", "20210504102030"}};
    std::vector<std::string> walks;
    for (const auto& c : cases) {
        Seed(c[0], c[1]);
        walks.push_back(ReferenceDerivation(c[0], c[1], key, "12345678").text);
    }
    // Adds the missing-key message to the captured lines, so that it is searched too.
    manager->QRIcon.clear();
    Seed("1", "1");
    char hex[3];
    std::string keyHex;
    for (int i = 0; i < 8; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", key[i]);
        keyHex += hex;
    }
    // Without any captured line the loop below would pass without checking anything.
    ASSERT_FALSE(capture.Lines().empty());
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.text.find("12345678"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(keyHex), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(std::string(key.begin(), key.begin() + 8)), std::string::npos);
        for (const auto& walk : walks) EXPECT_EQ(line.text.find(walk), std::string::npos) << line.text;
    }
}

TEST_F(OrvelCryptoTest, GetASeedDerivesFromTheSeedDataAndKeepsIt) {
    manager->SetSeedDataAccessor([] { return SeedData{"tok-314159", "2024-02-29T23:59:58Z"}; });
    const int seed = manager->GetASeed(false);
    EXPECT_EQ(seed, Seed("314159", "20240229235958"));
    EXPECT_EQ(manager->CurrentSeed, seed);
    ASSERT_NE(manager->orvelCrypto, nullptr);
    EXPECT_EQ(manager->orvelCrypto->token, "tok-314159");
    // The accessor returns the same data again, so a second derivation must give the same seed.
    EXPECT_EQ(manager->GetASeed(true), seed);
}

// The shipped key material, through the settings loader, as the app reads it.
int ShippedSeed(const std::string& token, const std::string& tokenDate) {
    AppSettings settings;
    std::string error;
    if (!settings.Load({}, error)) {
        ADD_FAILURE() << error;
        // Seeds are never negative, so -1 cannot pass for one.
        return -1;
    }
    // Declared before the manager, so it is destroyed after it.
    engine::Runtime runtime;
    orvel::testing::ScopedManager manager;
    EXPECT_TRUE(manager->LoadKeyMaterial(settings));
    return ORVELCrypto(token, tokenDate).GetSeed();
}

const char kSeedFileVariable[] = "ORVEL_TEST_SEED_FILE";

// Run only as the child of the test below.
TEST(OrvelCryptoProcessTest, DISABLED_WriteShippedSeed) {
    const char* file = std::getenv(kSeedFileVariable);
    // Without the variable there is no file to write, so a run that enables disabled tests skips
    // this one.
    if (!file) GTEST_SKIP();
    std::ofstream(file) << ShippedSeed("88-4711-2", "2024-06-01T12:34:56Z");
}

// The child starts afresh through execl, so a seed that depended on anything held in this
// process's memory would come out different there.
TEST(OrvelCryptoProcessTest, ShippedKeyGivesTheSameSeedInAnotherProcess) {
    const int seed = ShippedSeed("88-4711-2", "2024-06-01T12:34:56Z");
    EXPECT_GT(seed, 0);
    EXPECT_LE(seed, 999999999);

    // The process id keeps test runs going on at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("orvel_seed_" + std::to_string(getpid()));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv(kSeedFileVariable, file.c_str(), 1);
        execl(self.c_str(), self.c_str(), "--gtest_filter=OrvelCryptoProcessTest.DISABLED_WriteShippedSeed",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, and 127 fails the status check below.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(file);
    // A file that cannot be opened leaves -1 and a failed parse stores 0; neither equals a seed
    // above 0.
    int other = -1;
    in >> other;
    std::filesystem::remove(file);
    EXPECT_EQ(other, seed);
}

}  // namespace
}  // namespace Quinterra
