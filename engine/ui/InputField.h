#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class Text;

// A one-line text entry. A tap focuses it; typed text (PointerInput::TypeText) goes to the
// focused field; submitting or tapping elsewhere ends the edit. The text never exceeds the
// character limit (in characters, not bytes; 0 = no limit).
class InputField final : public Selectable {
public:
    using Listener = std::function<void(const std::string&)>;

    explicit InputField(Node& owner) : Selectable(owner) {}
    ~InputField() override;

    const std::string& GetText() const { return text; }
    // Sets the text, cut to the limit; value-changed listeners run when it changes.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value);

    Text* TextComponent() const { return textComponent; }
    void SetTextComponent(Text* component) { textComponent = component; }
    void SetTextComponentPath(std::string path) { textPath = std::move(path); }
    // Shown instead of the text while the text is empty.
    Node* Placeholder() const { return placeholder; }
    void SetPlaceholder(Node* node) { placeholder = node; }
    void SetPlaceholderPath(std::string path) { placeholderPath = std::move(path); }

    void AddValueChangedListener(Listener l) { valueChanged.push_back(std::move(l)); }
    void AddEndEditListener(Listener l) { endEdit.push_back(std::move(l)); }

    bool IsFocused() const { return Focused() == this; }
    void Focus();
    // Ends the edit; end-edit listeners run.
    void EndEdit();
    void Insert(const std::string& typed);
    void Backspace();

    static InputField* Focused();

    void Awake() override;

protected:
    void OnClicked(PointerEventData& data) override;

private:
    void Show();
    void Notify(std::vector<Listener>& listeners);

    std::string text;
    int characterLimit = 0;
    Text* textComponent = nullptr;
    Node* placeholder = nullptr;
    std::string textPath;
    std::string placeholderPath;
    std::vector<Listener> valueChanged;
    std::vector<Listener> endEdit;
};

}  // namespace engine
