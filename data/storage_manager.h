#pragma once
// The storage blocks: records kept between runs (PERSISTENT) or only in memory (RAM), each in
// its own enciphered file, loaded once at start and written one block at a time on request.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/preferences_data.h"
#include "data/storage_utilities.h"

namespace Quinterra {

// The list of storage blocks; a settings asset.
class StorageData {
public:
    struct StorageBlock {
        enum class Type : std::int32_t { PERSISTENT = 0, RAM = 1 };

        std::string ID;
        Type MemoryType = Type::PERSISTENT;
        // The record class holding the block's data: "PlayerMatchScore" or "RatingShowDate".
        std::string ClassName;
    };

    std::vector<StorageBlock> StorageItems;

    // Appends a block; an id already in the list is only reported.
    void AddData(std::string_view id, StorageBlock::Type memoryType, std::string_view className);
    void RemoveData(std::string_view id);
    const StorageBlock* FindBlock(std::string_view id) const;
};

using StorageBlock = StorageData::StorageBlock;

ORVEL_RECORD(StorageData::StorageBlock, ID, MemoryType, ClassName)
ORVEL_RECORD(StorageData, StorageItems)

// The record of one block, whatever its class.
class StorageRecord {
public:
    virtual ~StorageRecord() = default;
    virtual bool Save(std::string_view fileName, const StorageUtilities::StoragePath& path,
                      engine::Files::Durability durability) const = 0;
    // Replaces the record by the stored one; false (record untouched) when none is usable.
    virtual bool Load(std::string_view fileName, const StorageUtilities::StoragePath& path) = 0;

    // A fresh record of a known class, or nullptr: only the app's two block classes exist here,
    // so a stored or edited class name can never make another type.
    static std::unique_ptr<StorageRecord> Make(std::string_view className);
};

template <class T>
class StorageRecordOf final : public StorageRecord {
public:
    T value{};

    bool Save(std::string_view fileName, const StorageUtilities::StoragePath& path,
              engine::Files::Durability durability) const override {
        return StorageUtilities::SaveCacheFile(value, fileName, path, durability);
    }
    bool Load(std::string_view fileName, const StorageUtilities::StoragePath& path) override {
        auto loaded = StorageUtilities::LoadCacheFile<T>(fileName, path);
        if (!loaded) return false;
        value = std::move(*loaded);
        return true;
    }
};

class StorageManager {
public:
    StorageManager() = default;
    StorageManager(const StorageManager&) = delete;
    StorageManager& operator=(const StorageManager&) = delete;

    // Takes the preference table and the block list (both may be absent), reads the stored
    // preferences, then makes every block's record and reads the persistent ones.
    void Init(PreferencesData* appPreferences, StorageData* storageData);

    PreferencesData* AppPreferences() const { return m_appPreferences; }

    // The block's record, or nullptr when the id is unknown or has no record. Asking for
    // another class than the block's is a programming error: logged, nullptr.
    template <class T>
    T* GetStorageItemByID(std::string_view id) {
        StorageRecord* record = FindRecord(id);
        if (!record) return nullptr;
        auto* typed = dynamic_cast<StorageRecordOf<T>*>(record);
        if (!typed) {
            ReportWrongClass(id);
            return nullptr;
        }
        return &typed->value;
    }

    // Writes the block's record when the first block with that id is PERSISTENT; flushed to
    // the disk unless `durability` lets a power cut lose it.
    bool SaveStorageItemByID(std::string_view id,
                             engine::Files::Durability durability = engine::Files::Durability::Flushed);
    // Writes the preference entry of that key, the key naming its file.
    bool SavePreferencesItemByID(std::string_view id);

    // Every PERSISTENT block, or every preference entry, written in one step by a routine on
    // the platform manager that then ends after one frame (written at once when there is no
    // manager). The app saves key by key instead.
    void SaveStorage();
    void SavePreferences();

    void SetStoragePath(StorageUtilities::StoragePath storagePath) {
        m_storagePath = std::move(storagePath);
    }

private:
    void WriteStorage();
    void WritePreferences();
    void ReadPreferences();
    void ReadStorageBlocks();
    StorageRecord* FindRecord(std::string_view id);
    static void ReportWrongClass(std::string_view id);

    PreferencesData* m_appPreferences = nullptr;
    // Nothing sets it: every file lies directly in the data folder.
    StorageUtilities::StoragePath m_storagePath;
    StorageData* m_storageData = nullptr;
    std::map<std::string, std::unique_ptr<StorageRecord>, std::less<>> m_StorageInstances;
};

}  // namespace Quinterra
