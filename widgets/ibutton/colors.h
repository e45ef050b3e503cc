#pragma once

// Colours as the button control stores them, and their resolution to Qt colours.

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace drevalo {

// Colours as the button control and its containers store them: 32-bit values with red in the
// low byte (0x00BBGGRR), or 0x80000000 plus a system colour index.
constexpr std::uint32_t kSystemColorFlag = 0x80000000u;
constexpr std::uint32_t kColorWindowBackground = 0x80000005u; // QPalette::Base
constexpr std::uint32_t kColorWindowText = 0x80000008u;       // QPalette::Text
constexpr std::uint32_t kColorButtonText = 0x80000012u;       // QPalette::ButtonText
constexpr std::uint32_t kColorRed = 0x000000FFu;
constexpr std::uint32_t kColorMagenta = 0x00FF00FFu;

constexpr bool IsSystemColor(std::uint32_t value) {
    return (value & kSystemColorFlag) != 0;
}

// Resolves a stored colour. System colours come from the palette (the application's when none
// is given); an unknown system index gives black.
QColor ToQColor(std::uint32_t value, const QPalette& palette);
QColor ToQColor(std::uint32_t value);
inline QColor ToQColor(std::int32_t value) {
    return ToQColor(static_cast<std::uint32_t>(value));
}

} // namespace drevalo
