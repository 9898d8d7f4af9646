#pragma once
// What the game-finishing state holds of the result restorer it made (the restorers themselves
// live with the result views, above core): one drop-all-listeners operation.
namespace Quinterra {

class ResultRestorer {
public:
    virtual ~ResultRestorer() = default;
    // Removes every subscription the restorer made.
    virtual void ClearEvents() = 0;
};

}  // namespace Quinterra
