// Stored colours resolved to Qt colours (colors.h).
#include "widgets/ibutton/colors.h"

#include <QGuiApplication>

namespace drevalo {

QColor ToQColor(std::uint32_t value, const QPalette& palette) {
    if (IsSystemColor(value)) {
        // A system colour is the active group's, whatever the state of the widget asking or of
        // its window: a disabled or inactive button keeps its caption colour, as its frames
        // alone show the state.
        // The system colour indexes that have a counterpart in Qt's palette.
        switch (value & 0xFFu) {
        case 0x01:
            return palette.color(QPalette::Active, QPalette::Window); // desktop
        case 0x04:
            return palette.color(QPalette::Active, QPalette::Window); // menu
        case 0x05:
            return palette.color(QPalette::Active, QPalette::Base); // window background
        case 0x07:
            return palette.color(QPalette::Active, QPalette::WindowText); // menu text
        case 0x08:
            return palette.color(QPalette::Active, QPalette::Text); // window text
        case 0x0D:
            return palette.color(QPalette::Active, QPalette::Highlight);
        case 0x0E:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case 0x0F:
            return palette.color(QPalette::Active, QPalette::Button); // button face
        case 0x10:
            return palette.color(QPalette::Active, QPalette::Dark); // button shadow
        case 0x11:
            return palette.color(QPalette::Disabled, QPalette::Text); // grey text
        case 0x12:
            return palette.color(QPalette::Active, QPalette::ButtonText);
        case 0x14:
            return palette.color(QPalette::Active, QPalette::Light); // button highlight
        case 0x15:
            return palette.color(QPalette::Active, QPalette::Shadow); // 3-D dark shadow
        case 0x16:
            return palette.color(QPalette::Active, QPalette::Midlight); // 3-D light
        case 0x17:
            return palette.color(QPalette::Active, QPalette::ToolTipText);
        case 0x18:
            return palette.color(QPalette::Active, QPalette::ToolTipBase);
        default:
            return QColor(0, 0, 0);
        }
    }
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

QColor ToQColor(std::uint32_t value) {
    if (!IsSystemColor(value))
        return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
    return ToQColor(value, QGuiApplication::palette());
}

} // namespace drevalo
