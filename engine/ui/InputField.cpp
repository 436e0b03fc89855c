/*
 * Edits a line of UTF-8 text and tracks which single field has the focus. Every edit goes through
 * SetText, which cuts to the limit, refreshes the visible nodes and then notifies if the stored
 * text changed. Focus and EndEdit hand over the shared gFocused pointer.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Text.h"

namespace engine {
namespace {

InputField* gFocused = nullptr;

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` characters of UTF-8 text (0 = all).
std::string CutToCharacters(const std::string& s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuationByte(s[i])) continue;
        // Cuts where the next character starts: limit 2 on "aéb" stops at byte 3, keeping both
        // bytes of é.
        if (count == limit) return s.substr(0, i);
        ++count;
    }
    return s;
}

}  // namespace

InputField::~InputField() {
    if (gFocused == this) gFocused = nullptr;
}

InputField* InputField::Focused() { return gFocused; }

void InputField::Awake() {
    if (!textComponent && !textPath.empty())
        if (Node* n = GetNode().Find(textPath)) textComponent = n->Get<Text>();
    if (!placeholder && !placeholderPath.empty()) placeholder = GetNode().Find(placeholderPath);
    Show();
    Selectable::Awake();
}

void InputField::SetCharacterLimit(int value) {
    characterLimit = value < 0 ? 0 : value;
    // Cuts the current text again; listeners run only if that shortened it.
    SetText(text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = CutToCharacters(value, characterLimit);
    Show();
}

void InputField::SetText(const std::string& value) {
    const std::string before = text;
    SetTextWithoutNotify(value);
    if (text != before) Notify(valueChanged);
}

void InputField::Insert(const std::string& typed) { SetText(text + typed); }

void InputField::Backspace() {
    if (text.empty()) return;
    size_t end = text.size() - 1;
    while (end > 0 && IsContinuationByte(text[end])) --end;
    SetText(text.substr(0, end));
}

void InputField::Focus() {
    if (gFocused == this) return;
    // The old field's end-edit listeners run before this field takes the focus.
    if (gFocused) gFocused->EndEdit();
    gFocused = this;
}

void InputField::EndEdit() {
    if (gFocused != this) return;
    // Cleared before notifying, so a listener calling EndEdit again returns at once.
    gFocused = nullptr;
    Notify(endEdit);
}

void InputField::OnClicked(PointerEventData&) { Focus(); }

void InputField::Show() {
    if (textComponent) textComponent->SetText(text);
    if (placeholder) placeholder->SetActive(text.empty());
}

void InputField::Notify(std::vector<Listener>& listeners) {
    // Copies, because a listener may add listeners or change the text while the loop runs.
    std::vector<Listener> current = listeners;
    const std::string value = text;
    for (auto& l : current)
        if (l) l(value);
}

}  // namespace engine
