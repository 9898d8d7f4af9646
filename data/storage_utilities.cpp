/*
 * Turns a record's JSON into a layered enciphered stream and back, and moves that stream between
 * memory and one file per record id. A save settles the path, encodes and then writes; a load
 * settles the path, reads the whole file and takes the layers off in reverse. The cipher values
 * live in one process-wide object that Configure fills, and until then Encode and Decode give
 * nothing. A load logs a file it cannot read or decode but passes over a missing one silently.
 */
#include "data/storage_utilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/app_settings.h"
#include "platform/crypto/cipher.h"
#include "platform/engine/application.h"
#include "platform/engine/files.h"
#include "platform/engine/system_info.h"

namespace Quinterra {

namespace {

struct CipherValues {
    crypto::Bytes key;   // AES-256
    crypto::Bytes keyd;  // two-key TripleDES
    crypto::Bytes iv;    // AES IV; its first 8 bytes are the TripleDES IV
    bool configured = false;
};

// The static is built on first use and lives as long as the process, so the code here shares one
// set of values.
CipherValues& Values() {
    static CipherValues values;
    return values;
}

// The clamp keeps the view inside an IV shorter than 8 bytes; a 16-byte IV yields bytes 0 to 7.
// The view borrows from iv, which must outlive it.
crypto::ByteView DesIv(crypto::ByteView iv) {
    return crypto::ByteView(iv.data(), std::min(iv.size(), crypto::kTripleDesBlockSize));
}

void Warn(std::string_view fileName, std::string_view why) {
    Log::Show("Storage file " + std::string(fileName) + " is treated as missing: " + std::string(why),
              Log::LogType::WARNING);
}

}  // namespace

bool StorageUtilities::Configure(crypto::ByteView key, crypto::ByteView keyd, crypto::ByteView iv,
                                 std::string& error) {
    // The checks come before the first assignment, so a refused call leaves the former values in
    // force.
    if (key.size() != crypto::kAes256KeySize) {
        error = "storage.key must be 32 bytes (64 hexadecimal digits)";
        return false;
    }
    // This length check must precede the comparison of the halves, which reads bytes 0 to 15
    // without testing the size.
    if (keyd.size() != crypto::kTripleDesKeySize) {
        error = "storage.keyd must be 16 bytes (32 hexadecimal digits)";
        return false;
    }
    // DES ignores the lowest bit of every key byte, so halves differing only there are equal.
    if (std::equal(keyd.begin(), keyd.begin() + 8, keyd.begin() + 8,
                   [](std::uint8_t a, std::uint8_t b) { return ((a ^ b) & 0xFE) == 0; })) {
        // Bytes 0x23 and 0x22 count as equal here: their XOR is 0x01, and the 0xFE mask turns that
        // into 0.
        error = "storage.keyd has two equal halves, which makes TripleDES single DES; "
                "use a key whose halves differ";
        return false;
    }
    if (iv.size() != crypto::kAesBlockSize) {
        error = "storage.iv must be 16 bytes (32 hexadecimal digits)";
        return false;
    }
    CipherValues& values = Values();
    values.key.assign(key.begin(), key.end());
    values.keyd.assign(keyd.begin(), keyd.end());
    values.iv.assign(iv.begin(), iv.end());
    values.configured = true;
    return true;
}

bool StorageUtilities::ConfigureFromSettings(const AppSettings& settings, std::string& error) {
    crypto::Bytes parts[3];
    // The order matches Configure's parameters, since the parts are passed on by index. Nothing is
    // stored until all three have been parsed, and the messages name the setting without its text.
    const char* names[3] = {"storage.key", "storage.keyd", "storage.iv"};
    for (int i = 0; i < 3; ++i) {
        const auto text = settings.Find(names[i]);
        if (!text) {
            error = std::string("the setting ") + names[i] + " is missing";
            return false;
        }
        auto bytes = crypto::FromHex(*text);
        if (!bytes) {
            error = std::string("the setting ") + names[i] + " is not hexadecimal text";
            return false;
        }
        parts[i] = std::move(*bytes);
    }
    return Configure(parts[0], parts[1], parts[2], error);
}

bool StorageUtilities::IsConfigured() { return Values().configured; }

std::filesystem::path StorageUtilities::DataFolder() {
    return std::filesystem::path(engine::Application::persistentDataPath());
}

std::optional<std::vector<std::uint8_t>> StorageUtilities::EncryptStringToBytesF(
    std::string_view value, crypto::ByteView key, crypto::ByteView iv) {
    auto cipher = crypto::Aes256CbcEncrypt(key, iv, value);
    if (!cipher) return std::nullopt;
    return std::move(*cipher);
}

std::optional<std::string> StorageUtilities::DecryptStringFromBytesF(crypto::ByteView cipherText,
                                                                     crypto::ByteView key,
                                                                     crypto::ByteView iv) {
    auto plain = crypto::Aes256CbcDecrypt(key, iv, cipherText);
    if (!plain) return std::nullopt;
    return crypto::ToText(*plain);
}

std::optional<std::vector<std::uint8_t>> StorageUtilities::EncryptStringToBytesS(
    std::string_view value, crypto::ByteView key, crypto::ByteView iv) {
    auto cipher = crypto::TripleDesCbcEncrypt(key, DesIv(iv), value);
    if (!cipher) return std::nullopt;
    return std::move(*cipher);
}

std::optional<std::string> StorageUtilities::DecryptStringFromBytesS(crypto::ByteView cipherText,
                                                                     crypto::ByteView key,
                                                                     crypto::ByteView iv) {
    auto plain = crypto::TripleDesCbcDecrypt(key, DesIv(iv), cipherText);
    if (!plain) return std::nullopt;
    return crypto::ToText(*plain);
}

std::optional<std::vector<std::uint8_t>> StorageUtilities::Encode(std::string_view json) {
    const CipherValues& values = Values();
    if (!values.configured) {
        Log::Show("Storage keys are not configured; nothing is written", Log::LogType::ERROR);
        return std::nullopt;
    }
    const auto inner = EncryptStringToBytesF(json, values.key, values.iv);
    if (!inner) return std::nullopt;
    // The AES bytes become comma-separated decimal text first, so the bytes 12 and 255 reach
    // TripleDES as the six characters 12,255. One byte can thus take up to four characters in this
    // layer.
    const auto outer = EncryptStringToBytesS(ByteArrayToString(*inner), values.keyd, values.iv);
    if (!outer) return std::nullopt;
    return StorageFormat::WrapByteArray(*outer);
}

std::optional<std::string> StorageUtilities::Decode(std::span<const std::uint8_t> stream,
                                                    std::string* why) {
    auto fail = [&](const char* layer) -> std::optional<std::string> {
        if (why) *why = layer;
        return std::nullopt;
    };
    const CipherValues& values = Values();
    if (!values.configured) return fail("the storage keys are not configured");
    const auto outer = StorageFormat::UnwrapByteArray(stream);
    if (!outer) return fail("not a byte-array stream");
    const auto decimal = DecryptStringFromBytesS(*outer, values.keyd, values.iv);
    if (!decimal) return fail("the TripleDES layer does not decipher");
    const auto inner = StringToByteArray(*decimal);
    if (!inner) return fail("the decimal layer is malformed");
    auto json = DecryptStringFromBytesF(*inner, values.key, values.iv);
    if (!json) return fail("the AES layer does not decipher");
    return json;
}

namespace {

// The folder a sub-path names under the data folder, or nothing when it would leave it.
std::optional<std::filesystem::path> Folder(const StorageUtilities::StoragePath& path) {
    std::filesystem::path folder = StorageUtilities::DataFolder();
    if (!path || path->empty()) return folder;
    const std::filesystem::path sub(*path);
    // Joining an absolute path with operator/ would replace the data folder instead of extending
    // it, so such paths are turned away before the join.
    if (sub.has_root_name() || sub.has_root_directory()) return std::nullopt;
    for (const auto& part : sub) {
        // A .. part is refused even where the path would end inside the folder: a/../b gives
        // nothing.
        if (part == "..") return std::nullopt;
    }
    return folder / sub;
}

}  // namespace

std::optional<std::filesystem::path> StorageUtilities::FilePathForWriting(
    std::string_view fileName, const StoragePath& path) {
    auto folder = Folder(path);
    if (!folder) return std::nullopt;
    return *folder / StorageFormat::FileName(fileName);
}

std::optional<std::filesystem::path> StorageUtilities::FilePathForReading(
    std::string_view fileName, const StoragePath& path) {
    auto folder = Folder(path);
    if (!folder) return std::nullopt;
    // The data folder itself always exists; a sub-folder may not.
    std::error_code ec;
    if (path && !path->empty() && !std::filesystem::is_directory(*folder, ec)) return std::nullopt;
    return *folder / StorageFormat::FileName(fileName);
}

bool StorageUtilities::SaveJson(std::string_view json, std::string_view fileName,
                                const StoragePath& path, engine::Files::Durability durability) {
    const auto file = FilePathForWriting(fileName, path);
    if (!file) {
        Log::Show("Storage path outside the data folder refused for " + std::string(fileName),
                  Log::LogType::ERROR);
        return false;
    }
    // Encoding finishes before the disk is touched, so a failure here leaves the stored file as it
    // was.
    const auto stream = Encode(json);
    if (!stream) {
        Log::Show("Storage record " + std::string(fileName) + " could not be enciphered",
                  Log::LogType::ERROR);
        return false;
    }
    std::string error;
    // The || stops at the first failure, so the write is tried only once the folder is ready, and
    // error belongs to the step that failed.
    if (!engine::Files::EnsurePrivateDirectory(file->parent_path(), &error) ||
        !engine::Files::WriteAtomic(*file, crypto::ToText(*stream), &error, durability)) {
        Log::Show("Storage file for " + std::string(fileName) + " not written: " + error,
                  Log::LogType::ERROR);
        return false;
    }
    return true;
}

namespace {

// No record the app stores comes near this; a larger file is not one of ours.
constexpr off_t kMaxFileBytes = 1 << 20;

enum class ReadStatus { Ok, Missing, Failed, TooLarge };

// The whole file in one read; a missing file is told apart from one that cannot be read.
ReadStatus ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist there
    // either.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat info {};
    ReadStatus status = ReadStatus::Ok;
    // Type and size come from the open descriptor, so they describe the very file being read even
    // if its name is replaced meanwhile. A directory can be opened read-only without an error and
    // is caught here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        status = ReadStatus::Failed;
    } else if (info.st_size > kMaxFileBytes) {
        status = ReadStatus::TooLarge;
    } else {
        // The limit has been checked, so this asks for at most 1,048,576 bytes. An empty file
        // skips the loop and counts as Ok; it is Decode that rejects it.
        out.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            // A signal that arrives before any data is no failure, so the same read is tried
            // again.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // A read error or a file that shrank since fstat ends the loop early, and part of a stream
        // must not pass as the whole.
        if (done != out.size()) status = ReadStatus::Failed;
    }
    ::close(fd);
    return status;
}

}  // namespace

