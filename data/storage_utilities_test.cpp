/*
 * Checks the storage files in a real data folder: round trips, agreement with the openssl tool in
 * both directions, damaged, oversized and missing files, file modes, path limits, a kill in the
 * middle of saving, and key settings. Wrap, Decimal and FromDecimal build and take apart layers
 * without the code under test, so a mistake made alike in writing and reading still shows. Two
 * tests run openssl through the shell and need it installed.
 */
#include "data/storage_utilities.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/app_settings.h"
#include "data/score_records.h"
#include "data/testing/storage_fixture.h"
#include "platform/engine/debug.h"

namespace Quinterra {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Truncating matters in the damage cases, where a shorter content replaces a longer file of the
// same name.
void WriteAll(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs a shell command; true on exit status 0.
bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

// The 28-byte wrapper around a byte array, spelled out byte by byte.
std::string Wrap(std::string_view array) {
    // The explicit length 17 is needed because the literal holds zero bytes, and a plain C string
    // would end at the first one. 17 + 1 + 4 + 4 + 1 bytes precede the array and one follows it,
    // 28 in all.
    std::string out("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17);
    out += '\x0F';
    out += std::string("\x01\x00\x00\x00", 4);
    const auto n = static_cast<std::uint32_t>(array.size());
    // The length goes out lowest byte first: 300, which is 0x12C, becomes 2C 01 00 00. It starts
    // at offset 22, where the wrong-length case below changes it.
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((n >> shift) & 0xFF);
    out += '\x02';
    out += array;
    out += '\x0B';
    return out;
}

std::string Decimal(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) text += ',';
        // Without the cast, a platform with signed char would print byte 0xFF as -1 instead of
        // 255.
        text += std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    return text;
}

std::string FromDecimal(const std::string& text) {
    // The inverse of Decimal: 12,255 becomes the two bytes 0x0C and 0xFF. A piece that does not
    // start with a number makes stoi throw.
    std::string bytes;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ',')) bytes += static_cast<char>(std::stoi(piece));
    return bytes;
}

class StorageUtilitiesTest : public orvel::testing::StorageFixture {
protected:
    fs::path FileOf(std::string_view id) const { return m_folder / StorageFormat::FileName(id); }

    // 25.1 has no exact binary form, so it shows whether a float survives the trip through JSON
    // text; the negative seed does the same for the sign.
    PlayerMatchScore Sample() const {
        PlayerMatchScore score;
        score.PlayerId = "player-1";
        score.MatchId = "match-9";
        score.CurrentSeed = -42;
        score.Scores.push_back({});
        score.Scores[0].T = "1700000000000";
        score.Scores[0].S = 25.1f;
        score.Scores[0].P = "player-1";
        return score;
    }

    // An openssl command for a layer, the key given in hexadecimal.
    static std::string Openssl(const char* cipher, bool decrypt, const std::string& keyHex,
                               const std::string& ivHex, const fs::path& in, const fs::path& out) {
        // Given -K and -iv, openssl derives no key and writes no salt header, so its output is the
        // bare ciphertext with standard padding. The quotes keep paths with spaces whole.
        return std::string("openssl enc ") + (decrypt ? "-d " : "") + cipher + " -K " + keyHex +
               " -iv " + ivHex + " -in '" + in.string() + "' -out '" + out.string() + "'";
    }
};

TEST_F(StorageUtilitiesTest, IdAbcIsItsHashFileInTheDataFolder) {
    ASSERT_TRUE(StorageUtilities::SaveCacheFile(Sample(), "abc"));
    // The literal name pins the hash: with a changed hash the round trip would still work, but
    // files already stored would no longer be found.
    EXPECT_TRUE(fs::exists(m_folder / "1099313834.ORVELF"));
    const auto back = StorageUtilities::LoadCacheFile<PlayerMatchScore>("abc");
    ASSERT_TRUE(back);
    EXPECT_EQ(engine::DumpRecord(*back), engine::DumpRecord(Sample()));
}

