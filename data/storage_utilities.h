#pragma once
// One record <-> one enciphered file. A file holds, from the outside in: a binary stream whose
// only object is one byte array; TripleDES-CBC ciphertext (key KEYD, the first 8 bytes of IV);
// the decimal text of the next layer's bytes; AES-256-CBC ciphertext (key KEY, IV); the record as
// compact JSON in declaration order. Files are "<hash>.ORVELF" directly in the data folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "data/storage_format.h"
#include "platform/crypto/bytes.h"
#include "platform/engine/files.h"
#include "platform/engine/record.h"

namespace Quinterra {

class AppSettings;

class StorageUtilities {
public:
    // Sub-path of a file under the data folder. Absent (the app's only use) names the folder
    // itself, as the empty path does.
    using StoragePath = std::optional<std::string>;

    // The cipher values: KEY 32 bytes, KEYD 16 bytes (two-key TripleDES, so its halves must
    // differ), IV 16 bytes. Set once before the first file is touched; false with a one-line
    // error (never holding a value) when a value does not fit.
    static bool Configure(crypto::ByteView key, crypto::ByteView keyd, crypto::ByteView iv,
                          std::string& error);
    // The same from the settings "storage.key", "storage.keyd" and "storage.iv" (hexadecimal).
    static bool ConfigureFromSettings(const AppSettings& settings, std::string& error);
    static bool IsConfigured();

    // The folder the files live in: the app's persistent data folder.
    static std::filesystem::path DataFolder();

    // The whole layered stream of a JSON text and back. A stream that does not decode at some
    // layer gives nothing, and `why` names the layer.
    static std::optional<std::vector<std::uint8_t>> Encode(std::string_view json);
    static std::optional<std::string> Decode(std::span<const std::uint8_t> stream,
                                             std::string* why = nullptr);

    static std::string ByteArrayToString(std::span<const std::uint8_t> value) {
        return StorageFormat::ByteArrayToString(value);
    }
    static std::optional<std::vector<std::uint8_t>> StringToByteArray(std::string_view value) {
        return StorageFormat::StringToByteArray(value);
    }
    // AES layer: UTF-8 text in, ciphertext out, and back.
    static std::optional<std::vector<std::uint8_t>> EncryptStringToBytesF(std::string_view value,
                                                                         crypto::ByteView key,
                                                                         crypto::ByteView iv);
    static std::optional<std::string> DecryptStringFromBytesF(crypto::ByteView cipherText,
                                                              crypto::ByteView key,
                                                              crypto::ByteView iv);
    // TripleDES layer; the IV's first 8 bytes are used.
    static std::optional<std::vector<std::uint8_t>> EncryptStringToBytesS(std::string_view value,
                                                                         crypto::ByteView key,
                                                                         crypto::ByteView iv);
    static std::optional<std::string> DecryptStringFromBytesS(crypto::ByteView cipherText,
                                                              crypto::ByteView key,
                                                              crypto::ByteView iv);

    // The file of a record id, or nothing when the sub-path would leave the data folder. For
    // reading, nothing also when the folder does not exist.
    static std::optional<std::filesystem::path> FilePathForWriting(std::string_view fileName,
                                                                   const StoragePath& path);
    static std::optional<std::filesystem::path> FilePathForReading(std::string_view fileName,
                                                                   const StoragePath& path);

    // Replaces the file atomically with the enciphered JSON of the text; false (logged) when
    // it cannot be written. The folder is made owner-only, the file 0600. Flushed to the disk
    // unless `durability` says the write may be lost in a power cut.
    static bool SaveJson(std::string_view json, std::string_view fileName, const StoragePath& path,
                         engine::Files::Durability durability = engine::Files::Durability::Flushed);
    // Removes what interrupted saves left in the data folder (only temporaries of storage
    // files and of the device id file, only directly in that folder).
    static void RemoveStaleTemporaries();

    // The JSON text of a stored record: nothing when there is no file, and nothing (logged)
    // when the file does not decode at some layer.
    static std::optional<std::string> LoadJson(std::string_view fileName, const StoragePath& path);

    template <class T>
    static bool SaveCacheFile(const T& value, std::string_view fileName, const StoragePath& path = {},
                              engine::Files::Durability durability = engine::Files::Durability::Flushed) {
        return SaveJson(engine::DumpRecord(value), fileName, path, durability);
    }

    // Fills the existing object from the stored JSON (members the JSON lacks keep their values)
    // and returns it; nullptr, with the object untouched, when nothing usable is stored.
    template <class T>
    static T* LoadCacheFile(T& object, std::string_view fileName, const StoragePath& path = {}) {
        const auto json = LoadJson(fileName, path);
        if (!json) return nullptr;
        // The parser's message can quote the stored text, so only the file is named.
        std::string error;
        if (!engine::FillRecord(*json, object, error)) {
            ReportForeignRecord(fileName);
            return nullptr;
        }
        return &object;
    }

    // A new record made from the stored JSON, or nothing.
    template <class T>
    static std::optional<T> LoadCacheFile(std::string_view fileName, const StoragePath& path = {}) {
        T object{};
        if (!LoadCacheFile(object, fileName, path)) return std::nullopt;
        return object;
    }

private:
    static void ReportForeignRecord(std::string_view fileName);
};

}  // namespace Quinterra
