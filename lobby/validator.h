#pragma once
// The play gate every entry into a game asks first. Made when the platform UI starts and dropped
// when it is hidden; its checks come with the play lobby.
namespace Quinterra {

class ORVELManager;

class Validator {
public:
    explicit Validator(ORVELManager* manager) : m_manager(manager) {}
    virtual ~Validator() = default;

    ORVELManager* manager() const { return m_manager; }

private:
    ORVELManager* m_manager;
};

}  // namespace Quinterra