TEST_F(StorageUtilitiesTest, FileMadeWithOpensslReadsBack) {
    const std::string json = engine::DumpRecord(Sample());
    const fs::path plain = m_folder / "plain.json", aes = m_folder / "aes.bin",
                   decimal = m_folder / "decimal.txt", des = m_folder / "des.bin";
    WriteAll(plain, json);
    ASSERT_TRUE(RunCommand(Openssl("-aes-256-cbc", false, orvel::testing::kTestKeyHex, orvel::testing::kTestIvHex, plain, aes)));
    WriteAll(decimal, Decimal(ReadAll(aes)));
    // Two hexadecimal digits make one byte, so 16 digits are the first 8 bytes of the IV, the same
    // part that DesIv takes.
    const std::string desIv = std::string(orvel::testing::kTestIvHex).substr(0, 16);
    ASSERT_TRUE(RunCommand(Openssl("-des-ede-cbc", false, orvel::testing::kTestKeydHex, desIv, decimal, des)));
    WriteAll(FileOf("abc"), Wrap(ReadAll(des)));

    const auto back = StorageUtilities::LoadCacheFile<PlayerMatchScore>("abc");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->MatchId, "match-9");
    EXPECT_EQ(back->CurrentSeed, -42);
    ASSERT_EQ(back->Scores.size(), 1u);
    EXPECT_EQ(back->Scores[0].S, 25.1f);
}

TEST_F(StorageUtilitiesTest, FileTheAppWritesDecodesWithOpenssl) {
    ASSERT_TRUE(StorageUtilities::SaveCacheFile(Sample(), "abc"));
    const std::string file = ReadAll(FileOf("abc"));
    const std::string header(file.substr(0, 27));
    // The first 18 bytes do not depend on the array, so wrapping nothing gives the expected start.
    // The length field is covered by wrapping the extracted array again below.
    ASSERT_EQ(header.substr(0, 18), Wrap("").substr(0, 18));
    const std::size_t arrayLength = file.size() - 28;
    ASSERT_EQ(Wrap(file.substr(27, arrayLength)), file);  // exactly header, array, end

    const fs::path des = m_folder / "des.bin", decimal = m_folder / "decimal.txt",
                   aes = m_folder / "aes.bin", plain = m_folder / "plain.json";
    WriteAll(des, file.substr(27, arrayLength));
    const std::string desIv = std::string(orvel::testing::kTestIvHex).substr(0, 16);
    ASSERT_TRUE(RunCommand(Openssl("-des-ede-cbc", true, orvel::testing::kTestKeydHex, desIv, des, decimal)));
    const std::string decimalText = ReadAll(decimal);
    EXPECT_EQ(decimalText.find_first_not_of("0123456789,"), std::string::npos);
    WriteAll(aes, FromDecimal(decimalText));
    ASSERT_TRUE(RunCommand(Openssl("-aes-256-cbc", true, orvel::testing::kTestKeyHex, orvel::testing::kTestIvHex, aes, plain)));
    EXPECT_EQ(ReadAll(plain), engine::DumpRecord(Sample()));
    EXPECT_EQ(ReadAll(plain).find(' '), std::string::npos);
}

