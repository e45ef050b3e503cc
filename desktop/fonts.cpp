// The design's font faces mapped to installed fonts (fonts.h).
#include "desktop/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

namespace drevalo::desktop {

namespace {

// The first of the wanted families that is installed, looked up by itself (listing every
// family would walk the whole font database for a few names). The database names a family
// in the user's language where the font has a name in it (文泉驿微米黑 for WenQuanYi Micro
// Hei in a Chinese locale); this lookup also knows a family by its other names, as Qt's font
// matching does, so the English name serves as the substitute in every locale.
QString FirstInstalled(std::initializer_list<const char*> wanted) {
    for (const char* family : wanted) {
        const QString name = QString::fromUtf8(family);
        if (QFontDatabase::isSmoothlyScalable(name)) {
            return name;
        }
    }
    return {};
}

// A family for text: it covers the Latin script and is no symbol font.
bool IsTextFont(const QString& family) {
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return systems.contains(QFontDatabase::Latin) && !systems.contains(QFontDatabase::Symbol);
}

// The desktop's default sans-serif, or failing that (a symbol font configured as the default)
// the first installed family for text.
QString DefaultSansSerif() {
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    const QString family = QFontInfo(font).family();
    if (IsTextFont(family)) {
        return family;
    }
    for (const QString& other : QFontDatabase::families(QFontDatabase::Latin)) {
        if (IsTextFont(other)) {
            return other;
        }
    }
    return {};
}

} // namespace

QString InstallFontSubstitutions() {
    static const QString chosen = [] {
        const QString sans =
            FirstInstalled({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
                            "WenQuanYi Zen Hei", "Droid Sans Fallback"});
        QString serif = FirstInstalled(
            {"AR PL UMing CN", "Noto Serif CJK SC", "Source Han Serif SC", "AR PL SungtiL GB"});
        if (serif.isEmpty()) {
            serif = sans;
        }
        // Without a CJK font the faces are not left to fontconfig's nearest match, which can
        // be a symbol font that draws digits as pictures (the URW dingbats, with only the URW
        // fonts installed, in a Chinese locale): they take the desktop's sans-serif.
        const QString fallback = sans.isEmpty() ? DefaultSansSerif() : QString();
        const QString sansFace = sans.isEmpty() ? fallback : sans;
        const QString serifFace = serif.isEmpty() ? fallback : serif;
        if (!sansFace.isEmpty()) {
            QFont::insertSubstitution(QStringLiteral("微软雅黑"), sansFace);
            QFont::insertSubstitution(QStringLiteral("Microsoft YaHei"), sansFace);
        }
        if (!serifFace.isEmpty()) {
            QFont::insertSubstitution(QStringLiteral("宋体"), serifFace);
            QFont::insertSubstitution(QStringLiteral("SimSun"), serifFace);
        }
        return sans;
    }();
    return chosen;
}

QFont DesignFont(QStringView face, double points) {
    // The installed font the face maps to is asked for first: a family that is not installed
    // (the Windows face itself) would send Qt through a full fallback search on every load.
    const QString name = face.toString();
    const QString mapped = QFont::substitute(name);
    QFont font(mapped);
    if (mapped != name) {
        font.setFamilies({mapped, name});
    }
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // Unhinted, as the design's smoothed text is: hinting a CJK face makes FreeType's
    // autohinter analyse the whole font on the first glyph, a large share of the start,
    // for no visible gain at these sizes.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont CaptionFont(QStringView face, double points, QStringView text) {
    const QFont font = DesignFont(face, points);
    QFont unmerged = UnmergedFont(font);
    return HoldsEveryCharacter(unmerged, text) ? unmerged : font;
}

QFont UnmergedFont(const QFont& font) {
    QFont unmerged = font;
    unmerged.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return unmerged;
}

bool HoldsEveryCharacter(const QFont& unmerged, QStringView text) {
    const QFontMetricsF metrics(unmerged);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isSurrogate(c)) {
            if (!QChar::isHighSurrogate(c) || i + 1 == text.size() ||
                !text[i + 1].isLowSurrogate()) {
                return false;
            }
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!metrics.inFontUcs4(c)) {
            return false;
        }
    }
    return true;
}

void BuildInFont(QWidget& parent, const QFont& font, const std::function<void()>& build) {
    // QGuiApplication's setter, not QApplication's: that one also drops the desktop theme's
    // fonts for widget classes (menus, tooltips) and tells every widget of the change.
    const QFont applicationFont = QGuiApplication::font();
    const bool parentHadFont = parent.testAttribute(Qt::WA_SetFont);
    const QFont parentFont = parent.font();
    QGuiApplication::setFont(font);
    parent.setFont(font);
    build();
    QGuiApplication::setFont(applicationFont);
    parent.setFont(parentHadFont ? parentFont : QFont());
}

} // namespace drevalo::desktop
