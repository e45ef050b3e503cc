// SizeFields: the field texts and their rules (size_fields.h).
#include "core/size_fields.h"

#include "core/size_formulas.h"

#include <algorithm>
#include <array>
#include <utility>

namespace drevalo {
namespace {

struct FieldRule {
    int maxLength;
    bool locked;
};

// By field index: the size, then the FAT32 and NTFS results, which only the calculator writes.
constexpr auto kRules = std::to_array<FieldRule>({
    {6, false},
    {10, true},
    {10, true},
});
static_assert(kRules.size() == SizeFields::kFieldCount,
              "kRules: each field of SizeFields (kFieldCount) needs exactly one rule");

constexpr std::int16_t kBackspace = 8;

bool ValidIndex(int index) {
    return index >= 0 && index < SizeFields::kFieldCount;
}

} // namespace

SizeFields::SizeFields(char16_t decimalSeparator) : separator_(decimalSeparator) {
    OnChange([this](int) { Recalculate(); });
}

std::int16_t SizeFields::TypeKey(std::int16_t code) const {
    if ((code >= u'0' && code <= u'9') || code == kBackspace)
        return code;
    return 0;
}

void SizeFields::PressKeypadDigit(std::u16string_view digit) {
    if (digit.size() != 1 || digit[0] < u'0' || digit[0] > u'9')
        return;
    if (digit[0] == u'0' && texts_[0].empty())
        return;
    if (texts_[0].size() < static_cast<std::size_t>(kRules[0].maxLength))
        ReplaceSelection(digit);
}

void SizeFields::Clear() {
    // Field 0 first: emptying a result while field 0 still converts would bring it back.
    for (int i = 0; i < kFieldCount; ++i)
        SetText(i, {});
}

void SizeFields::Recalculate() {
    // Each run keeps its own copy: a nested run may start inside SetText below.
    // Field 0 holds a few characters, so this copy stays in the string's inline buffer.
    const std::u16string size = texts_[0];
    ShortText result;
    if (Fat32SizeTextInto(size, separator_, result) == SizeStatus::Ok)
        SetText(1, result.View());
    if (NtfsSizeTextInto(size, separator_, result) == SizeStatus::Ok)
        SetText(2, result.View());
    selectionStart_ = static_cast<int>(texts_[0].size());
    selectionLength_ = 0;
}

void SizeFields::SetText(int index, std::u16string_view text) {
    if (!ValidIndex(index))
        return;
    std::u16string& field = texts_[index];
    if (field == text)
        return; // an equal write stays silent, or recalculation would never end
    field.assign(text);
    if (index == 0) {
        selectionStart_ = 0;
        selectionLength_ = 0;
    }
    RaiseChange(index);
}

void SizeFields::ReplaceSelection(std::u16string_view text) {
    std::u16string& field = texts_[0];
    const std::size_t start = static_cast<std::size_t>(selectionStart_);
    field.replace(start, static_cast<std::size_t>(selectionLength_), text);
    selectionStart_ = static_cast<int>(start + text.size());
    selectionLength_ = 0;
    RaiseChange(0);
}

void SizeFields::SetSelection(int start, int length) {
    const int size = static_cast<int>(texts_[0].size());
    selectionStart_ = std::clamp(start, 0, size);
    selectionLength_ = std::clamp(length, 0, size - selectionStart_);
}

bool SizeFields::IsOverFat32Limit() const {
    return drevalo::IsOverFat32Limit(texts_[0]);
}

bool SizeFields::CanCopy() const {
    return drevalo::CanCopy(texts_[0]);
}

const std::u16string& SizeFields::Text(int index) const {
    static const std::u16string empty;
    return ValidIndex(index) ? texts_[index] : empty;
}

int SizeFields::MaxLength(int index) {
    return ValidIndex(index) ? kRules[static_cast<std::size_t>(index)].maxLength : 0;
}

bool SizeFields::Locked(int index) {
    return ValidIndex(index) && kRules[static_cast<std::size_t>(index)].locked;
}

void SizeFields::OnChange(std::function<void(int)> listener) {
    listeners_.push_back(std::move(listener));
}

void SizeFields::OnChangeBegins(std::function<void(int)> listener) {
    beginListeners_.push_back(std::move(listener));
}

void SizeFields::RaiseChange(int index) {
    // By index: a deque keeps elements in place when a listener adds another. Both counts are
    // taken first, so a listener added during the raise hears neither its beginning nor end.
    const std::size_t beginCount = beginListeners_.size();
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < beginCount; ++i)
        beginListeners_[i](index);
    for (std::size_t i = 0; i < count; ++i)
        listeners_[i](index);
}

} // namespace drevalo
