// Form1, the main window, built from its design table (form1.h, form1_design.h).
#include "ui/form1.h"

#include "assets/assets.h"
#include "assets/painted_words.h"
#include "core/size_formulas.h"
#include "desktop/fonts.h"
#include "desktop/twips.h"
#include "translations/language.h"
#include "ui/form1_accessible.h"
#include "ui/link_label.h"
#include "ui/link_label_accessible.h"
#include "widgets/ibutton/colors.h"
#include "widgets/ibutton/ibutton.h"
#include "widgets/ibutton/picture.h"
#include "widgets/ibutton/property_store.h"
#include "widgets/ibutton/qt_button_surface.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#ifndef DREVALO_LINK_ADDRESS
#error "DREVALO_LINK_ADDRESS must be defined by the build"
#endif

namespace drevalo {

namespace {

QString ToQString(std::u16string_view text) {
    return QStringView(text).toString();
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text of the design table in the window's language.
QString Translated(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // The table's texts are string literals, so data() ends in the literal's terminator.
    return Form1::tr(text.data());
}

// The calculator's view of a text; Qt 6.4's QStringView converts to no std::u16string_view.
std::u16string_view ToView(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

PicturePtr StripPicture(design::Strip strip) {
    switch (strip) {
    case design::Strip::Digit:
        return assets::DigitStrip();
    case design::Strip::Wide:
        return assets::WideStrip();
    case design::Strip::Minimize:
        return assets::MinimizeStrip();
    case design::Strip::Close:
        return assets::CloseStrip();
    case design::Strip::None:
        break;
    }
    return nullptr;
}

// The FAT32 warning, stating the calculator's limit as a whole number.
QString Fat32Warning() {
    static_assert(Fat32Limit == static_cast<double>(static_cast<qlonglong>(Fat32Limit)),
                  "Fat32Limit is not a whole number of GB: say how the FAT32 warning writes it");
    return Translated(design::kFat32WarningDescription).arg(static_cast<qlonglong>(Fat32Limit));
}

void ShowEnabled(QAction* action, bool enabled) {
    if (action->isEnabled() != enabled) {
        action->setEnabled(enabled);
    }
}

} // namespace

QString Form1::LinkAddress() {
    return QStringLiteral(DREVALO_LINK_ADDRESS);
}

QString Form1::SizeAnnouncement(const QString& sizeText) {
    return sizeText.isEmpty() ? Translated(design::kEmptySizeAnnouncement)
                              : Translated(design::kSizeAnnouncement).arg(sizeText);
}

Form1::Form1(char16_t decimalSeparator, desktop::Desktop& desktop)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), sizeFields_(decimalSeparator),
      desktop_(desktop) {
    ShowAsFrame(this); // before the window is named, which a screen reader may hear of
    desktop::InstallFontSubstitutions(); // before any control asks for its design font
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ToQString(design::kCaption));
    setWindowIcon(assets::AppIcon());
    setFixedSize(desktop::TwipsToPixels(design::kClientWidthTwips),
                 desktop::TwipsToPixels(design::kClientHeightTwips));
    setAccessibleName(ToQString(design::kCaption));
    setAccessibleDescription(Translated(design::kDescription));

    // The fields follow every change SizeFields makes, nested recalculations included.
    sizeFields_.OnChange([this](int index) { ShowField(index); });

