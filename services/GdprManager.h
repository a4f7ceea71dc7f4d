#pragma once
// The data-privacy consent panel, in three steps:
//   step 1: Accept (both consents) or No -> step 2;
//   step 2: Accept (both consents) or Next -> step 3;
//   step 3: two toggles (analytics, personalised advertising), Back -> step 2, Accept (the
//           toggles' states).
// Every Accept stores the answer in the service data, hides the panel and runs the action given
// to Show; the panel cannot be closed without an answer. Step 3 also lists the partners, one
// button each, opening their privacy-policy pages in the browser.
//
// Partner links are settings: PrivacyLinks, a JSON object from a partner's label to its address;
// a partner it does not name links to the publisher's page about it
// (<PublisherHost>/privacy-policy/partners/<label in lower case>), the publisher itself to
// AdsManager::DATA_PRIVACY_URL().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "services/BaseManager.h"
#include "services/Privacy.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
class Transform;
}  // namespace engine

class GdprManager : public BaseManager {
public:
    DF_REFLECTED(GdprManager);
    static constexpr int EXECUTION_ORDER = -15;

    static constexpr const char* LINKS_SETTING = "PrivacyLinks";
    // In the texts of `texts`, replaced by the application's product name.
    static constexpr const char* GAME_PLACEHOLDER = "[GAME]";

    // Set on the template.
    engine::Ref<engine::GameObject> canvas;
    std::shared_ptr<engine::Button> pfBPrivacy;  // a button with a text among its children
    engine::Ref<engine::Transform> gridPrivacies;
    engine::Ref<engine::GameObject> step1, step2, step3;
    engine::Ref<engine::Button> bS1Accept, bS1No;
    engine::Ref<engine::Button> bS2Accept, bS2Next;
    engine::Ref<engine::Button> bS3Accept, bS3Back;
    engine::Ref<engine::Toggle> togAnalytics, togAds;
    std::vector<engine::Ref<engine::Text>> texts;

    // The partners, in table order.
    std::vector<Privacy> privacies;

    GdprManager();

    // Opens the panel at step 1, the toggles set from the stored consents; `action` runs when
    // the player leaves it with an answer.
    void Show(std::function<void()> action);
    void ShowStep(const engine::Ref<engine::GameObject>& step);
    void ShowStep2();
    void ShowStep3();
    void HideAllSteps();
    // Stores both consents as given, hides the panel and runs the action.
    void Accept();
    // Creates one button per displayed partner inside gridPrivacies.
    void InitPrivacies();

    // The partner buttons created, in order.
    const std::vector<engine::Ref<engine::Button>>& privacyButtons() const { return _privacyButtons; }

    // The partner table with the links of the run's settings.
    static std::vector<Privacy> DefaultPrivacies();
    // Declares the settings of this class (from its library's list of types).
    static void DeclareSettings();

protected:
    void Awake() override;

private:
    void AcceptChoices();
    void Close();

    std::function<void()> _action;
    std::vector<engine::Ref<engine::Button>> _privacyButtons;
};
