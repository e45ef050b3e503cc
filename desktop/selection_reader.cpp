#include "desktop/selection_reader.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace drevalo::desktop {
namespace {

using Clock = std::chrono::steady_clock;

template <typename T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// One connection and one hidden window for the life of the program, opened at the first paste.
class Reader {
public:
    static Reader& Instance() {
        static Reader reader;
        return reader;
    }

    std::optional<QString> Read(Selection which, std::chrono::milliseconds deadline) {
        if (connection_ == nullptr || xcb_connection_has_error(connection_) != 0) {
            return std::nullopt;
        }
        const xcb_atom_t selection =
            which == Selection::Clipboard ? clipboard_ : xcb_atom_t{XCB_ATOM_PRIMARY};
        Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, selection), nullptr));
        if (!owner || owner->owner == XCB_NONE) {
            return std::nullopt;
        }
        if (owner->owner == unanswered_) {
            deadline = std::min(deadline, kUnansweredOwnerDeadline);
        }
        const Clock::time_point start = Clock::now();
        const Clock::time_point answerBy = start + deadline;
        const Clock::time_point allBy = start + deadline * 10;
        for (const xcb_atom_t target : {utf8String_, xcb_atom_t{XCB_ATOM_STRING}}) {
            const Outcome outcome = Convert(selection, target, answerBy, allBy);
            if (outcome.kind == Outcome::Text) {
                unanswered_ = XCB_NONE;
                return target == utf8String_ ? QString::fromUtf8(outcome.bytes)
                                             : QString::fromLatin1(outcome.bytes);
            }
            if (outcome.kind == Outcome::NoAnswer) {
                unanswered_ = owner->owner;
                return std::nullopt;
            }
            unanswered_ = XCB_NONE; // refused: it answers, just not with this target
        }
        return std::nullopt;
    }

private:
    struct Outcome {
        enum Kind { Text, Refused, NoAnswer } kind;
        std::string bytes;
    };

    Reader() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        clipboard_ = Intern("CLIPBOARD");
        utf8String_ = Intern("UTF8_STRING");
        incr_ = Intern("INCR");
        property_ = Intern("DREVALO_SELECTION");
        xcb_flush(connection_);
    }

    ~Reader() {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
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
            ::poll(&fd, 1, static_cast<int>(left));
        }
    }

    // The whole value of our property, deleted once read; false when it is not there.
    bool TakeProperty(xcb_atom_t& type, std::string& bytes) {
        bytes.clear();
        std::uint32_t offset = 0; // in 32-bit units
        for (;;) {
            Reply<xcb_get_property_reply_t> reply(
                xcb_get_property_reply(connection_,
                                       xcb_get_property(connection_, 1, window_, property_,
                                                        XCB_GET_PROPERTY_TYPE_ANY, offset, 1 << 20),
                                       nullptr));
            if (!reply) {
                return false;
            }
            type = reply->type;
            const int length = xcb_get_property_value_length(reply.get());
            bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         static_cast<std::size_t>(length));
            if (reply->bytes_after == 0) {
                return type != XCB_NONE;
            }
            offset += static_cast<std::uint32_t>(length) / 4;
        }
    }

    Outcome Convert(xcb_atom_t selection, xcb_atom_t target, Clock::time_point answerBy,
                    Clock::time_point allBy) {
        // Answers to requests given up on earlier are no answer to this one.
        while (Reply<xcb_generic_event_t> stale{xcb_poll_for_event(connection_)}) {
        }
        xcb_delete_property(connection_, window_, property_);
        xcb_convert_selection(connection_, window_, selection, target, property_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        for (;;) {
            Reply<xcb_generic_event_t> event = NextEvent(answerBy);
            if (!event) {
                return {Outcome::NoAnswer, {}};
            }
            if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) {
                continue;
            }
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
            if (notify->requestor != window_ || notify->selection != selection) {
                continue;
            }
            if (notify->property == XCB_NONE) {
                return {Outcome::Refused, {}};
            }
            xcb_atom_t type = XCB_NONE;
            std::string bytes;
            if (!TakeProperty(type, bytes)) {
                return {Outcome::Refused, {}};
            }
            if (type == incr_) {
                return Incremental(allBy);
            }
            return {Outcome::Text, std::move(bytes)};
        }
    }

    // A long value in parts: each part is put in the property, read and deleted, until an
    // empty one ends it.
    Outcome Incremental(Clock::time_point allBy) {
        xcb_flush(connection_);
        std::string all;
        for (;;) {
            Reply<xcb_generic_event_t> event = NextEvent(allBy);
            if (!event) {
                return {Outcome::NoAnswer, {}};
            }
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
                continue;
            }
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (notify->window != window_ || notify->atom != property_ ||
                notify->state != XCB_PROPERTY_NEW_VALUE) {
                continue;
            }
            xcb_atom_t type = XCB_NONE;
            std::string part;
            if (!TakeProperty(type, part)) {
                return {Outcome::Refused, {}};
            }
            xcb_flush(connection_);
            if (part.empty()) {
                return {Outcome::Text, std::move(all)};
            }
            all += part;
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t utf8String_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    xcb_window_t unanswered_ = XCB_NONE; // the owner that let the last deadline pass
};

} // namespace

std::optional<QString> ReadX11Selection(Selection which, std::chrono::milliseconds deadline) {
    return Reader::Instance().Read(which, deadline);
}

} // namespace drevalo::desktop
