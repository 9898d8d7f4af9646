#pragma once
// The data hub's cached records. Each record sits in a Cached slot that states what ClearAllData
// does to it; a slot joins its owner's CachedRecords list when it is made, so the one walk of
// the list in ClearAllData cannot leave a record out.
//
//   CachedRecords m_cached;  // declared before the slots
//   Cached<WalletData> m_walletData{m_cached, OnClearAll::Renew, EventsManager::WalletDataLoaded};
//
// The list and its slots are members of one object and go with it.
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Quinterra {

// What ClearAllData does to a cached record.
enum class OnClearAll {
    Drop,   // absent until set again
    Renew,  // a fresh empty record
    Keep,   // kept (the slot's line says why)
};

class CachedSlot;

class CachedRecords {
public:
    CachedRecords() = default;
    CachedRecords(const CachedRecords&) = delete;
    CachedRecords& operator=(const CachedRecords&) = delete;

    // Every slot as its rule says, in declaration order. Raises nothing.
    void ClearAll();

private:
    friend class CachedSlot;
    CachedSlot* m_first = nullptr;
    CachedSlot* m_last = nullptr;
};

class CachedSlot {
public:
    CachedSlot(const CachedSlot&) = delete;
    CachedSlot& operator=(const CachedSlot&) = delete;

protected:
    CachedSlot(CachedRecords& records, OnClearAll rule) : m_rule(rule) {
        (records.m_last ? records.m_last->m_next : records.m_first) = this;
        records.m_last = this;
    }
    ~CachedSlot() = default;

private:
    friend class CachedRecords;
    virtual void Drop() = 0;
    virtual void Renew() = 0;

    OnClearAll m_rule;
    CachedSlot* m_next = nullptr;
};

inline void CachedRecords::ClearAll() {
    for (CachedSlot* slot = m_first; slot; slot = slot->m_next) {
        switch (slot->m_rule) {
            case OnClearAll::Drop: slot->Drop(); break;
            case OnClearAll::Renew: slot->Renew(); break;
            case OnClearAll::Keep: break;
        }
    }
}

// One record, held in a std::optional (or a std::unique_ptr for a polymorphic record, a
// std::shared_ptr for one shared with another owner). Its notice is the hub event a setter
// raises when asked to; one taking a bool hears whether a record is held.
template <class T, template <class...> class Hold = std::optional>
class Cached final : private CachedSlot {
public:
    using Holder = Hold<T>;
    using Notice = void (*)();
    using HeldNotice = void (*)(bool held);

    Cached(CachedRecords& records, OnClearAll rule) : CachedSlot(records, rule) {}
    Cached(CachedRecords& records, OnClearAll rule, Notice notice) : CachedSlot(records, rule), m_notice(notice) {}
    Cached(CachedRecords& records, OnClearAll rule, HeldNotice notice)
        : CachedSlot(records, rule), m_heldNotice(notice) {}

    // The record, or nullptr.
    T* Get() { return PointerOf(m_held); }
    const T* Get() const { return PointerOf(m_held); }
    // The record, an empty one made and held first when there is none.
    T& GetOrMake() {
        if (!Get()) Renew();
        return *Get();
    }
    // Holds `record` as a whole (an empty holder clears the slot); with notify, then the notice.
    void Set(Holder record, bool notify = false) {
        m_held = std::move(record);
        if (notify) Notify();
    }
    void Clear() { m_held = Holder(); }
    const Holder& Held() const { return m_held; }

    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() { return Get(); }
    const T* operator->() const { return Get(); }
    T& operator*() { return *Get(); }
    const T& operator*() const { return *Get(); }

private:
    static constexpr bool kOptional = std::is_same_v<Holder, std::optional<T>>;

    template <class H>
    static auto PointerOf(H& held) {
        if constexpr (kOptional) {
            return held ? &*held : nullptr;
        } else {
            return held.get();
        }
    }
    void Drop() override { Clear(); }
    void Renew() override {
        if constexpr (kOptional) {
            m_held.emplace();
        } else if constexpr (std::is_same_v<Holder, std::shared_ptr<T>>) {
            m_held = std::make_shared<T>();
        } else {
            m_held = std::make_unique<T>();
        }
    }
    void Notify() const {
        if (m_notice) m_notice();
        if (m_heldNotice) m_heldNotice(Get() != nullptr);
    }

    Holder m_held{};
    Notice m_notice = nullptr;
    HeldNotice m_heldNotice = nullptr;
};

}  // namespace Quinterra
