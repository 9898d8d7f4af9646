#pragma once
#include <cstddef>
#include <vector>

namespace Quinterra {

class ArrayUtils {
public:
    // Removes the element at index; an index outside the array leaves it unchanged.
    template <class T>
    static void RemoveAt(std::vector<T>& arr, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= arr.size()) return;
        arr.erase(arr.begin() + index);
    }
};

}  // namespace Quinterra