TEST_F(StorageUtilitiesTest, FileIsTheArrayPlus28Bytes) {
    const std::string json = engine::DumpRecord(Sample());
    ASSERT_TRUE(StorageUtilities::SaveCacheFile(Sample(), "abc"));
    const std::string file = ReadAll(FileOf("abc"));
    const auto array = StorageFormat::UnwrapByteArray(
        std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    ASSERT_TRUE(array);
    EXPECT_EQ(file.size(), array->size() + 28);
    EXPECT_EQ(array->size() % 8, 0u);
}

TEST_F(StorageUtilitiesTest, UndecodableFilesReadAsAbsentAndAreLogged) {
    ASSERT_TRUE(StorageUtilities::SaveCacheFile(Sample(), "abc"));
    const std::string good = ReadAll(FileOf("abc"));

    // A file written by an installation with other cipher values.
    UseKeys("ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100",
            "00112233445566778899aabbccddeeff", orvel::testing::kTestIvHex);
    ASSERT_TRUE(StorageUtilities::SaveCacheFile(Sample(), "foreign"));
    // The foreign bytes are kept in memory and later written under abc, because they must be read
    // after the usual keys are back in force.
    const std::string foreign = ReadAll(FileOf("foreign"));
    UseKeys(orvel::testing::kTestKeyHex, orvel::testing::kTestKeydHex, orvel::testing::kTestIvHex);

    // Layers that decipher but hold the wrong thing.
    auto layered = [](const std::string& decimalText) {
        // Starting from decimal text makes the wrapper and the TripleDES layer valid, so the load
        // has to fail in the decimal layer or deeper.
        const auto key = *crypto::FromHex(orvel::testing::kTestKeydHex);
        const auto iv = *crypto::FromHex(orvel::testing::kTestIvHex);
        const auto des = StorageUtilities::EncryptStringToBytesS(decimalText, key, iv);
        return Wrap(crypto::ToText(*des));
    };
    const auto aesOf = [](const std::string& json) {
        return *StorageUtilities::EncryptStringToBytesF(json, *crypto::FromHex(orvel::testing::kTestKeyHex),
                                                        *crypto::FromHex(orvel::testing::kTestIvHex));
    };

    struct Case {
        const char* name;
        std::string bytes;
    };
    // Cutting 5 bytes removes the end byte and 4 bytes of the array, while the empty file reads
    // well but does not unwrap. In the last three cases both cipher layers open, and it is
    // FillRecord that refuses the text.
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() - 5)},
        {"truncated inside the header", good.substr(0, 10)},
        {"empty", ""},
        {"garbage", std::string(200, '\x5A')},
        {"foreign keys", foreign},
        {"wrong length", [&] {
             std::string s = good;
             // Offset 22 is the low byte of the array length. Adding 8 keeps a multiple of the
             // block size, so what counts is the mismatch with the real length.
             s[22] = static_cast<char>(s[22] + 8);
             return s;
         }()},
        {"bad padding", [&] {
             std::string s = good;
             // The byte before the end byte is the last of the ciphertext; changing it scrambles
             // the whole final block on deciphering, padding included.
             s[s.size() - 2] ^= 0x01;
             return s;
         }()},
        {"decimal piece above 255", layered("12,256,7")},
        {"decimal text with spaces", layered("12, 7")},
        {"not JSON", layered(StorageUtilities::ByteArrayToString(aesOf("{bad")))},
        {"JSON of another shape", layered(StorageUtilities::ByteArrayToString(aesOf("[1,2]")))},
        {"wrong-typed field", layered(StorageUtilities::ByteArrayToString(aesOf(R"({"Scores":7})")))},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        WriteAll(FileOf("abc"), c.bytes);
        PlayerMatchScore kept;
        // The marker value shows that a failed load leaves nothing behind in the caller's object,
        // even when the text was readable JSON.
        kept.MatchId = "default";
        EXPECT_EQ(StorageUtilities::LoadCacheFile(kept, "abc"), nullptr) << c.name;
        EXPECT_EQ(kept.MatchId, "default") << c.name;
        EXPECT_FALSE(StorageUtilities::LoadCacheFile<PlayerMatchScore>("abc")) << c.name;
        EXPECT_TRUE(log.Contains("1099313834.ORVELF")) << c.name;
        EXPECT_FALSE(log.Contains(orvel::testing::kTestKeyHex)) << c.name;
        EXPECT_FALSE(log.Contains("{bad")) << c.name;  // nothing of the content is quoted
    }
}

