// The X11 clipboard and primary selection read on a connection of its own, with a deadline
// (selection_reader.h).
#include "desktop/selection_reader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace drevalo::desktop {
namespace {

using Clock = std::chrono::steady_clock;

template <typename T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// Windows set aside with an owner perhaps still writing to them, kept before the oldest goes.
constexpr std::size_t kSetAsideWindows = 8;

// The X server Qt shows the windows on, as Qt opened it; empty for DISPLAY's own.
QByteArray QtDisplayName() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    return display != nullptr ? QByteArray(XDisplayString(display)) : QByteArray();
}

// One connection and one hidden window, opened at the first read and again after a failure.
class Reader final : public X11SelectionReader {
public:
    Reader() = default;
    ~Reader() override { Disconnect(); }

    std::optional<QString> Read(Selection which, std::chrono::milliseconds deadline) override {
        if (!Connected() && !Connect()) {
            return std::nullopt;
        }
        return ReadSelection(which == Selection::Clipboard ? clipboard_
                                                           : xcb_atom_t{XCB_ATOM_PRIMARY},
                             XCB_CURRENT_TIME, deadline);
    }

    std::optional<QString> ReadDragged(std::uint32_t dropTime,
                                       std::chrono::milliseconds deadline) override {
        if (!Connected() && !Connect()) {
            return std::nullopt;
        }
        return ReadSelection(xdndSelection_, dropTime, deadline);
    }

private:
    std::optional<QString> ReadSelection(xcb_atom_t selection, xcb_timestamp_t time,
                                         std::chrono::milliseconds deadline) {
        Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, selection), nullptr));
        if (!owner || owner->owner == XCB_NONE) {
            return std::nullopt;
        }
        // What came since the last read (late answers, new owners) is read past the reply
        // above, so the short deadline is lifted before it would apply.
        TakeStaleEvents();
        if (owner->owner == unanswered_) {
            deadline = std::min(deadline, kUnansweredOwnerDeadline);
        }
        retaken_ = false;
        const Clock::time_point start = Clock::now();
        const Limits limits{deadline, start + deadline, start + deadline * 10, time};
        for (const xcb_atom_t target : {utf8String_, xcb_atom_t{XCB_ATOM_STRING}}) {
            Outcome outcome = Convert(selection, target, limits);
            switch (outcome.kind) {
            case Outcome::Text:
                unanswered_ = XCB_NONE;
                return std::move(outcome.text);
            case Outcome::NoAnswer:
                unanswered_ = retaken_ ? XCB_NONE : owner->owner;
                return std::nullopt;
            case Outcome::Gone:
                return std::nullopt;
            case Outcome::Refused: // it answers, just not with text for this target
                unanswered_ = XCB_NONE;
                break;
            }
        }
        return std::nullopt;
    }

    struct Outcome {
        enum Kind { Text, Refused, NoAnswer, Gone } kind;
        QString text;
    };
    struct Limits {
        std::chrono::milliseconds deadline; // for an answer, and for each part after it
        Clock::time_point answerBy;
        Clock::time_point allBy;
        xcb_timestamp_t time; // of the request: a drop's own, else the current time
    };
    // The property as read: whether there is one, its type and format (bits a unit), at most
    // the bytes asked for.
    struct Property {
        bool present = false;
        xcb_atom_t type = XCB_NONE;
        std::uint8_t format = 0;
        std::string bytes;
    };

    bool Connected() const {
        return connection_ != nullptr && xcb_connection_has_error(connection_) == 0;
    }

    bool Connect() {
        Disconnect();
        const QByteArray name = QtDisplayName();
        connection_ = xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            Disconnect();
            return false;
        }
        clipboard_ = Intern("CLIPBOARD");
        utf8String_ = Intern("UTF8_STRING");
        plainUtf8_ = Intern("text/plain;charset=utf-8");
        incr_ = Intern("INCR");
        property_ = Intern("DREVALO_SELECTION");
        xdndSelection_ = Intern("XdndSelection");
        // XFixes tells of each new owner and of an owner gone; without it a short deadline is
        // lifted only by an answer, and a vanished owner costs its deadline.
        const xcb_query_extension_reply_t* xfixes =
            xcb_get_extension_data(connection_, &xcb_xfixes_id);
        if (xfixes != nullptr && xfixes->present != 0) {
            Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
                connection_, xcb_xfixes_query_version(connection_, 1, 0), nullptr));
            xfixesEvent_ = version ? xfixes->first_event : 0;
        }
        NewWindow(false);
        // Events that come between reads (XFixes tells of every new owner on the desktop, a
        // flipping one a thousand times a second) are taken as they come, not left to pile up
        // at the server.
        // The application owns it, so it goes before the event loop does.
        if (QCoreApplication::instance() != nullptr) {
            notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_),
                                            QSocketNotifier::Read, QCoreApplication::instance());
            QObject::connect(notifier_, &QSocketNotifier::activated, [this] { TakeStaleEvents(); });
        }
        return true;
    }

    void Disconnect() {
        delete notifier_.data();
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
        connection_ = nullptr;
        window_ = XCB_NONE;
        setAside_.clear();
        unanswered_ = XCB_NONE;
        xfixesEvent_ = 0;
    }

    // A window of our own to receive the answers in. One whose owner may still write to it
    // (a transfer in parts given up, a late answer) is set aside, its property emptied, so
    // nothing more of it lands in the next request's property. It is kept rather than
    // destroyed: some owners (xclip) end, and the clipboard with them, when the window of a
    // transfer vanishes. The oldest of those set aside go when there are too many.
    void NewWindow(bool setAside) {
        if (setAside && window_ != XCB_NONE) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property_, utf8String_,
                                8, 0, nullptr);
            setAside_.push_back(window_);
            window_ = XCB_NONE;
            if (setAside_.size() > kSetAsideWindows) {
                xcb_destroy_window(connection_, setAside_.front());
                setAside_.erase(setAside_.begin());
            }
        }
        if (window_ != XCB_NONE) {
            xcb_destroy_window(connection_, window_);
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        if (xfixesEvent_ != 0) {
            const std::uint32_t mask = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                       XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                       XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;
            for (const xcb_atom_t selection : {clipboard_, xcb_atom_t{XCB_ATOM_PRIMARY}}) {
                xcb_xfixes_select_selection_input(connection_, window_, selection, mask);
            }
        }
        xcb_flush(connection_);
    }

    xcb_atom_t Intern(const char* name) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    // The next event, waiting until `by` at most; null when none came in time.
    Reply<xcb_generic_event_t> NextEvent(Clock::time_point by) {
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                return Reply<xcb_generic_event_t>(event);
            }
            if (xcb_connection_has_error(connection_) != 0) {
                return nullptr;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(by - Clock::now()).count();
            if (left <= 0) {
                return nullptr;
            }
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(std::min<long long>(left, 60000)));
        }
    }

    // An XFixes event's news of a selection: a new owner (noted in retaken_) or an owner
    // gone; null for any other event.
    const xcb_xfixes_selection_notify_event_t* AsOwnerChange(const xcb_generic_event_t& event) {
        if (xfixesEvent_ == 0 ||
            (event.response_type & 0x7F) != xfixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
            return nullptr;
        }
        const auto* change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(&event);
        retaken_ = retaken_ || change->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER;
        return change;
    }

    // Events left from earlier reads: a late answer (the owner answers again) and a new owner
    // (it is not the one that let the deadline pass) both lift the short deadline.
    void TakeStaleEvents() {
        bool lateAnswer = false;
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
            if (AsOwnerChange(*event) != nullptr) {
                unanswered_ = XCB_NONE;
            } else if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                       reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())
                               ->requestor == window_) {
                unanswered_ = XCB_NONE;
                lateAnswer = true;
            }
        }
        // What a late answer left (perhaps the start of a transfer in parts) must not mix
        // with the next one.
        if (lateAnswer) {
            NewWindow(true);
        }
    }

    // Our property, at most `most` bytes of it; deleted when `remove`, which also asks the
    // owner of a transfer in parts for the next one.
    Property ReadProperty(std::size_t most, bool remove) {
        Property property;
        const auto units = static_cast<std::uint32_t>((most + 3) / 4);
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window_, property_,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, units),
                                   nullptr));
        if (remove) {
            xcb_delete_property(connection_, window_, property_);
            xcb_flush(connection_);
        }
        if (!reply || reply->type == XCB_NONE) {
            return property;
        }
        property.present = true;
        property.type = reply->type;
        property.format = reply->format;
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        property.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              std::min(length, most));
        return property;
    }

    // Text comes in bytes: a text type in units of 16 or 32 bits is numbers, not characters.
    bool IsText(const Property& property) const {
        const xcb_atom_t type = property.type;
        return property.format == 8 &&
               (type == utf8String_ || type == plainUtf8_ || type == XCB_ATOM_STRING);
    }

    Outcome Convert(xcb_atom_t selection, xcb_atom_t target, const Limits& limits) {
        xcb_delete_property(connection_, window_, property_);
        xcb_convert_selection(connection_, window_, selection, target, property_, limits.time);
        xcb_flush(connection_);
        for (;;) {
            Reply<xcb_generic_event_t> event = NextEvent(limits.answerBy);
            if (!event) {
                return {Outcome::NoAnswer, {}};
            }
            if (OwnerGone(*event, selection)) {
                return {Outcome::Gone, {}};
            }
            if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) {
                continue;
            }
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
            if (notify->requestor != window_ || notify->selection != selection ||
                notify->target != target) {
                continue;
            }
            if (notify->property == XCB_NONE) {
                return {Outcome::Refused, {}};
            }
            Property property = ReadProperty(kSelectionByteLimit, true);
            if (property.present && property.type == incr_) {
                return Incremental(selection, limits);
            }
            if (!property.present || !IsText(property)) {
                return {Outcome::Refused, {}};
            }
            return {Outcome::Text, SelectionText(property.bytes, property.type == XCB_ATOM_STRING)};
        }
    }

    // Whether an XFixes event says the owner of `selection` went away.
    bool OwnerGone(const xcb_generic_event_t& event, xcb_atom_t selection) {
        const auto* change = AsOwnerChange(event);
        return change != nullptr && change->selection == selection &&
               change->subtype != XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER;
    }

    bool IsNewPart(const xcb_generic_event_t& event) const {
        if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(&event);
        return notify->window == window_ && notify->atom == property_ &&
               notify->state == XCB_PROPERTY_NEW_VALUE;
    }

    // A long value in parts: each part is put in the property, read and deleted, until an
    // empty one ends it. Past the byte limit the rest goes unread.
    Outcome Incremental(xcb_atom_t selection, const Limits& limits) {
        std::string all;
        xcb_atom_t type = XCB_NONE;
        Clock::time_point partBy = std::min(Clock::now() + limits.deadline, limits.allBy);
        for (;;) {
            Reply<xcb_generic_event_t> event = NextEvent(partBy);
            if (!event) {
                NewWindow(true);
                return {Outcome::NoAnswer, {}};
            }
            if (OwnerGone(*event, selection)) {
                NewWindow(false);
                return {Outcome::Gone, {}};
            }
            if (!IsNewPart(*event)) {
                continue;
            }
            Property part = ReadProperty(kSelectionByteLimit - all.size(), true);
            if (!part.present || (!part.bytes.empty() && !IsText(part))) {
                NewWindow(true);
                return {Outcome::Refused, {}};
            }
            if (part.bytes.empty()) {
                return {Outcome::Text, SelectionText(all, type == XCB_ATOM_STRING)};
            }
            type = part.type;
            all += part.bytes;
            if (all.size() >= kSelectionByteLimit) {
                SkipRest(selection, limits.deadline);
                return {Outcome::Text, SelectionText(all, type == XCB_ATOM_STRING)};
            }
            partBy = std::min(Clock::now() + limits.deadline, limits.allBy);
        }
    }

    // The parts past the limit are deleted unread, which lets an ordinary owner finish in
    // moments; one that has not finished within `deadline` more is left waiting.
    void SkipRest(xcb_atom_t selection, std::chrono::milliseconds deadline) {
        const Clock::time_point by = Clock::now() + deadline;
        for (;;) {
            Reply<xcb_generic_event_t> event = NextEvent(by);
            if (!event) {
                NewWindow(true);
                return;
            }
            if (OwnerGone(*event, selection)) {
                NewWindow(false);
                return;
            }
            if (!IsNewPart(*event)) {
                continue;
            }
            // Its length alone: no byte of it is sent.
            Reply<xcb_get_property_reply_t> reply(
                xcb_get_property_reply(connection_,
                                       xcb_get_property(connection_, 0, window_, property_,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
                                       nullptr));
            xcb_delete_property(connection_, window_, property_);
            xcb_flush(connection_);
            if (!reply || reply->bytes_after == 0) {
                return;
            }
        }
    }

    xcb_connection_t* connection_ = nullptr;
    QPointer<QSocketNotifier> notifier_;
    xcb_window_t window_ = XCB_NONE;
    std::uint8_t xfixesEvent_ = 0; // XFixes' first event code; 0 without XFixes
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t utf8String_ = XCB_NONE;
    xcb_atom_t plainUtf8_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    xcb_atom_t xdndSelection_ = XCB_NONE; // what a drag's source owns
    xcb_window_t unanswered_ = XCB_NONE;  // the owner that let the last deadline pass
    bool retaken_ = false;                // a selection was taken during this read
    std::vector<xcb_window_t> setAside_;  // windows an owner may still write to, oldest first
};

} // namespace

std::unique_ptr<X11SelectionReader> X11SelectionReader::Create() {
    return std::make_unique<Reader>();
}

} // namespace drevalo::desktop
