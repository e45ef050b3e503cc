// How a selection's bytes become text (selection.h).
#include "desktop/selection.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace drevalo::desktop {

QString SelectionText(const std::string& bytes, bool latin1) {
    if (latin1) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // Stateful: an incomplete sequence at the end waits for more bytes, which never come.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace drevalo::desktop
