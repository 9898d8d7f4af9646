/*
 * Checks, with files in a temporary data folder, that cached text outlives a change on disk until
 * an unload has run, and that collections are counted.
 */
#include "platform/engine/resources.h"

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/engine/files.h"
#include "platform/engine/gc.h"
#include "platform/engine/routine.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

class ResourcesTest : public orvel::testing::RuntimeTest {
protected:
    void SetUp() override { Application::SetDataPath(m_tmp.path().string()); }

    orvel::testing::TempDir m_tmp;
};

TEST_F(ResourcesTest, UnloadUnusedAssetsTakesAFrameThenTextsAreReadAgain) {
    ASSERT_TRUE(Files::WriteAtomic(m_tmp / "terms.txt", "first"));
    EXPECT_EQ(Resources::LoadText("terms"), "first");
    ASSERT_TRUE(Files::WriteAtomic(m_tmp / "terms.txt", "second"));
    EXPECT_EQ(Resources::LoadText("terms"), "first");  // cached

    int resumedIn = 0;
    // The routine reaches its captures through this closure, so the lambda is named and outlives
    // the wait.
    auto unload = [&]() -> Routine {
        co_await Resources::UnloadUnusedAssets();
        resumedIn = Time::frameCount();
    };
    runtime.RunFrame();
    Coroutine waiting = Runtime::StartCoroutine(unload());
    EXPECT_FALSE(waiting.isDone());
    EXPECT_EQ(Resources::LoadText("terms"), "first");  // nothing dropped yet
    runtime.RunFrame();
    // One frame ran before the start and the unload completes during the second, hence 2.
    EXPECT_EQ(resumedIn, 2);
    EXPECT_EQ(Resources::LoadText("terms"), "second");
    // The counter is process-wide, so 1 assumes that it stood at zero when the test began.
    EXPECT_EQ(Resources::unloadCount(), 1);
}

TEST_F(ResourcesTest, CollectionsAreCounted) {
    EXPECT_EQ(GC::collectCount(), 0);
    GC::Collect();
    GC::Collect();
    EXPECT_EQ(GC::collectCount(), 2);
}

}  // namespace
}  // namespace engine
