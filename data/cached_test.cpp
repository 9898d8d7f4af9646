#include "data/cached.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Quinterra {
namespace {

using ::testing::ElementsAre;

struct Box {
    int value = 7;
};

struct Shape {
    virtual ~Shape() = default;
    int sides = 0;
};
struct Square : Shape {
    Square() { sides = 4; }
};

// An owner as the data hub is one: the list first, then one line per cached record.
struct Owner {
    CachedRecords cached;
    Cached<Box> renewed{cached, OnClearAll::Renew};
    Cached<Box> dropped{cached, OnClearAll::Drop};
    Cached<Box> kept{cached, OnClearAll::Keep};
    Cached<Box, std::shared_ptr> shared{cached, OnClearAll::Renew};
    Cached<Shape, std::unique_ptr> shape{cached, OnClearAll::Drop};
};

TEST(CachedRecords, ClearAllTreatsEachSlotByItsRule) {
    Owner owner;
    for (Cached<Box>* slot : {&owner.renewed, &owner.dropped, &owner.kept}) slot->Set(Box{3});
    auto session = std::make_shared<Box>(Box{3});
    owner.shared.Set(session);
    owner.shape.Set(std::make_unique<Square>());
    ASSERT_EQ(owner.shape->sides, 4);

    owner.cached.ClearAll();

    ASSERT_TRUE(owner.renewed);
    EXPECT_EQ(owner.renewed->value, 7);  // fresh, not the old record
    EXPECT_EQ(owner.dropped.Get(), nullptr);
    ASSERT_TRUE(owner.kept);
    EXPECT_EQ(owner.kept->value, 3);
    ASSERT_NE(owner.shared.Get(), nullptr);
    EXPECT_NE(owner.shared.Held(), session);  // a new object: the other owner's is untouched
    EXPECT_EQ(owner.shared->value, 7);
    EXPECT_EQ(session->value, 3);
    EXPECT_EQ(owner.shape.Get(), nullptr);

    // A slot that was empty is renewed too, and dropping an empty one is harmless.
    Owner empty;
    empty.cached.ClearAll();
    EXPECT_NE(empty.renewed.Get(), nullptr);
    EXPECT_NE(empty.shared.Get(), nullptr);
    EXPECT_EQ(empty.dropped.Get(), nullptr);
    EXPECT_EQ(empty.kept.Get(), nullptr);
}

std::vector<int> g_heard;
void Heard() { g_heard.push_back(-1); }
void HeardHeld(bool held) { g_heard.push_back(held ? 1 : 0); }

TEST(Cached, GettersAndNotices) {
    g_heard.clear();
    CachedRecords cached;
    Cached<Box> plain{cached, OnClearAll::Drop, Heard};
    Cached<Box> match{cached, OnClearAll::Keep, HeardHeld};

    EXPECT_EQ(plain.Get(), nullptr);
    EXPECT_FALSE(plain);
    Box& made = plain.GetOrMake();
    EXPECT_EQ(made.value, 7);
    EXPECT_EQ(&plain.GetOrMake(), &made);  // made once, then the same record

    plain.Set(Box{1});
    plain.Set(Box{2}, true);
    match.Set(Box{5}, true);
    match.Set(std::nullopt, true);  // an empty holder clears the slot and says so
    match.Set(Box{6});
    EXPECT_THAT(g_heard, ElementsAre(-1, 1, 0));
    EXPECT_EQ(plain->value, 2);
    EXPECT_EQ(match->value, 6);

    plain.Clear();
    EXPECT_EQ(plain.Get(), nullptr);
    EXPECT_THAT(g_heard, ElementsAre(-1, 1, 0));  // clearing raises nothing
}

}  // namespace
}  // namespace Quinterra
