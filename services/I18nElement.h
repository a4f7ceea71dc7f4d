#pragma once
// Shows a UI text in the player's language. Placed next to a text: on creation the text's
// authored content becomes the translation key, the translation is shown and the element
// registers with the language manager, which refreshes it when the language changes.
//
// The driven text is the engine::Text on the same object or, when there is none, a component
// implementing I18nElement::RichText (any rich-text widget). With neither, "Text component
// not found for translation" is logged and the element shows nothing.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "services/BaseManager.h"

class I18nElement : public BaseManager {
public:
    DF_REFLECTED(I18nElement);

    // A text component other than engine::Text that the element can drive.
    class RichText {
    public:
        virtual ~RichText() = default;
        virtual std::string GetText() const = 0;
        virtual void SetText(const std::string& text) = 0;
    };

    // The element drives a RichText instead of a plain text.
    bool usingRichText = false;

    // Sets the driven text to the translation of the key, with the placeholders filled in.
    void UpdateText();
    const std::string& key() const { return _key; }

    // Shows `value` for every `placeholder` of the text, put in after the translation: the key
    // keeps the placeholder, as the tables' keys do ("[GAME] and its partners ..."). May be
    // called before the element's creation step.
    void SetPlaceholder(const std::string& placeholder, const std::string& value);

    void Awake() override;

protected:
    void OnDestroyNotQuitting() override;

private:
    std::string _key;
    engine::Ref<engine::Text> _text;
    // Finds the driven text and takes its content as the key, once.
    void Bind();

    bool _bound = false;
    RichText* _richText = nullptr;  // a component of this object, alive as long as the element
    std::vector<std::pair<std::string, std::string>> _placeholders;  // placeholder, value
};
