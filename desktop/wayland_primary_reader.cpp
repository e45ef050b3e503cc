// The Wayland primary selection read through a device of our own, with a deadline
// (wayland_primary_reader.h).
#include "desktop/wayland_primary_reader.h"

#include "desktop/selection.h"
#include "desktop/wayland_connection.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <wayland-client.h>

#include "primary-selection-unstable-v1-client-protocol.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace drevalo::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// The text types asked for, the most wanted first; all are read as UTF-8 but STRING (Latin-1,
// as X11 programs give it through Xwayland).
constexpr std::array<const char*, 4> kTextTypes = {"text/plain;charset=utf-8", "UTF8_STRING",
                                                   "text/plain", "STRING"};

// An offer of the compositor's: the selection's current owner, or one being announced.
struct Offer {
    zwp_primary_selection_offer_v1* proxy = nullptr;
    std::vector<std::string> types;
    bool unanswered = false; // its owner let a deadline pass
};

// One close on every path out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Value() const { return fd_; }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

private:
    int fd_;
};

class Watcher {
public:
    static Watcher& Instance() {
        static Watcher watcher;
        return watcher;
    }

    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    bool Start() {
        if (started_) {
            return device_ != nullptr;
        }
        started_ = true;
        wayland_ = WaylandObjects::Shared();
        if (wayland_ == nullptr || wayland_->Seat() == nullptr) {
            return false;
        }
        auto* manager = static_cast<zwp_primary_selection_device_manager_v1*>(
            wayland_->Bind(zwp_primary_selection_device_manager_v1_interface, 1));
        if (manager == nullptr) {
            return false;
        }
        // What comes for it (a new owner, a thousand a second from one that flips) is taken
        // with the seam's other objects, as the main thread goes idle.
        device_ = zwp_primary_selection_device_manager_v1_get_device(manager, wayland_->Seat());
        zwp_primary_selection_device_v1_add_listener(device_, &kDeviceListener, this);
        wl_display_flush(wayland_->Display());
        return true;
    }

    std::optional<QString> Read(std::chrono::milliseconds deadline) {
        if (device_ == nullptr) {
            return std::nullopt;
        }
        wayland_->DispatchPending();
        if (current_ == nullptr) {
            return std::nullopt;
        }
        const auto type = std::find_first_of(kTextTypes.begin(), kTextTypes.end(),
                                             current_->types.begin(), current_->types.end());
        if (type == kTextTypes.end()) {
            return std::nullopt;
        }
        if (current_->unanswered) {
            deadline = std::min(deadline, kUnansweredOwnerDeadline);
        }
        std::optional<std::string> bytes = Receive(*current_, *type, Clock::now() + deadline);
        if (!bytes) {
            current_->unanswered = true;
            return std::nullopt;
        }
        current_->unanswered = false;
        if (std::strcmp(*type, "STRING") == 0) {
            return QString::fromLatin1(bytes->data(), static_cast<qsizetype>(bytes->size()));
        }
        // Stateful: an incomplete sequence at the end waits for more bytes, which never come.
        QStringDecoder decoder(QStringDecoder::Utf8);
        return QString(
            decoder(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size()))));
    }

private:
    Watcher() = default;
    // Left as they are at the program's end: Qt's connection, and our objects with it, may be
    // gone by then.
    ~Watcher() = default;

    // The owner's answer to a request for `type`: all it wrote until it closed the pipe, at
    // most kSelectionByteLimit bytes; none when it had not closed it (or sent the limit) by
    // `by`.
    std::optional<std::string> Receive(const Offer& offer, const char* type, Clock::time_point by) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return std::nullopt;
        }
        Fd reading(ends[0]);
        {
            Fd writing(ends[1]); // the compositor hands the owner a copy of it
            zwp_primary_selection_offer_v1_receive(offer.proxy, type, writing.Value());
            wl_display_flush(wayland_->Display());
        }
        std::string bytes;
        char buffer[kSelectionByteLimit];
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(by - Clock::now()).count();
            if (left <= 0) {
                return std::nullopt;
            }
            pollfd fd{reading.Value(), POLLIN, 0};
            const int ready = ::poll(&fd, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0) {
                return std::nullopt;
            }
            const ssize_t got = ::read(reading.Value(), buffer, kSelectionByteLimit - bytes.size());
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return std::nullopt;
            }
            if (got == 0) {
                return bytes;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
            // The rest goes unread; the owner finds the pipe closed.
            if (bytes.size() >= kSelectionByteLimit) {
                return bytes;
            }
        }
    }

    static void Release(Offer* offer) {
        if (offer != nullptr) {
            zwp_primary_selection_offer_v1_destroy(offer->proxy);
            delete offer;
        }
    }

    void Announced(zwp_primary_selection_offer_v1* proxy) {
        auto* offer = new Offer;
        offer->proxy = proxy;
        announced_.push_back(offer);
    }

    void Offered(zwp_primary_selection_offer_v1* proxy, const char* type) {
        for (Offer* offer : announced_) {
            if (offer->proxy == proxy) {
                offer->types.emplace_back(type);
            }
        }
    }

    // The owner is now the one of this offer (of one announced before), or nobody.
    void NewOwner(zwp_primary_selection_offer_v1* proxy) {
        Release(current_);
        current_ = nullptr;
        const auto found = std::find_if(announced_.begin(), announced_.end(),
                                        [proxy](const Offer* o) { return o->proxy == proxy; });
        if (proxy != nullptr && found != announced_.end()) {
            current_ = *found;
            announced_.erase(found);
        }
    }

    static void OnOffer(void* data, zwp_primary_selection_device_v1*,
                        zwp_primary_selection_offer_v1* offer) {
        static_cast<Watcher*>(data)->Announced(offer);
        zwp_primary_selection_offer_v1_add_listener(offer, &kOfferListener, data);
    }
    static void OnSelection(void* data, zwp_primary_selection_device_v1*,
                            zwp_primary_selection_offer_v1* offer) {
        static_cast<Watcher*>(data)->NewOwner(offer);
    }
    static void OnOffered(void* data, zwp_primary_selection_offer_v1* offer, const char* type) {
        static_cast<Watcher*>(data)->Offered(offer, type);
    }

    static constexpr zwp_primary_selection_device_v1_listener kDeviceListener = {OnOffer,
                                                                                 OnSelection};
    static constexpr zwp_primary_selection_offer_v1_listener kOfferListener = {OnOffered};

    bool started_ = false;
    WaylandObjects* wayland_ = nullptr;
    zwp_primary_selection_device_v1* device_ = nullptr;
    std::vector<Offer*> announced_; // offers not yet named the selection
    Offer* current_ = nullptr;      // the owner's
};

} // namespace

bool WatchWaylandPrimarySelection() {
    return Watcher::Instance().Start();
}

std::optional<QString> ReadWaylandPrimarySelection(std::chrono::milliseconds deadline) {
    return Watcher::Instance().Read(deadline);
}

} // namespace drevalo::desktop