    CreateControls();
    text1_[0]->setFocus(Qt::OtherFocusReason);
    // Hover looks and tooltips also where the pointer comes to rest without moving, and the
    // tooltips where the compositor keeps them.
    desktop_.FollowRestingPointer(*this);
    desktop_.KeepToolTipsOnWindow(*this);
}

Form1::~Form1() {
    // The fields outlive this object's members by a moment (Qt deletes children last); they
    // must not report to SizeFields once it is gone.
    for (TextField* field : text1_) {
        if (field != nullptr) {
            field->SetKeyPressFilter({});
            QObject::disconnect(field, nullptr, this, nullptr);
            field->removeEventFilter(this);
        }
    }
}

void Form1::CreateControls() {
    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (const design::Control& control : design::kForm1Controls) {
        switch (control.kind) {
        case design::Kind::Timer:
            timer1_ = new QTimer(this);
            timer1_->setObjectName(ToQString(control.name));
            timer1_->setInterval(design::kPollIntervalMs);
            connect(timer1_, &QTimer::timeout, this, &Form1::Timer1_Timer);
            timer1_->start();
            break;
        case design::Kind::Button:
            if (QWidget* surface = CreateButton(control).Widget()) {
                focusOrder.emplace_back(control.tab, surface);
            }
            break;
        case design::Kind::Field:
            focusOrder.emplace_back(control.tab, &CreateField(control));
            break;
        case design::Kind::Label: // never takes the focus
            if (control.role == design::Role::Link) {
                CreateLink(control);
            } else {
                CreateLabel(control);
            }
            break;
        }
    }
    std::sort(focusOrder.begin(), focusOrder.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    for (std::size_t i = 1; i < focusOrder.size(); ++i) {
        QWidget::setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);
    }
}

iButton& Form1::CreateButton(const design::Control& control) {
    // A button comes up from its saved properties, as the form's design stores them.
    const QRect pixels = desktop::TwipsToPixels(control.place);
    PropertyStore store;
    store.Write(QStringLiteral("_extentx"),
                std::int32_t{Picture::PixelsToHimetric(pixels.width())});
    store.Write(QStringLiteral("_extenty"),
                std::int32_t{Picture::PixelsToHimetric(pixels.height())});
    store.Write(QStringLiteral("backpicture"), StripPicture(control.strip));
    const QString caption = Translated(control.caption);
    if (!caption.isEmpty()) {
        store.Write(QStringLiteral("caption"), caption);
    }
    store.Write(QStringLiteral("cforecolor"), static_cast<std::int32_t>(design::kButtonForeColor));
    store.Write(QStringLiteral("cfont"),
                desktop::CaptionFont(control.font.face, control.font.points, ToView(caption)));
    store.Write(QStringLiteral("cdrawmode"), design::kButtonDrawMode);

    auto button = std::make_unique<iButton>(std::make_unique<QtButtonSurface>(this, desktop_));
    button->LoadProperties(store);
    button->Move(control.place.left, control.place.top, control.place.width, control.place.height);
    if (QWidget* surface = button->Widget()) {
        const QString tooltip = Translated(control.tooltip);
        surface->setObjectName(ToQString(control.name));
        surface->setToolTip(tooltip);
        surface->setAccessibleName(
            control.accessibleName.empty() ? tooltip : Translated(control.accessibleName));
        const QString description = Translated(control.description);
        surface->setAccessibleDescription(
            control.role == design::Role::Keypad ? description.arg(caption) : description);
    }
    const int number = control.number;
    button->Click = [this, number] { OnButtonClick(number); };
    if (control.role == design::Role::Keypad) {
        // The second press of a double click raises DBClick in place of Click; a key entering
        // one digit for two clicks would lose the repeated digits of 100 or 2000 typed at an
        // ordinary pace. The other buttons act once per double click.
        button->DBClick = [this, number] { OnButtonClick(number); };
    }
    std::unique_ptr<iButton>& slot = buttons_[static_cast<std::size_t>(number)];
    slot = std::move(button);
    return *slot;
}

TextField& Form1::CreateField(const design::Control& control) {
    const int index = control.number; // the calculator's field this one shows
    const QFont designFont = desktop::DesignFont(control.font.face, control.font.points);
    // Built in the font it shows while empty: the line edit's layouts at construction would
    // otherwise load the application's font and its fallback list, which nothing on the window
    // draws, for a sixteenth of the start.
    TextField* field = nullptr;
    desktop::BuildInFont(*this, desktop::UnmergedFont(designFont), [&] {
        field = new TextField(index, this, desktop_);
        field->SetDesignFont(designFont);
    });
    field->setObjectName(ToQString(control.name));
    field->setGeometry(desktop::TwipsToPixels(control.place));
    field->setFrame(false);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->SetDesignMaxLength(SizeFields::MaxLength(index));
    field->setReadOnly(SizeFields::Locked(index));
    field->setAccessibleName(Translated(control.accessibleName));
    field->setAccessibleDescription(Translated(control.description));
    if (index == 1) {
        fat32Description_ = field->accessibleDescription();
    }

    field->SetKeyPressFilter([this](std::int16_t code) { return sizeFields_.TypeKey(code); });
    connect(field, &TextField::Edited, this, [this](int i, const QString& text) {
        sizeFields_.SetText(i, ToView(text));
        ShowFields();
    });
    connect(field, &TextField::SelectionMoved, this, [this](int i, int start, int length) {
        if (i == 0) {
            sizeFields_.SetSelection(start, length);
            ShowFields();
        }
    });
    if (index == 1) {
        field->installEventFilter(this); // its colour is the poll tick's
    }
    text1_[static_cast<std::size_t>(index)] = field;
    return *field;
}

void Form1::CreateLabel(const design::Control& control) {
    auto* label = new QLabel(Translated(control.caption), this);
    label->setObjectName(ToQString(control.name));
    label->setGeometry(desktop::TwipsToPixels(control.place));
    label->setFont(desktop::DesignFont(control.font.face, control.font.points));
    label->setFocusPolicy(Qt::NoFocus);
    label->setToolTip(Translated(control.tooltip));
    label->setAccessibleName(Translated(control.accessibleName));
    label->setAccessibleDescription(Translated(control.description));
}

void Form1::CreateLink(const design::Control& control) {
    InstallLinkLabelAccessibility();
    auto* label = new LinkLabel(this, [this] { Label1_Click(); });
    label->setObjectName(ToQString(control.name));
    label->setGeometry(desktop::TwipsToPixels(control.place));
    label->setCursor(assets::LinkCursor());
    const QString tooltip = Translated(control.tooltip).arg(LinkAddress());
    label->setToolTip(tooltip);
    // Named as the window shows it, the painted link line; the address is what it opens.
    label->setAccessibleName(QCoreApplication::translate("Background", assets::kLinkLineWords));
    label->setAccessibleDescription(LinkAddress());
    label1_ = label;
}

iButton* Form1::Button(int number) const {
    if (number < 1 || number >= static_cast<int>(buttons_.size())) {
        return nullptr;
    }
    return buttons_[static_cast<std::size_t>(number)].get();
}

void Form1::OnButtonClick(int number) {
    for (const design::Control& control : design::kForm1Controls) {
        if (control.kind != design::Kind::Button || control.number != number) {
            continue;
        }
        switch (control.role) {
        case design::Role::Keypad: {
            const QString digit = ToQString(control.caption);
            sizeFields_.PressKeypadDigit(ToView(digit));
            ShowFields();
            AnnounceSize();
            break;
        }
        case design::Role::Clear:
            sizeFields_.Clear();
            ShowFields();
            AnnounceSize();
            break;
        case design::Role::Copy:
            iButton13_Click();
            break;
        case design::Role::Minimize:
            showMinimized();
            break;
        case design::Role::Close:
            // At once: no close events, nothing to save.
            QCoreApplication::exit(0);
            break;
        default:
            break;
        }
        return;
    }
}

Form2* Form1::EnsureForm2() {
    if (!form2_) {
        form2_ =
            std::make_unique<Form2>([this](int index) { return Text1(index)->text(); }, desktop_);
        form2_->setWindowIcon(windowIcon());
        for (int i = 0; i < SizeFields::kFieldCount; ++i) {
            connect(form2_->Item(i), &QAction::changed, this, [this] { tickShown_.reset(); });
        }
    }
    return form2_.get();
}

QPoint Form1::CopyMenuPoint() const {
    const iButton* copy = Button(13);
    const float x = static_cast<float>(copy->Left());
    const float y = static_cast<float>(copy->Top()) + static_cast<float>(copy->Height());
    return QPoint(desktop::TwipsToPixels(x), desktop::TwipsToPixels(y));
}

void Form1::iButton13_Click() {
    Form2* host = EnsureForm2();
    host->s()->exec(mapToGlobal(CopyMenuPoint()));
}

void Form1::Label1_Click() {
    desktop_.OpenAddress(LinkAddress());
}

void Form1::Timer1_Timer() {
    const TickShown now{sizeFields_.IsOverFat32Limit(), sizeFields_.CanCopy()};
    if (tickShown_ == now) {
        return;
    }
    text1_[1]->ShowTextColor(ToQColor(now.overFat32Limit ? kColorRed : kColorWindowText));
    // A screen reader hears of the red value in the same tick: the description says so, and
    // Qt tells listeners of every description set, equal or not.
    const QString description = now.overFat32Limit ? Fat32Warning() : fat32Description_;
    if (text1_[1]->accessibleDescription() != description) {
        text1_[1]->setAccessibleDescription(description);
    }
    // That description is read only with the focus in the FAT32 field: the notice is heard
    // wherever the focus is, once per turn to red.
    if (now.overFat32Limit) {
        if (fat32Notice_ == nullptr) {
            // Where the warning shows, under the field, so a screen reader's review finds it
            // there.
            fat32Notice_ = new AccessibleNotice(this);
            fat32Notice_->setGeometry(text1_[1]->geometry());
            fat32Notice_->stackUnder(text1_[1]);
        }
        fat32Notice_->Announce(description);
    } else if (fat32Notice_ != nullptr) {
        fat32Notice_->Withdraw();
    }
    Form2* host = EnsureForm2();
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        ShowEnabled(host->Item(i), now.canCopy);
    }
    tickShown_ = now;
}

