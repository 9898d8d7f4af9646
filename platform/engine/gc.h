#pragma once
// The managed runtime's collector. Memory here is owned, not collected, so a collection has
// nothing to do; requests are counted so code that asks for one at a given moment can be checked.
namespace engine {

class GC {
public:
    static void Collect();
    static int collectCount();
    static void ResetForTests();
};

}  // namespace engine
