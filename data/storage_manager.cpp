/*
 * Loads preferences and typed records from enciphered files into memory, hands the records out by
 * id and writes them back on request. Init comes first, because the save methods write nothing
 * while the preference table or the block list they use is null. It makes one record object for a
 * block whose class is known, and the file work goes through StorageUtilities, which holds the
 * keys. The manager borrows the two tables and owns the records.
 */
#include "data/storage_manager.h"

#include "core/app_settings.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "data/score_records.h"

namespace Quinterra {

void StorageData::AddData(std::string_view id, StorageBlock::Type memoryType,
                          std::string_view className) {
    if (FindBlock(id)) {
        Log::Show("A memory block with that id already exists", Log::LogType::MESSAGE);
        return;
    }
    StorageItems.push_back({std::string(id), memoryType, std::string(className)});
}

void StorageData::RemoveData(std::string_view id) {
    // Erasing invalidates the iterator, so the loop has to end there; a later block with the same
    // id would stay in the list.
    for (auto it = StorageItems.begin(); it != StorageItems.end(); ++it) {
        if (it->ID == id) {
            StorageItems.erase(it);
            return;
        }
    }
}

// The first match wins. The pointer can go stale once StorageItems is changed, since a vector may
// move or drop its elements.
const StorageData::StorageBlock* StorageData::FindBlock(std::string_view id) const {
    for (const StorageBlock& block : StorageItems) {
        if (block.ID == id) return &block;
    }
    return nullptr;
}

std::unique_ptr<StorageRecord> StorageRecord::Make(std::string_view className) {
    if (className == "PlayerMatchScore") return std::make_unique<StorageRecordOf<PlayerMatchScore>>();
    if (className == "RatingShowDate") return std::make_unique<StorageRecordOf<RatingShowDate>>();
    return nullptr;
}

void StorageManager::Init(PreferencesData* appPreferences, StorageData* storageData) {
    m_appPreferences = appPreferences;
    m_storageData = storageData;
    if (!StorageUtilities::IsConfigured()) {
        // Start-up normally configures the keys (and stops on bad ones); fall back to the
        // app's settings so a storage manager made on its own still reads its files.
        std::string error;
        if (!StorageUtilities::ConfigureFromSettings(AppSettings::Shared(), error)) {
            Log::Show("Storage keys: " + error, Log::LogType::ERROR);
        }
    }
    StorageUtilities::RemoveStaleTemporaries();
    if (m_appPreferences) ReadPreferences();
    ReadStorageBlocks();
}

void StorageManager::ReadPreferences() {
    auto& items = m_appPreferences->PreferencesItems;
    for (PreferenceValue& entry : items) {
        // The blank Id survives loading when the JSON has none, which lets the check below turn
        // away a stored record without an id.
        PreferenceValue stored("", "", PreferenceValue::STRING);
        if (!StorageUtilities::LoadCacheFile(stored, entry.Id, m_storagePath)) continue;
        // Two ids can share a file; only a stored value of the asset's type is taken.
        if (!stored.Id.empty() && stored.ValueType == entry.ValueType) entry.Value = stored.Value;
    }
    // Runs even when no file was found, so the dictionary is then filled from the asset's own
    // values.
    m_appPreferences->FillPreferencesDictionary();
}

void StorageManager::ReadStorageBlocks() {
    // Clearing destroys the earlier records, so pointers handed out by GetStorageItemByID do not
    // outlive a second Init.
    m_StorageInstances.clear();
    if (!m_storageData) return;
    for (const StorageBlock& block : m_storageData->StorageItems) {
        auto record = StorageRecord::Make(block.ClassName);
        if (!record) {
            Log::Show("Storage block " + block.ID + " names an unknown record class " +
                          block.ClassName,
                      Log::LogType::ERROR);
            continue;
        }
        // The result is not needed: a failed load leaves the record with the default values it was
        // made with.
        if (block.MemoryType == StorageBlock::Type::PERSISTENT) record->Load(block.ID, m_storagePath);
        m_StorageInstances.insert_or_assign(block.ID, std::move(record));
    }
}

StorageRecord* StorageManager::FindRecord(std::string_view id) {
    const auto it = m_StorageInstances.find(id);
    return it == m_StorageInstances.end() ? nullptr : it->second.get();
}

void StorageManager::ReportWrongClass(std::string_view id) {
    Log::Show("Storage block " + std::string(id) + " asked for as another record class",
              Log::LogType::ERROR);
}

bool StorageManager::SaveStorageItemByID(std::string_view id, engine::Files::Durability durability) {
    if (!m_storageData) return false;
    const StorageBlock* block = m_storageData->FindBlock(id);
    StorageRecord* record = FindRecord(id);
    // A listed block can still lack a record, namely when Make did not know its class name.
    if (!block || !record || block->MemoryType != StorageBlock::Type::PERSISTENT) return false;
    return record->Save(id, m_storagePath, durability);
}

bool StorageManager::SavePreferencesItemByID(std::string_view id) {
    if (!m_appPreferences) return false;
    const PreferenceValue* entry = m_appPreferences->Find(id);
    if (!entry) return false;
    return StorageUtilities::SaveCacheFile(*entry, id, m_storagePath);
}

namespace {

// The writes happen in the routine's first step, inside the call that starts it.
engine::Routine WriteThenWaitAFrame(std::function<void()> write) {
    write();
    co_await engine::NextFrame();
}

void RunOnManager(std::function<void()> write) {
    ORVELManager* manager = ORVELManager::Instance();
    if (manager && manager->isActiveAndEnabled()) {
        // The function is moved into the routine's by-value parameter, so it stays alive in the
        // coroutine frame during the wait.
        manager->StartCoroutine(WriteThenWaitAFrame(std::move(write)));
    } else {
        write();
    }
}

}  // namespace

void StorageManager::WriteStorage() {
    if (!m_storageData) return;
    // The loop has to use a reference, because the duplicate test below compares addresses and a
    // copy would never match.
    for (const StorageBlock& block : m_storageData->StorageItems) {
        if (block.MemoryType != StorageBlock::Type::PERSISTENT) continue;
        // The first block of an id is the one that counts.
        if (m_storageData->FindBlock(block.ID) != &block) continue;
        if (StorageRecord* record = FindRecord(block.ID)) record->Save(block.ID, m_storagePath, engine::Files::Durability::Flushed);
    }
}

void StorageManager::WritePreferences() {
    if (!m_appPreferences) return;
    for (const PreferenceValue& entry : m_appPreferences->PreferencesItems)
        StorageUtilities::SaveCacheFile(entry, entry.Id, m_storagePath);
}

void StorageManager::SaveStorage() {
    RunOnManager([this] { WriteStorage(); });
}

void StorageManager::SavePreferences() {
    RunOnManager([this] { WritePreferences(); });
}

}  // namespace Quinterra
