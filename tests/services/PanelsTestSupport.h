#pragma once
// Helpers of the tests of the settings, sound, vibration, connectivity, rating and language
// services: a service tree from the real template (with the configuration edited first, and
// the scripted ad-mediation SDK), taps on UI buttons as a player makes them, and what the null
// audio backend plays.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ScriptedMediation.h"
#include "sdk/Sdks.h"
#include "services/ABTestingManager.h"
#include "services/I18nManager.h"
#include "services/I18nResourcesManager.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "tests/support/UiTap.h"

namespace panelstest {

constexpr float FRAME = 1.0f / 60.0f;

// The service template "QSManager" of the resources, instantiated after `edit` changed its
// configuration; the mediation SDK is the scripted one. Start has not run yet: step a frame.
inline QSManager& MakeServiceTree(const std::function<void(QSConfig&)>& edit = {}) {
    sdk::Sdks::Current().UseMediation(std::make_unique<sdk::ScriptedMediation>());
    std::shared_ptr<QSConfig> config = engine::Resources::Load<QSConfig>(QSConfig::RESOURCE_NAME);
    EXPECT_TRUE(config) << "the service configuration loads";
    if (config && edit) edit(*config);
    engine::GameObject* tree = engine::Instantiate(engine::Resources::Load<engine::Prefab>("QSManager"));
    EXPECT_TRUE(tree) << "the service template instantiates";
    QSManager* root = tree ? tree->GetComponent<QSManager>() : nullptr;
    if (!root) throw std::runtime_error("no service root");
    return *root;
}

// A service root built from code, for tests whose resources come from a fixture folder: the
// root with a fresh configuration (changed by `edit`), the service data, the A/B sample and the
// languages service, created in one batch; `more` adds to the root's object before it closes.
inline QSManager& MakeBareTree(const std::function<void(QSConfig&)>& edit = {},
                               const std::function<void(engine::GameObject&)>& more = {}) {
    engine::Engine& e = engine::Engine::Current();
    e.BeginBatch();
    engine::GameObject& go = engine::GameObject::Create("QSManager");
    QSManager* root = go.AddComponent<QSManager>();
    root->qsConfig = std::make_shared<QSConfig>();
    if (edit) edit(*root->qsConfig);
    go.AddComponent<QSDataManager>();
    go.AddComponent<ABTestingManager>();
    I18nResourcesManager* tables = go.AddComponent<I18nResourcesManager>();
    go.AddComponent<I18nManager>()->i18NResourcesManager = tables;
    if (more) more(go);
    e.EndBatch();
    return *root;
}

inline sdk::ScriptedMediation& Mediation() {
    return dynamic_cast<sdk::ScriptedMediation&>(sdk::Sdks::Current().mediation());
}

inline engine::NullAudioBackend& Audio() {
    return dynamic_cast<engine::NullAudioBackend&>(
        engine::Engine::Current().Module<engine::AudioSystem>().backend());
}

using dropfort::test::Tap;

}  // namespace panelstest
