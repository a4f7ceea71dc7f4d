#include "services/I18nElement.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/I18nManager.h"
#include "services/QSManager.h"

DF_REFLECT(I18nElement, "I18nElement") { type.Base<BaseManager>(); }

namespace {

// The language manager of the service root, or nullptr without one (a scene run without the
// service layer keeps its authored texts).
I18nManager* Languages() {
    const engine::Ref<QSManager>& root = BaseManager::qsManager();
    return root ? root->i18nManager.TryGet() : nullptr;
}

}  // namespace

void I18nElement::Awake() {
    if (engine::Text* text = GetComponent<engine::Text>()) {
        _text = text;
        _key = text->text;
    } else if (RichText* rich = GetComponent<RichText>()) {
        _richText = rich;
        _key = rich->GetText();
        usingRichText = true;
    } else {
        engine::Log::Error("Text component not found for translation", &gameObject());
    }
    UpdateText();
    if (I18nManager* languages = Languages()) languages->AddElement(*this);
}

void I18nElement::UpdateText() {
    I18nManager* languages = Languages();
    if (!languages) return;
    const std::string shown = languages->GetString(_key);
    if (usingRichText) {
        if (_richText) _richText->SetText(shown);
    } else if (_text) {
        _text->text = shown;
    }
}

void I18nElement::OnDestroyNotQuitting() {
    if (I18nManager* languages = Languages()) languages->DelElement(*this);
}
