// How a selection's bytes become text (selection.h).
#include "desktop/selection.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <cstddef>

namespace drevalo::desktop {

QString SelectionText(const std::string& bytes, bool latin1) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    if (latin1) {
        text = QString::fromLatin1(view);
    } else {
        // Stateful: an incomplete sequence at the end waits for more bytes, which never come.
        // What is not UTF-8 becomes NUL, which ends the text below.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInvalidToNull);
        text = decoder(view);
    }
    const qsizetype end = text.indexOf(QChar::Null);
    if (end >= 0) {
        text.truncate(end);
    }
    return text;
}

QString SelectionText(std::u16string_view units) {
    std::size_t end = 0;
    while (end < units.size() && units[end] != u'\0') {
        const char16_t unit = units[end];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (end + 1 == units.size() || units[end + 1] < 0xDC00 || units[end + 1] > 0xDFFF) {
                break;
            }
            end += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            break;
        } else {
            ++end;
        }
    }
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(end));
}

} // namespace drevalo::desktop
