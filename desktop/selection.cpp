// How a selection's bytes become text (selection.h).
#include "desktop/selection.h"

#include <QByteArrayView>
#include <QStringDecoder>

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

} // namespace drevalo::desktop