std::optional<std::string> StorageUtilities::LoadJson(std::string_view fileName,
                                                      const StoragePath& path) {
    const auto file = FilePathForReading(fileName, path);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> contents;
    switch (ReadFile(*file, contents)) {
        case ReadStatus::Missing: return std::nullopt;
        case ReadStatus::Failed: Warn(file->filename().string(), "it cannot be read"); return std::nullopt;
        case ReadStatus::TooLarge: Warn(file->filename().string(), "it is larger than 1 MB"); return std::nullopt;
        case ReadStatus::Ok: break;
    }
    std::string why;
    auto json = Decode(contents, &why);
    if (!json) {
        Warn(file->filename().string(), why);
        return std::nullopt;
    }
    return json;
}

void StorageUtilities::RemoveStaleTemporaries() {
    engine::SystemInfo::RemoveStaleTemporaries();
    // Atomic writes leave "<name>.ORVELF.tmp-XXXXXX" behind only when the process died mid-save.
    static constexpr std::string_view kMarker = ".ORVELF.tmp-";
    std::error_code ec;
    // The error-code overloads keep a missing folder or a failed step from throwing; either one
    // ends the loop.
    for (std::filesystem::directory_iterator it(DataFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto at = name.rfind(kMarker);
        // A name goes only on a full match: something before the marker and exactly six characters
        // after it. 1099313834.ORVELF.tmp-Ab12Cd fits, as the marker starts at 10 and 10 + 12 + 6
        // is its length of 28.
        if (at == std::string::npos || at == 0 || name.size() != at + kMarker.size() + 6) continue;
        // A separate error code keeps one file that cannot be deleted from ending the scan through
        // ec.
        std::error_code ignored;
        if (it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

void StorageUtilities::ReportForeignRecord(std::string_view fileName) {
    // The caller passes the record id while the log names the file, so the id is turned into the
    // file name here.
    Warn(StorageFormat::FileName(fileName), "its record has another shape");
}

}  // namespace Quinterra
