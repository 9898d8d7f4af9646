/*
 * Exercises record loading and name resolution against real files. Each test points the data path
 * at its own temporary folder, writes files with Put, then loads them by name without the
 * extension. Log lines are captured to tell the kinds of failure apart, since they all end in the
 * same default record.
 */
#include "platform/engine/assets.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/asset_name.h"

#include "platform/engine/application.h"
#include "platform/engine/files.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/engine/testing/temp_dir.h"

namespace engine {
namespace {

struct GameSettings {
    // No test file holds "Launcher", so seeing it proves the record is a default one.
    std::string scene = "Launcher";
    int orientation = 0;
};

ORVEL_RECORD(GameSettings, scene, orientation)

struct ViewRecord {
    TemplateName view;
    std::vector<TemplateName> cells;
    TextResourceName terms;
};

ORVEL_RECORD(ViewRecord, view, cells, terms)

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override { Application::SetDataPath(m_tmp.path().string()); }
    // A failed ASSERT here leaves only Put; the calling test carries on.
    void Put(const std::string& relative, const std::string& text) { ASSERT_TRUE(Files::WriteAtomic(m_tmp / relative, text)); }

    // Declared before m_tmp, so it is constructed first and destroyed after the folder object.
    orvel::testing::ProcessStateReset m_reset;
    orvel::testing::TempDir m_tmp;
};

TEST_F(AssetsTest, LoadedOnceAndSharedSoWritersChangeItInPlace) {
    Put("settings.json", R"({"scene": "Lobby", "orientation": 1})");
    GameSettings& a = Assets::Load<GameSettings>("settings");
    EXPECT_EQ(a.scene, "Lobby");
    EXPECT_EQ(a.orientation, 1);
    a.orientation = 0;
    Put("settings.json", R"({"scene": "Changed on disk"})");  // not read again
    GameSettings& b = Assets::Load<GameSettings>("settings");
    // Equal addresses show that both loads gave one instance, so the change made through a is
    // visible through b.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.scene, "Lobby");
    EXPECT_EQ(b.orientation, 0);
    EXPECT_TRUE(Assets::IsLoaded("settings"));
}

TEST_F(AssetsTest, MissingOrMalformedAssetsGiveDefaultsAndAreLogged) {
    Put("truncated.json", R"({"scene": "Lo)");
    // The orientation is valid here, so reading 0 afterwards shows that one bad field discards the
    // whole record.
    Put("wrongtype.json", R"({"scene": 5, "orientation": 1})");
    // Well-formed for GameSettings, so only the caller's parser can be what turns it down.
    Put("refused.json", R"({"scene": "X"})");
    const std::pair<const char*, const char*> cases[] = {
        {"absent", "missing"},
        {"truncated", "not valid JSON"},
        {"wrongtype", "scene: expected string"},
        {"../outside", "not an asset name"},
    };
    for (auto [name, message] : cases) {
        SCOPED_TRACE(name);
        // A fresh capture for each case keeps one case's message from satisfying the next.
        LogCapture log;
        GameSettings& s = Assets::Load<GameSettings>(name);
        EXPECT_EQ(s.scene, "Launcher");
        EXPECT_EQ(s.orientation, 0);  // a half-read record is not kept
        EXPECT_TRUE(log.Contains(message));
    }
    // A parser of the caller's own; refusing leaves the defaults.
    GameSettings& refused = Assets::Load<GameSettings>("refused", [](const AssetJson&, GameSettings&) { return false; });
    EXPECT_EQ(refused.scene, "Launcher");
}

TEST_F(AssetsTest, TextResourcesByName) {
    // Three ways a text is found: by adding .txt, by adding .csv, and by the exact name.
    Put("texts/terms.txt", "Terms\nand conditions");
    Put("levels.csv", "a,b\n");
    Put("exact", "as named");
    EXPECT_EQ(Resources::LoadText("texts/terms"), "Terms\nand conditions");
    EXPECT_EQ(Resources::LoadText("levels"), "a,b\n");
    EXPECT_EQ(Resources::LoadText("exact"), "as named");
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("nothing"), "");
    EXPECT_EQ(Resources::LoadText("../texts/terms"), "");
    // One line for the absent name and one for the name that climbs out of the folder.
    EXPECT_EQ(log.Count("no text resource"), 2u);
}

TEST_F(AssetsTest, FieldsNamingTemplatesAndTextsResolveByName) {
    // The cells cover a registered name, an unregistered one and an empty one.
    Put("view.json", R"({"view": "LoginView", "cells": ["Cell", "Gone", ""], "terms": "texts/terms"})");
    Put("texts/terms.txt", "Terms");
    TemplateRegistry::Register("LoginView", [](GameObject&) {});
    TemplateRegistry::Register("Cell", [](GameObject&) {});
    ViewRecord& record = Assets::Load<ViewRecord>("view");
    EXPECT_EQ(record.view.name(), "LoginView");
    EXPECT_EQ(record.view.Get(), TemplateRegistry::Find("LoginView"));
    ASSERT_EQ(record.cells.size(), 3u);
    EXPECT_NE(record.cells[0].Get(), nullptr);
    EXPECT_EQ(record.terms.Get(), "Terms");
    {
        LogCapture log;
        EXPECT_EQ(record.cells[1].Get(), nullptr);  // named, but nothing registered under it
        EXPECT_EQ(record.cells[2].Get(), nullptr);  // unset: not an error
        EXPECT_EQ(TextResourceName("texts/none").Get(), std::nullopt);
        EXPECT_EQ(log.Count("no template \"Gone\""), 1u);
        EXPECT_EQ(log.Count("no text resource \"texts/none\""), 1u);
        // The total matches the two lines counted above, so the empty cell logged nothing.
        EXPECT_EQ(log.Count("Assets:"), 2u);
    }
    // Written back as the names it was read from.
    EXPECT_EQ(DumpRecord(record), R"({"view":"LoginView","cells":["Cell","Gone",""],"terms":"texts/terms"})");
    TemplateRegistry::Unregister("LoginView");
    TemplateRegistry::Unregister("Cell");
    EXPECT_EQ(record.view.Get(), nullptr);  // resolved when asked, not when read

    LogCapture log;
    Put("wrong.json", R"({"view": 3})");
    // The number is rejected by the field's from_json, so Load falls back to a record whose names
    // are empty.
    EXPECT_EQ(Assets::Load<ViewRecord>("wrong").view.name(), "");
    EXPECT_TRUE(log.Contains("view: ")) << "the failure names the field";
}

}  // namespace
}  // namespace engine
