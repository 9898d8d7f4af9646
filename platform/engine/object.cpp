/*
 * Gives an object its id and life block, and clears the block's pointer when the object dies.
 */
#include "platform/engine/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object()
    : m_life(std::make_shared<detail::LifeBlock>()), m_instanceId(g_nextInstanceId.fetch_add(1)) {
    m_life->object = this;
}

Object::~Object() { m_life->object = nullptr; }

}  // namespace engine
