#pragma once

// The field texts of the window and every rule about what they hold.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace drevalo {

class SizeFields {
public:
    static constexpr int kFieldCount = 3;

    // Change is wired to Recalculate here, so a SizeFields on its own keeps its
    // results up to date.
    explicit SizeFields(char16_t decimalSeparator = u'.');

    SizeFields(const SizeFields&) = delete;
    SizeFields& operator=(const SizeFields&) = delete;

    char16_t DecimalSeparator() const { return separator_; }

    // The code a field receives for a typed character: digits and backspace pass, all else 0.
    std::int16_t TypeKey(std::int16_t code) const;
    // A keypad key: "0" does nothing on an empty field 0; no digit once field 0 holds 6 characters.
    void PressKeypadDigit(std::u16string_view digit);
    // Empties field 0 first, then the others in order.
    void Clear();
    // Field 0 -> fields 1 and 2; a result that fails leaves its field alone; caret to the end.
    void Recalculate();
    // A field's new text. An equal text changes nothing and raises no Change; a new
    // text in field 0 resets its selection to 0. An index that is no field is ignored.
    void SetText(int index, std::u16string_view text);
    // Replaces the selection of field 0; the caret lands after the inserted text.
    void ReplaceSelection(std::u16string_view text);
    // Selection of field 0, bounded by its text. No Change.
    void SetSelection(int start, int length);

    bool IsOverFat32Limit() const;
    bool CanCopy() const;

    // Texts count UTF-16 units. An index that is no field gives an empty text.
    const std::u16string& Text(int index) const;
    int SelectionStart() const { return selectionStart_; }
    int SelectionLength() const { return selectionLength_; }

    // Field settings for the window, from one rule per field (size_fields.cpp); an index
    // that is no field has MaxLength 0 and is not Locked.
    static int MaxLength(int index);
    static bool Locked(int index);

    // Change(index): raised synchronously after a field's text changed, to every
    // listener in the order they were added. A listener added while Change is being
    // raised is called from the next raise on.
    void OnChange(std::function<void(int index)> listener);
    // The same, heard as the raise begins: before the recalculation it starts, so before any
    // Change raised inside that. An OnChange listener hears the nested raises end first and
    // its own last, and so cannot tell how they nest; this one, with it, can.
    void OnChangeBegins(std::function<void(int index)> listener);

private:
    void RaiseChange(int index);

    char16_t separator_;
    std::u16string texts_[kFieldCount];
    int selectionStart_ = 0;
    int selectionLength_ = 0;
    std::deque<std::function<void(int)>> beginListeners_;
    std::deque<std::function<void(int)>> listeners_;
};

} // namespace drevalo