TEST_F(StorageUtilitiesTest, FileOverOneMegabyteIsRefusedUnread) {
    ASSERT_TRUE(StorageUtilities::SaveCacheFile(Sample(), "abc"));
    const std::string stored = ReadAll(FileOf("abc"));
    // A valid file padded past the limit: only its size can have refused it.
    WriteAll(FileOf("abc"), stored + std::string((1u << 20) + 1 - stored.size(), '\0'));
    engine::LogCapture log;
    EXPECT_FALSE(StorageUtilities::LoadCacheFile<PlayerMatchScore>("abc"));
    EXPECT_TRUE(log.Contains("1099313834.ORVELF is treated as missing: it is larger than 1 MB"));
}

TEST_F(StorageUtilitiesTest, MissingFileIsAbsentWithoutComplaint) {
    engine::LogCapture log;
    EXPECT_FALSE(StorageUtilities::LoadCacheFile<PlayerMatchScore>("nothing"));
    EXPECT_FALSE(StorageUtilities::LoadCacheFile<PlayerMatchScore>("x", std::string("no-such-folder")));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StorageUtilitiesTest, FillingKeepsFieldsTheFileLacks) {
    RatingShowDate stored;
    stored.date = "2024-05-01";
    // SaveJson takes the text as it stands, which lets the file lack the show field.
    ASSERT_TRUE(StorageUtilities::SaveJson(R"({"date":"2024-05-01"})", "rating", {}));
    RatingShowDate object;
    object.show = true;
    ASSERT_EQ(StorageUtilities::LoadCacheFile(object, "rating"), &object);
    EXPECT_EQ(object.date, "2024-05-01");
    EXPECT_TRUE(object.show);
}