void Form1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        tickShown_.reset();
    }
    QWidget::changeEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::PaletteChange && watched == text1_[1]) {
        tickShown_.reset();
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::ShowField(int index) {
    TextField* field = text1_[static_cast<std::size_t>(index)];
    if (field == nullptr) {
        return;
    }
    const std::u16string& text = sizeFields_.Text(index);
    if (QStringView(field->text()) != QStringView(text)) {
        field->ShowText(ToQString(text));
    }
}

void Form1::ShowFields() {
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        ShowField(i);
    }
    text1_[0]->ShowSelection(sizeFields_.SelectionStart(), sizeFields_.SelectionLength());
}

void Form1::AnnounceSize() {
    if (!QAccessible::isActive()) {
        return; // nobody listens: no widget to make
    }
    const QString words = SizeAnnouncement(text1_[0]->text());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // An announcement, which a screen reader says as it is, where a notification is named
    // as one first and kept in the screen reader's list of notifications.
    QAccessibleAnnouncementEvent announcement(text1_[0], words);
    QAccessible::updateAccessibility(&announcement);
#else
    if (sizeNotice_ == nullptr) {
        // Over the size field, under it, so a screen reader's review finds it there.
        sizeNotice_ = new AccessibleNotice(this);
        sizeNotice_->setGeometry(text1_[0]->geometry());
        sizeNotice_->stackUnder(text1_[0]);
    }
    // Every press is heard, also one that left the size as it was (a seventh digit, 0 first).
    sizeNotice_->AnnounceAgain(words);
#endif
}

