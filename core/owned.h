#pragma once
// Ownership of an object whose class belongs to a layer above the owner. The owner only names
// the class; the deleter is taken where the object is made (from std::make_unique's pointer), so
// the owner never needs the class's definition to destroy it.
#include <cassert>
#include <memory>

namespace Quinterra {

template <class T>
struct LateDelete {
    void (*destroy)(T*) = nullptr;

    LateDelete() = default;
    template <class U>
    LateDelete(std::default_delete<U>) noexcept : destroy([](T* p) { delete static_cast<U*>(p); }) {}

    void operator()(T* p) const {
        // Only a pointer that came from a std::unique_ptr of its class knows how to go.
        assert(destroy && "Owned<T> takes its object from a std::unique_ptr");
        if (destroy) destroy(p);
    }
};

// Assigned from a std::unique_ptr<U> of the complete class (U may be T or derived from it).
template <class T>
using Owned = std::unique_ptr<T, LateDelete<T>>;

}  // namespace Quinterra