TEST_F(StorageUtilitiesTest, FolderAndFilesAreOwnerOnly) {
    // The folder starts as 0755, so finding 0700 below proves that the save tightened it.
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    ASSERT_TRUE(StorageUtilities::SaveCacheFile(Sample(), "abc"));
    struct stat info {};
    ASSERT_EQ(::stat(m_folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(FileOf("abc").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Replacing tightens a file that was loosened meanwhile and leaves no temporary behind,
    // flushed or not.
    for (auto durability : {engine::Files::Durability::Flushed, engine::Files::Durability::Atomic}) {
        ASSERT_EQ(::chmod(FileOf("abc").c_str(), 0644), 0);
        ASSERT_TRUE(StorageUtilities::SaveCacheFile(Sample(), "abc", {}, durability));
        ASSERT_EQ(::stat(FileOf("abc").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(StorageUtilities::LoadCacheFile<PlayerMatchScore>("abc"));
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_folder)) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(StorageUtilitiesTest, SubPathsStayInsideTheDataFolder) {
    engine::LogCapture log;
    // The absolute path fails the root check; the other three hold a .. part, which is refused
    // wherever it stands.
    for (const char* outside : {"../escape", "/tmp", "a/../../b", ".."}) {
        EXPECT_FALSE(StorageUtilities::SaveCacheFile(Sample(), "abc", std::string(outside))) << outside;
        EXPECT_FALSE(StorageUtilities::FilePathForReading("abc", std::string(outside))) << outside;
    }
    EXPECT_FALSE(fs::exists(m_folder.parent_path() / "escape"));
    // Nothing in this test creates the sub-folder beforehand, so the save has to do it.
    ASSERT_TRUE(StorageUtilities::SaveCacheFile(Sample(), "abc", std::string("scores")));
    EXPECT_TRUE(fs::exists(m_folder / "scores" / "1099313834.ORVELF"));
    EXPECT_TRUE(StorageUtilities::LoadCacheFile<PlayerMatchScore>("abc", std::string("scores")));
}

// A process killed at any point of a save leaves the old or the new record, never a broken one.
TEST_F(StorageUtilitiesTest, KillDuringSaveLeavesOldOrNewValue) {
    RatingShowDate first;
    first.date = "round-0";
    // A complete value has to be there before the first kill, or an early kill could rightly leave
    // no file.
    ASSERT_TRUE(StorageUtilities::SaveCacheFile(first, "rating"));
    // Unflushed saves too: a killed process leaves the page cache to the system.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const auto durability = attempt % 2 ? engine::Files::Durability::Atomic : engine::Files::Durability::Flushed;
        // The pipe tells the parent that the child is already saving, so the kill does not depend
        // on a guessed delay.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The child never leaves this loop, so it cannot run on into the parent's checks or
            // the rest of the test program.
            for (int round = 1;; ++round) {
                RatingShowDate value;
                value.date = "round-" + std::to_string(round);
                StorageUtilities::SaveCacheFile(value, "rating", {}, durability);
                // The byte goes out after round 3 in the first attempt and after round 8 in the
                // last, and the saves go on behind it, so the kill can land inside a write.
                if (round == 3 + attempt) (void)!::write(ready[1], "x", 1);
            }
        }
        ::close(ready[1]);
        char signal = 0;
        // Waits until the child has reached its round. The parent has closed its own write end, so
        // a child that died early gives 0 here instead of blocking the test.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        // The child must be gone before the load, so that nothing is still writing and no zombie
        // process stays behind.
        int status = 0;
        ::waitpid(child, &status, 0);

        const auto stored = StorageUtilities::LoadCacheFile<RatingShowDate>("rating");
        ASSERT_TRUE(stored) << "attempt " << attempt;
        // Any round is accepted, since the moment of the kill is not fixed; what counts is a whole
        // record.
        EXPECT_EQ(stored->date.rfind("round-", 0), 0u);
    }
}

TEST_F(StorageUtilitiesTest, KeysComeFromSettings) {
    AppSettings shipped;
    std::string error;
    ASSERT_TRUE(shipped.Load({std::string(ORVEL_ASSETS_DIR) + "/settings.json", {},
                              [](const std::string&) { return std::optional<std::string>(); }},
                             error))
        << error;
    EXPECT_TRUE(StorageUtilities::ConfigureFromSettings(shipped, error)) << error;
    for (const char* key : {"storage.key", "storage.keyd", "storage.iv"}) {
        EXPECT_TRUE(shipped.IsSecret(key)) << key;
    }

    AppSettings settings;
    ASSERT_TRUE(settings.LoadText(R"({"storage":{
        "key":{"value":"603e01f07fb708a8cd9928c3910cfcdb4f14896a908d0f7920f142acd9071d5f","secret":true},
        "keyd":{"value":"0123456789abcdeffedcba9876543210","secret":true},
        "iv":{"value":"009e604a6e419cd6a010ed980eea3d8a","secret":true}}})",
                                  {}, error))
        << error;
    // These valid settings are the base for the cases below, each of which spoils one value in a
    // copy.
    EXPECT_TRUE(StorageUtilities::ConfigureFromSettings(settings, error)) << error;

    struct Case {
        const char* key;
        const char* value;
        const char* message;
    };
    // Sixteen digits for keyd make 8 bytes, which fails the length check before the halves are
    // compared; zz is stopped earlier, in the hexadecimal parsing.
    for (const Case& c : std::initializer_list<Case>{
             {"storage.keyd", "0123456789abcdef0123456789abcdef", "two equal halves"},
             // The same DES key: the halves differ only in the parity bits.
             {"storage.keyd", "0123456789abcdef0022446688aaccee", "two equal halves"},
             {"storage.keyd", "0123456789abcdef", "16 bytes"},
             {"storage.key", "00", "32 bytes"},
             {"storage.iv", "zz", "not hexadecimal"},
         }) {
        AppSettings bad = settings;
        bad.Set(c.key, c.value, true);
        error.clear();
        EXPECT_FALSE(StorageUtilities::ConfigureFromSettings(bad, error)) << c.key;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find(c.value), std::string::npos) << error;  // no value in the message
    }
}

}  // namespace
}  // namespace Quinterra
