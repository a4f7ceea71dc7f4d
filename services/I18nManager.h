#pragma once
// The languages service: the current language, lookups, cycling and the registered texts.
//
// The language is stored in the service data ("LANGUAGE"). On creation, when none is stored
// yet, it is chosen from the device's system language (InitLanguage); afterwards it changes only
// through NextLanguages, which also refreshes every registered I18nElement and fires onChange.
// Lookups use the stored code even when no table is loaded for it (they then return the keys),
// while GetLanguage answers "EN" for such a code.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Sprite.h"
#include "services/BaseManager.h"

class I18nElement;
class I18nResourcesManager;

class I18nManager : public BaseManager {
public:
    DF_REFLECTED(I18nManager);
    static constexpr int EXECUTION_ORDER = -13;

    static constexpr const char* DEFAULT_LANGUAGE = "EN";

    // Set on the template.
    engine::Ref<I18nResourcesManager> i18NResourcesManager;
    // Fired after NextLanguages changed the language.
    engine::Event<> onChange;

    // The translation of `key` in the stored language, or `key` when there is none.
    std::string GetString(const std::string& key) const;
    // The stored code when a table is loaded for it, else "EN".
    std::string GetLanguage() const;
    // The flag of GetLanguage(), or nullptr when it has none.
    std::shared_ptr<engine::Sprite> GetCurrentStrite() const;
    // Switches to the next loaded language (after the last, the first), refreshes the texts.
    void NextLanguages();
    // Stores `lang`; refreshes nothing.
    void SetLanguage(const std::string& lang);
    void AddElement(I18nElement& element);
    void DelElement(I18nElement& element);
    // Stores the code of the system language when no language is stored yet.
    void InitLanguage();

    // The loaded language codes, in load order.
    const std::vector<std::string>& GetLanguages() const;
    size_t elementCount() const { return _elements.size(); }

    // The language code of a system language ("EN" for any language without one).
    static std::string CodeOf(engine::SystemLanguage language);

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<I18nElement>> _elements;
};
