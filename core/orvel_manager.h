#pragma once
// The platform manager: a component on an object kept across scene changes, and the one object the
// platform's pieces reach through Instance. This holds the members the core services use; the
// start-up and event-hub code extend the same class.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace Quinterra {

class AppSettings;
class LocalizationManager;
class ORVELCrypto;

// The seed material of a game: the match token and the token date as the server sent them.
struct SeedData {
    std::string token;
    std::string tokenDate;
};

class ORVELManager : public engine::Behaviour {
public:
    ORVELManager();
    ~ORVELManager() override;

    // The surviving manager: the first one made; empty until one exists and after it is gone.
    static ORVELManager* Instance();

    // The first manager becomes Instance and is kept across scene changes; a later one destroys
    // its own object.
    void Awake() override;
    void OnDestroy() override;

    // Game bridge: the seed of the current match and its deriver.
    int CurrentSeed = 0;
    std::unique_ptr<ORVELCrypto> orvelCrypto;

    // Key material of the seed derivation: the bytes of the key picture as stored, and the
    // default digits used for a token without digits. Both come from the settings.
    std::vector<std::uint8_t> QRIcon;
    std::string seedDefaultDigits;

    // Reads the key material named by the settings "seed.key-file" and "seed.default-digits".
    // A missing file or setting is logged (never with its value) and leaves that piece empty.
    bool LoadKeyMaterial(const AppSettings& settings);

    // Derives the current match's seed from the seed data and keeps it as CurrentSeed.
    // force has no effect.
    int GetASeed(bool force);

    // Where GetASeed takes the current match's token and token date (the data hub's seed data).
    using SeedDataAccessor = std::function<SeedData()>;
    void SetSeedDataAccessor(SeedDataAccessor accessor);

    // The text and language lookup. Taking it enables it (and disables the one it replaces);
    // the manager's end disables it. Not owned: assets belong to the asset registry.
    LocalizationManager* localizationManager() const { return m_localizationManager; }
    void SetLocalizationManager(LocalizationManager* manager);

private:
    void Release();

    bool m_destroying = false;
    SeedDataAccessor m_seedData;
    LocalizationManager* m_localizationManager = nullptr;

    static ORVELManager* s_instance;
};

}  // namespace Quinterra
