// The Wayland clipboard and primary selection read through devices of our own, with a deadline,
// and the drags over our window heard there (wayland_selection_reader.h).
#include "desktop/wayland_selection_reader.h"

#include "desktop/selection.h"
#include "desktop/wayland_connection.h"
#include "desktop/wayland_drop_target.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointF>
#include <QStringList>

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
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace drevalo::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// The text types asked for, the most wanted first; all are read as UTF-8 but STRING (Latin-1,
// as X11 programs give it through Xwayland).
constexpr std::array<const char*, 4> kTextTypes = {"text/plain;charset=utf-8", "UTF8_STRING",
                                                   "text/plain", "STRING"};

// The most types a selection read through a device made for the read may offer.
constexpr qsizetype kNewDeviceTypeLimit = 1000;

// The text type to ask of an owner that offers `types`; null when it offers none.
const char* TextType(const std::vector<std::string>& types) {
    const auto type =
        std::find_first_of(kTextTypes.begin(), kTextTypes.end(), types.begin(), types.end());
    return type == kTextTypes.end() ? nullptr : *type;
}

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

// The owner's answer to `ask`, which hands it the writing end of a pipe: all it wrote until it
// closed the pipe, at most kSelectionByteLimit bytes; none when it had not closed it (or sent
// the limit) by `by`.
std::optional<std::string> Receive(wl_display* display, const std::function<void(int)>& ask,
                                   Clock::time_point by) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    Fd reading(ends[0]);
    {
        Fd writing(ends[1]); // the compositor hands the owner a copy of it
        ask(writing.Value());
        wl_display_flush(display);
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

// An offer of the compositor's, of the clipboard or primary selection's owner or of a drag's
// source; destroyed with it.
template <typename Proxy, void (*AskFor)(Proxy*, const char*, int32_t), void (*Destroy)(Proxy*)>
struct Offer {
    explicit Offer(Proxy* offered) : proxy(offered) {}
    ~Offer() { Destroy(proxy); }
    Offer(const Offer&) = delete;
    Offer& operator=(const Offer&) = delete;

    // Its text, read for at most `deadline`; see ReadWaylandSelection.
    std::optional<QString> Text(wl_display* display, std::chrono::milliseconds deadline) {
        const char* type = TextType(types);
        if (type == nullptr) {
            return std::nullopt;
        }
        if (unanswered) {
            deadline = std::min(deadline, kUnansweredOwnerDeadline);
        }
        std::optional<std::string> bytes = Receive(
            display, [this, type](int fd) { AskFor(proxy, type, fd); }, Clock::now() + deadline);
        unanswered = !bytes;
        return bytes ? std::optional(SelectionText(*bytes, std::strcmp(type, "STRING") == 0))
                     : std::nullopt;
    }

    Proxy* proxy;
    std::vector<std::string> types;
    bool unanswered = false; // its owner let a deadline pass
};

using DataOffer = Offer<wl_data_offer, wl_data_offer_receive, wl_data_offer_destroy>;
using PrimaryOffer = Offer<zwp_primary_selection_offer_v1, zwp_primary_selection_offer_v1_receive,
                           zwp_primary_selection_offer_v1_destroy>;

// The offers a device was told of and not yet named the selection (or a drag's), and the
// selection's current one.
template <typename OfferType> struct Offers {
    void Announced(decltype(OfferType::proxy) proxy) {
        announced.push_back(std::make_unique<OfferType>(proxy));
    }
    void Offered(decltype(OfferType::proxy) proxy, const char* type) {
        for (const auto& offer : announced) {
            if (offer->proxy == proxy) {
                offer->types.emplace_back(type);
            }
        }
    }
    // The announced offer of `proxy`, no longer kept here; null for none.
    std::unique_ptr<OfferType> Take(decltype(OfferType::proxy) proxy) {
        const auto found = std::find_if(announced.begin(), announced.end(),
                                        [proxy](const auto& o) { return o->proxy == proxy; });
        if (proxy == nullptr || found == announced.end()) {
            return nullptr;
        }
        std::unique_ptr<OfferType> taken = std::move(*found);
        announced.erase(found);
        return taken;
    }

    std::vector<std::unique_ptr<OfferType>> announced;
    std::unique_ptr<OfferType> current; // the selection's owner's
};

class Watcher final : public WaylandSelectionReader {
public:
    explicit Watcher(WaylandObjects& wayland) : wayland_(&wayland) {}
    // Only one that never started is destroyed: it has nothing on the connection.
    ~Watcher() = default;

    bool Start() {
        if (wayland_->Seat() == nullptr) {
            return false;
        }
        // Version 3: the drop's actions, and the offer's end.
        auto* dataManager = static_cast<wl_data_device_manager*>(
            wayland_->Bind(wl_data_device_manager_interface, 3));
        if (dataManager == nullptr) {
            return false;
        }
        dataManager_ = dataManager;
        primaryManager_ = static_cast<zwp_primary_selection_device_manager_v1*>(
            wayland_->Bind(zwp_primary_selection_device_manager_v1_interface, 1));
        // GNOME's compositor and weston tell the newest device of a client alone, which must be
        // ours (see the header): it is kept. wlroots' compositors (sway; known by the clipboard
        // managers' interface only they offer) tell every device of a client, Qt's too, each
        // offered type a message to each, and tell a new device the selection at once: there
        // ours is made for a read only, so a selection of thousands of types costs the
        // connection no more than it costs a bare Qt window.
        if (!wayland_->Offers("zwlr_data_control_manager_v1")) {
            KeepDevices();
        }
        wl_display_flush(wayland_->Display());
        return true;
    }

    std::optional<QString> Read(Selection which, std::chrono::milliseconds deadline) override {
        wayland_->DispatchPending();
        const bool primary = which == Selection::Primary;
        if (primary && primaryManager_ == nullptr) {
            return std::nullopt;
        }
        if (primary ? primaryDevice_ != nullptr : dataDevice_ != nullptr) {
            return Current(which, deadline);
        }
        return ReadOnNewDevice(which, deadline);
    }

private:
    // Devices of our own for good: what comes for them (a new owner, a thousand a second from
    // one that flips) is taken with the seam's other objects, as the main thread goes idle.
    void KeepDevices() {
        if (dataDevice_ == nullptr) {
            dataDevice_ = wl_data_device_manager_get_data_device(dataManager_, wayland_->Seat());
            wl_data_device_add_listener(dataDevice_, &kDataDeviceListener, this);
        }
        if (primaryManager_ != nullptr && primaryDevice_ == nullptr) {
            primaryDevice_ = zwp_primary_selection_device_manager_v1_get_device(primaryManager_,
                                                                                wayland_->Seat());
            zwp_primary_selection_device_v1_add_listener(primaryDevice_, &kPrimaryDeviceListener,
                                                         this);
        }
    }

    std::optional<QString> Current(Selection which, std::chrono::milliseconds deadline) {
        if (which == Selection::Primary) {
            return primary_.current ? primary_.current->Text(wayland_->Display(), deadline)
                                    : std::nullopt;
        }
        return clipboard_.current ? clipboard_.current->Text(wayland_->Display(), deadline)
                                  : std::nullopt;
    }

    // A device made for this read: a compositor that tells every device tells a new one of the
    // focused client the selection at once. One that told it nothing before a round trip tells
    // only at a change: the devices are kept from then on, and this read finds nothing.
    std::optional<QString> ReadOnNewDevice(Selection which, std::chrono::milliseconds deadline) {
        const Clock::time_point by = Clock::now() + deadline;
        const bool primary = which == Selection::Primary;
        // Qt's device has been told the selection's types (Qt keeps them without asking the
        // owner): the new device would be told them all again, and thousands of them at once
        // can end the connection (on Debian 13's sway at 5,000). Such a selection is left
        // unread: no program of text offers that many.
        if (const QClipboard* clipboard = QGuiApplication::clipboard()) {
            const QMimeData* offered =
                clipboard->mimeData(primary ? QClipboard::Selection : QClipboard::Clipboard);
            if (offered != nullptr && offered->formats().size() > kNewDeviceTypeLimit) {
                return std::nullopt;
            }
        }
        told_ = false;
        wl_data_device* data = nullptr;
        zwp_primary_selection_device_v1* primaryDevice = nullptr;
        if (primary) {
            primaryDevice = zwp_primary_selection_device_manager_v1_get_device(primaryManager_,
                                                                               wayland_->Seat());
            zwp_primary_selection_device_v1_add_listener(primaryDevice, &kPrimaryDeviceListener,
                                                         this);
        } else {
            data = wl_data_device_manager_get_data_device(dataManager_, wayland_->Seat());
            wl_data_device_add_listener(data, &kDataDeviceListener, this);
        }
        const bool answered = wayland_->RoundTrip(by);
        if (answered && !told_) {
            if (primary) {
                primaryDevice_ = primaryDevice;
            } else {
                dataDevice_ = data;
            }
            KeepDevices();
            return std::nullopt;
        }
        std::optional<QString> text;
        if (answered) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::max(by - Clock::now(), Clock::duration::zero()));
            text = Current(which, left);
        }
        // Its offers go first, then the device, so the compositor tells it nothing more.
        if (primary) {
            primary_.current.reset();
            primary_.announced.clear();
            zwp_primary_selection_device_v1_destroy(primaryDevice);
        } else {
            dragged_.reset();
            clipboard_.current.reset();
            clipboard_.announced.clear();
            wl_data_device_release(data);
        }
        wl_display_flush(wayland_->Display());
        return text;
    }

    // A drag came over one of our windows; the only one that takes drops is the window (see
    // wayland_drop_target.cpp), and all that is offered to it is text. Where Qt's own device
    // hears the drags too, the offer is only destroyed: whatever we told the compositor of it
    // would cross what Qt tells.
    void DragEntered(std::uint32_t serial, QPointF at, wl_data_offer* proxy) {
        DragLeft();
        dragged_ = clipboard_.Take(proxy);
        dragSerial_ = serial;
        if (dragged_ == nullptr || drops_.QtHearsDrags()) {
            return;
        }
        if (TextType(dragged_->types) == nullptr) {
            Accept(false);
            return;
        }
        if (wl_data_offer_get_version(dragged_->proxy) >= WL_DATA_OFFER_SET_ACTIONS_SINCE_VERSION) {
            wl_data_offer_set_actions(dragged_->proxy, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY,
                                      WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY);
        }
        Accept(drops_.Entered(at, [this] {
            return dragged_ ? dragged_->Text(wayland_->Display(), kPasteDeadline) : std::nullopt;
        }));
    }

    void DragMoved(QPointF at) {
        if (dragged_ != nullptr && TextType(dragged_->types) != nullptr) {
            Accept(drops_.Moved(at));
        }
    }

    void DragLeft() {
        drops_.Left();
        dragged_.reset();
        dragAccepted_.reset();
        dragAction_ = WL_DATA_DEVICE_MANAGER_DND_ACTION_NONE;
    }

    // The widgets' handlers of a drop must not dispatch our queue: a leave would end the offer
    // under them. It is checked all the same.
    void Dropped() {
        if (dragged_ == nullptr) {
            return;
        }
        const bool taken = drops_.Dropped();
        // The source learns the drop is done and may forget its text; ending an offer whose
        // action the compositor did not settle would end Qt's connection.
        if (taken && dragged_ != nullptr && !drops_.QtHearsDrags() &&
            wl_data_offer_get_version(dragged_->proxy) >= WL_DATA_OFFER_FINISH_SINCE_VERSION &&
            dragAction_ == WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY) {
            wl_data_offer_finish(dragged_->proxy);
        }
        DragLeft();
        wl_display_flush(wayland_->Display());
    }

    // Tells the compositor whether the widget under the drag takes it, when that changes.
    void Accept(bool accepted) {
        if (dragged_ == nullptr || drops_.QtHearsDrags() || dragAccepted_ == accepted) {
            return;
        }
        dragAccepted_ = accepted;
        wl_data_offer_accept(dragged_->proxy, dragSerial_,
                             accepted ? TextType(dragged_->types) : nullptr);
        wl_display_flush(wayland_->Display());
    }

    static QPointF At(wl_fixed_t x, wl_fixed_t y) {
        return {wl_fixed_to_double(x), wl_fixed_to_double(y)};
    }

    static Watcher& Of(void* data) { return *static_cast<Watcher*>(data); }

    static void OnDataOffer(void* data, wl_data_device*, wl_data_offer* offer) {
        Of(data).clipboard_.Announced(offer);
        wl_data_offer_add_listener(offer, &kDataOfferListener, data);
    }
    static void OnEnter(void* data, wl_data_device*, std::uint32_t serial, wl_surface*,
                        wl_fixed_t x, wl_fixed_t y, wl_data_offer* offer) {
        Of(data).DragEntered(serial, At(x, y), offer);
    }
    static void OnLeave(void* data, wl_data_device*) { Of(data).DragLeft(); }
    static void OnMotion(void* data, wl_data_device*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        Of(data).DragMoved(At(x, y));
    }
    static void OnDrop(void* data, wl_data_device*) { Of(data).Dropped(); }
    static void OnSelection(void* data, wl_data_device*, wl_data_offer* offer) {
        Watcher& watcher = Of(data);
        watcher.clipboard_.current = watcher.clipboard_.Take(offer);
        watcher.told_ = true;
    }
    static void OnDataOffered(void* data, wl_data_offer* offer, const char* type) {
        Of(data).clipboard_.Offered(offer, type);
    }
    static void OnSourceActions(void*, wl_data_offer*, std::uint32_t) {}
    static void OnAction(void* data, wl_data_offer* offer, std::uint32_t action) {
        Watcher& watcher = Of(data);
        if (watcher.dragged_ != nullptr && watcher.dragged_->proxy == offer) {
            watcher.dragAction_ = action;
        }
    }

    static void OnPrimaryOffer(void* data, zwp_primary_selection_device_v1*,
                               zwp_primary_selection_offer_v1* offer) {
        Of(data).primary_.Announced(offer);
        zwp_primary_selection_offer_v1_add_listener(offer, &kPrimaryOfferListener, data);
    }
    static void OnPrimarySelection(void* data, zwp_primary_selection_device_v1*,
                                   zwp_primary_selection_offer_v1* offer) {
        Watcher& watcher = Of(data);
        watcher.primary_.current = watcher.primary_.Take(offer);
        watcher.told_ = true;
    }
    static void OnPrimaryOffered(void* data, zwp_primary_selection_offer_v1* offer,
                                 const char* type) {
        Of(data).primary_.Offered(offer, type);
    }

    static constexpr wl_data_device_listener kDataDeviceListener = {
        OnDataOffer, OnEnter, OnLeave, OnMotion, OnDrop, OnSelection};
    static constexpr wl_data_offer_listener kDataOfferListener = {OnDataOffered, OnSourceActions,
                                                                  OnAction};
    static constexpr zwp_primary_selection_device_v1_listener kPrimaryDeviceListener = {
        OnPrimaryOffer, OnPrimarySelection};
    static constexpr zwp_primary_selection_offer_v1_listener kPrimaryOfferListener = {
        OnPrimaryOffered};

    WaylandObjects* wayland_;
    wl_data_device_manager* dataManager_ = nullptr;
    zwp_primary_selection_device_manager_v1* primaryManager_ = nullptr; // null where none
    // Kept for good (GNOME's compositor); null while devices are made for each read.
    wl_data_device* dataDevice_ = nullptr;
    zwp_primary_selection_device_v1* primaryDevice_ = nullptr;
    bool told_ = false;           // a device was told of a selection since the read began
    Offers<DataOffer> clipboard_; // the data device's offers: the clipboard's and the drags'
    Offers<PrimaryOffer> primary_;

    WaylandDropTarget drops_;
    std::unique_ptr<DataOffer> dragged_; // the offer of the drag over our window
    std::uint32_t dragSerial_ = 0;       // the serial of the drag's entering
    std::optional<bool> dragAccepted_;   // as told to the compositor
    std::uint32_t dragAction_ = WL_DATA_DEVICE_MANAGER_DND_ACTION_NONE; // as it settled
};

} // namespace

WaylandSelectionReader* WaylandSelectionReader::Watch(WaylandObjects& wayland) {
    auto* watcher = new Watcher(wayland);
    if (watcher->Start()) {
        return watcher;
    }
    delete watcher;
    return nullptr;
}

} // namespace drevalo::desktop