void Form1::paintEvent(QPaintEvent* event) {
    // The picture follows the density of the screen the window is on now; moving to a screen
    // of another scale repaints the whole window, which picks it again.
    const qreal ratio = devicePixelRatioF();
    if (background_.isNull() || ratio != backgroundRatio_) {
        // The background's painted label and link line speak the window's language.
        background_ = assets::Background(ratio, LanguageCode(WindowLanguage()));
        backgroundRatio_ = ratio;
    }
    QPainter painter(this);
    // At scales the picture was not painted for (1.5, say) it is resampled, not pixel-repeated.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF client(0, 0, desktop::TwipsToPixels(design::kClientWidthTwips),
                        desktop::TwipsToPixels(design::kClientHeightTwips));
    // The buttons cover their own places, so the region to paint is the window with holes.
    // Drawn through a clip of that shape, Qt composes the picture span by span on a pool of
    // threads it starts for the purpose; through one rectangle at a time it copies rows.
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        painter.drawImage(client, background_);
    }
}

void Form1::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Only the background moves the window; a press a control let through does not.
    if (childAt(event->position().toPoint()) != nullptr) {
        return;
    }
    // A move under way goes on with the button that began it; other presses change nothing.
    if (move_.button != Qt::NoButton) {
        return;
    }
    // Any button moves the window, but nothing happens until the pointer moves with it held:
    // asked for at the press, the window manager's move of a tap comes after its release and
    // leaves the window on the pointer. The window manager's move follows the primary button
    // only (Qt's X11 request names that one whatever is pressed, and the window manager would wait
    // for a release that never comes): the other buttons move the window here.
    move_ = {event->button(), event->globalPosition().toPoint(), pos(),
             event->button() != Qt::LeftButton};
    if (desktop_.MovesFromPress(event->button()) &&
        desktop_.StartSystemMove(this, move_.pointerFrom)) {
        move_ = {};
    }
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (move_.button == Qt::NoButton) {
        return;
    }
    if (!event->buttons().testFlag(move_.button)) {
        move_ = {}; // released where the window did not see it
        return;
    }
    const QPoint to = move_.windowFrom + (event->globalPosition().toPoint() - move_.pointerFrom);
    if (!move_.ours) {
        if ((event->globalPosition().toPoint() - move_.pointerFrom).manhattanLength() <
            QApplication::startDragDistance()) {
            return;
        }
        if (desktop_.StartSystemMove(this, move_.pointerFrom)) {
            move_ = {};
            return;
        }
        move_.ours = true; // no window manager to do it
    }
    move(to);
}

void Form1::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == move_.button) {
        move_ = {};
    }
}

void Form1::setVisible(bool visible) {
    if (visible && !centred_) {
        centred_ = true;
        if (QScreen* display = screen() != nullptr ? screen() : QGuiApplication::primaryScreen()) {
            // Along an axis where the window does not fit, its top-left corner stays on the
            // screen: close, minimize and copy must be within reach.
            const QRect area = display->availableGeometry();
            move(area.x() + std::max(0, (area.width() - width()) / 2),
                 area.y() + std::max(0, (area.height() - height()) / 2));
        }
    }
    QWidget::setVisible(visible);
}

} // namespace drevalo
