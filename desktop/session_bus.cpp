// The buses Qt connects to at the start, asked with a deadline before it is (session_bus.h).
// Spoken here in D-Bus's own wire format over the socket, as little of it as the questions need:
// libdbus, which Qt uses, has no deadline for a connection's greeting.
#include "desktop/session_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drevalo::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// An address Qt would be handed no bus at: a connection there is refused at once, quietly,
// and libdbus does not go looking for another bus (as it would with none set).
constexpr const char* kNoBus = "unix:path=/dev/null";

enum class Answer {
    Answers,   // it answered (or refused: either way nothing waits)
    Silent,    // it took the connection, or the request, and said nothing in time
    Unreached, // nothing listens there
    Unknown,   // not a local socket: left to Qt
};

// The value of `key` among an address entry's comma-separated key=value pairs, %-escapes read.
std::optional<std::string> AddressValue(std::string_view pairs, std::string_view key) {
    while (!pairs.empty()) {
        const std::size_t comma = std::min(pairs.find(','), pairs.size());
        const std::string_view pair = pairs.substr(0, comma);
        pairs.remove_prefix(std::min(comma + 1, pairs.size()));
        if (pair.size() <= key.size() || !pair.starts_with(key) || pair[key.size()] != '=') {
            continue;
        }
        std::string value;
        for (std::size_t i = key.size() + 1; i < pair.size(); ++i) {
            if (pair[i] == '%' && i + 2 < pair.size()) {
                value += static_cast<char>(
                    std::strtol(std::string(pair.substr(i + 1, 2)).c_str(), nullptr, 16));
                i += 2;
            } else {
                value += pair[i];
            }
        }
        return value;
    }
    return std::nullopt;
}

// A socket being connected to the first entry of `address` that takes it, as libdbus tries
// them in turn: Unknown at the first entry that is not a local socket.
struct Connection {
    Answer answer = Answer::Unreached;
    int fd = -1;
};

Connection Connect(std::string_view address) {
    while (!address.empty()) {
        const std::size_t semicolon = std::min(address.find(';'), address.size());
        const std::string_view entry = address.substr(0, semicolon);
        address.remove_prefix(std::min(semicolon + 1, address.size()));
        if (entry.empty()) {
            continue;
        }
        if (!entry.starts_with("unix:")) {
            return {Answer::Unknown};
        }
        const std::string_view pairs = entry.substr(5);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::string path;
        if (const auto named = AddressValue(pairs, "path")) {
            path = *named;
        } else if (const auto abstract = AddressValue(pairs, "abstract")) {
            path = '\0' + *abstract;
        } else {
            return {Answer::Unknown}; // a directory for a server, or a runtime dir: libdbus's
        }
        if (path.empty() || path.size() > sizeof where.sun_path) {
            continue;
        }
        std::memcpy(where.sun_path, path.data(), path.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            return {Answer::Unknown};
        }
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                                   (path.front() == '\0' ? 0 : 1));
        if (connect(fd, reinterpret_cast<const sockaddr*>(&where), length) == 0) {
            return {Answer::Answers, fd};
        }
        // A listener whose queue is full (it takes no connection at all): libdbus would wait.
        if (errno == EAGAIN) {
            close(fd);
            return {Answer::Silent};
        }
        close(fd);
    }
    return {Answer::Unreached};
}

// D-Bus's little-endian wire format, as far as the calls below need it.
class Message {
public:
    Message(std::uint32_t serial, std::string_view destination, std::string_view path,
            std::string_view interface, std::string_view member, bool noAutoStart) {
        bytes_ = {'l', 1, static_cast<char>(noAutoStart ? 2 : 0), 1};
        U32(0); // body length, set by Finish
        U32(serial);
        U32(0); // header fields' length, set below
        const std::size_t fieldsFrom = bytes_.size();
        Field(1, 'o', path);
        Field(2, 's', interface);
        Field(3, 's', member);
        Field(6, 's', destination);
        Put32(12, static_cast<std::uint32_t>(bytes_.size() - fieldsFrom));
    }

    // The body: the strings given, signature "s..." (the header field 8 goes before it).
    std::string Finish(const std::vector<std::string_view>& arguments) {
        if (!arguments.empty()) {
            const std::size_t fieldsFrom = 16;
            Align(8);
            bytes_ += '\x08';
            bytes_ += '\x01';
            bytes_ += 'g';
            bytes_ += '\0';
            bytes_ += static_cast<char>(arguments.size());
            bytes_.append(arguments.size(), 's');
            bytes_ += '\0';
            Put32(12, static_cast<std::uint32_t>(bytes_.size() - fieldsFrom));
        }
        Align(8);
        const std::size_t bodyFrom = bytes_.size();
        for (const std::string_view argument : arguments) {
            String(argument);
        }
        Put32(4, static_cast<std::uint32_t>(bytes_.size() - bodyFrom));
        return bytes_;
    }

private:
    void Align(std::size_t to) {
        while (bytes_.size() % to != 0) {
            bytes_ += '\0';
        }
    }
    void U32(std::uint32_t value) {
        Align(4);
        for (int i = 0; i < 4; ++i) {
            bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }
    void Put32(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }
    void String(std::string_view text) {
        U32(static_cast<std::uint32_t>(text.size()));
        bytes_ += text;
        bytes_ += '\0';
    }
    void Field(char code, char type, std::string_view value) {
        Align(8);
        bytes_ += code;
        bytes_ += '\x01';
        bytes_ += type;
        bytes_ += '\0';
        String(value);
    }

    std::string bytes_;
};

// A reply as far as the questions need it: which call it answers, whether it is an error, and
// its body.
struct Reply {
    std::uint32_t replySerial = 0;
    bool error = false;
    std::string body;
    bool littleEndian = true;

    std::uint32_t U32At(std::size_t at) const {
        if (at + 4 > body.size()) {
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(body[at + (littleEndian ? i : 3 - i)]);
            value |= static_cast<std::uint32_t>(byte) << (8 * i);
        }
        return value;
    }
    // A body of one string ("s").
    std::string String() const {
        const std::uint32_t length = U32At(0);
        return length + 4 <= body.size() ? body.substr(4, length) : std::string();
    }
    // A body of one variant holding a boolean ("v" of "b").
    bool Boolean() const {
        return body.size() >= 8 && body[0] == 1 && body[1] == 'b' && U32At(4) != 0;
    }
};

// One conversation with a bus, within a deadline.
class Bus {
public:
    Bus(int fd, Clock::time_point by) : fd_(fd), by_(by) {}
    ~Bus() { close(fd_); }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // The greeting (authentication by our user id, then the bus's Hello); Silent when the bus
    // says nothing in time.
    Answer Greet() {
        char uid[32];
        std::snprintf(uid, sizeof uid, "%u", static_cast<unsigned>(getuid()));
        std::string auth("\0AUTH EXTERNAL ", 15);
        for (const char* c = uid; *c != '\0'; ++c) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*c));
            auth += hex;
        }
        auth += "\r\n";
        if (!Send(auth)) {
            return Answer::Unreached;
        }
        std::string line;
        while (line.find("\r\n") == std::string::npos) {
            if (!Receive(line)) {
                return timedOut_ ? Answer::Silent : Answer::Unreached;
            }
        }
        // Refused: libdbus gives up as quickly.
        if (!line.starts_with("OK ")) {
            return Answer::Answers;
        }
        greeted_ = true;
        input_ = line.substr(line.find("\r\n") + 2);
        if (!Send("BEGIN\r\n" + Message(1, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus", "Hello", false)
                                    .Finish({}))) {
            return Answer::Unreached;
        }
        const std::optional<Reply> hello = Await(1);
        return hello ? Answer::Answers : (timedOut_ ? Answer::Silent : Answer::Unreached);
    }

    // A call on a greeted bus; no value when no reply came in time (timedOut() says whether the
    // deadline passed) or the bus went away.
    std::optional<Reply> Call(std::string_view destination, std::string_view path,
                              std::string_view interface, std::string_view member,
                              const std::vector<std::string_view>& arguments) {
        const std::uint32_t serial = ++serial_;
        if (!Send(Message(serial, destination, path, interface, member, true).Finish(arguments))) {
            return std::nullopt;
        }
        return Await(serial);
    }

    bool TimedOut() const { return timedOut_; }
    bool Greeted() const { return greeted_; }

private:
    bool Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return false;
            }
            if (!Wait(POLLOUT)) {
                return false;
            }
        }
        return true;
    }

    // Waits for the socket until the deadline; false (timedOut_ set) when it passed.
    bool Wait(short events) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(by_ - Clock::now()).count();
            if (left <= 0) {
                timedOut_ = true;
                return false;
            }
            pollfd fd{fd_, events, 0};
            const int ready = ::poll(&fd, 1, static_cast<int>(left));
            if (ready > 0) {
                return true;
            }
            if (ready < 0 && errno != EINTR) {
                return false;
            }
        }
    }

    // Appends what arrives to `into`; false at the deadline or the end of the connection.
    bool Receive(std::string& into) {
        if (!Wait(POLLIN)) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    }

    // The reply to the call of `serial`, passing over signals and other replies.
    std::optional<Reply> Await(std::uint32_t serial) {
        for (;;) {
            while (std::optional<Reply> reply = TakeMessage()) {
                if (reply->replySerial == serial) {
                    return reply;
                }
            }
            if (broken_ || !Receive(input_)) {
                return std::nullopt;
            }
        }
    }

    // The first whole message in input_, taken out of it: replies with their serial, anything
    // else with 0. None while the message is not whole.
    std::optional<Reply> TakeMessage() {
        if (input_.size() < 16) {
            return std::nullopt;
        }
        Reply reply;
        reply.littleEndian = input_[0] == 'l';
        reply.body = input_.substr(0, 16);
        const std::uint32_t bodyLength = reply.U32At(4);
        const std::uint32_t fieldsLength = reply.U32At(12);
        const std::size_t fieldsEnd = 16 + std::size_t{fieldsLength};
        const std::size_t bodyFrom = (fieldsEnd + 7) / 8 * 8;
        if (bodyLength > (1U << 27) || fieldsLength > (1U << 26)) {
            broken_ = true;
            return std::nullopt;
        }
        if (input_.size() < bodyFrom + bodyLength) {
            return std::nullopt;
        }
        const auto type = static_cast<std::uint8_t>(input_[1]);
        // Header fields: (code, variant) structures, each 8-aligned; REPLY_SERIAL is 5, a "u".
        Reply fields = reply;
        fields.body = input_.substr(0, fieldsEnd);
        for (std::size_t at = 16; at + 4 <= fieldsEnd;) {
            const auto code = static_cast<std::uint8_t>(input_[at]);
            const auto signatureLength = static_cast<std::uint8_t>(input_[at + 1]);
            const std::size_t valueFrom = at + 2 + signatureLength + 1;
            if (signatureLength != 1 || valueFrom > fieldsEnd) {
                break;
            }
            const char valueType = input_[at + 2];
            std::size_t valueEnd = valueFrom;
            if (valueType == 'u') {
                const std::size_t aligned = (valueFrom + 3) / 4 * 4;
                if (code == 5) {
                    reply.replySerial = fields.U32At(aligned);
                }
                valueEnd = aligned + 4;
            } else if (valueType == 's' || valueType == 'o') {
                const std::size_t aligned = (valueFrom + 3) / 4 * 4;
                valueEnd = aligned + 4 + fields.U32At(aligned) + 1;
            } else if (valueType == 'g') {
                valueEnd = valueFrom + 1 + static_cast<std::uint8_t>(input_[valueFrom]) + 1;
            } else {
                break;
            }
            at = (valueEnd + 7) / 8 * 8;
        }
        if (type != 2 && type != 3) {
            reply.replySerial = 0;
        }
        reply.error = type == 3;
        reply.body = input_.substr(bodyFrom, bodyLength);
        input_.erase(0, bodyFrom + bodyLength);
        return reply;
    }

    int fd_;
    Clock::time_point by_;
    std::string input_;
    std::uint32_t serial_ = 1;
    bool timedOut_ = false;
    bool greeted_ = false;
    bool broken_ = false;
};

// Whether the bus at `address` greets a client in time.
Answer Greets(std::string_view address, Clock::time_point by) {
    const Connection connection = Connect(address);
    if (connection.fd < 0) {
        return connection.answer;
    }
    Bus bus(connection.fd, by);
    return bus.Greet();
}

// What Qt asks of the session's accessibility service at the start (whether assistive
// technology is on, then where its bus is), asked the same way; Silent when it does not answer.
// `address` is set to the accessibility bus it names, when asked for.
Answer AskAccessibilityService(Bus& session, std::string& address) {
    constexpr std::string_view kService = "org.a11y.Bus";
    constexpr std::string_view kPath = "/org/a11y/bus";
    bool enabled = false;
    for (const std::string_view property : {"ScreenReaderEnabled", "IsEnabled"}) {
        const std::optional<Reply> reply =
            session.Call(kService, kPath, "org.freedesktop.DBus.Properties", "Get",
                         {"org.a11y.Status", property});
        if (!reply) {
            return session.TimedOut() ? Answer::Silent : Answer::Answers;
        }
        // No owner (the bus answers for it at once) or no such property: Qt asks no more.
        if (reply->error) {
            return Answer::Answers;
        }
        enabled = enabled || reply->Boolean();
    }
    if (!enabled) {
        return Answer::Answers;
    }
    const std::optional<Reply> reply = session.Call(kService, kPath, kService, "GetAddress", {});
    if (!reply) {
        return session.TimedOut() ? Answer::Silent : Answer::Answers;
    }
    if (!reply->error) {
        address = reply->String();
    }
    return Answer::Answers;
}

std::string NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

std::string LeaveSilentBuses(const std::string& xAtSpiBus, std::chrono::milliseconds deadline) {
    const Clock::time_point by = Clock::now() + deadline;
    constexpr const char* kOff = "; the window runs without it, so assistive technology cannot "
                                 "reach it";
    // Qt connects to a bus named here before any other, and to nothing else when it answers.
    const std::string named = NonEmptyEnv("AT_SPI_BUS_ADDRESS");
    if (!named.empty()) {
        const Answer answer = Greets(named, by);
        if (answer != Answer::Silent) {
            return {};
        }
        // Without it, and without a session bus, Qt asks for no accessibility bus at all.
        unsetenv("AT_SPI_BUS_ADDRESS");
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
        return std::string("drevalo: the accessibility bus (AT_SPI_BUS_ADDRESS) does not answer") +
               kOff;
    }
    const std::string sessionAddress = NonEmptyEnv("DBUS_SESSION_BUS_ADDRESS");
    if (sessionAddress.empty()) {
        return {};
    }
    const Connection connection = Connect(sessionAddress);
    Answer answer = connection.answer;
    std::string accessibilityAddress;
    const char* silent = "the session bus (DBUS_SESSION_BUS_ADDRESS)";
    if (connection.fd >= 0) {
        Bus session(connection.fd, by);
        answer = session.Greet();
        if (answer == Answer::Answers && session.Greeted()) {
            answer = AskAccessibilityService(session, accessibilityAddress);
            silent = "the accessibility service (org.a11y.Bus) of the session bus";
        }
    }
    bool rootBusSilent = false;
    if (answer == Answer::Answers) {
        // On X the root window may name the bus too, and Qt connects to it as well.
        for (const std::string* address : {&std::as_const(accessibilityAddress), &xAtSpiBus}) {
            if (!address->empty() && Greets(*address, by) == Answer::Silent) {
                answer = Answer::Silent;
                silent = "the accessibility bus";
                rootBusSilent = address == &xAtSpiBus;
                break;
            }
        }
    }
    if (answer != Answer::Silent) {
        return {};
    }
    // Without a session bus Qt asks for no accessibility bus either.
    setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
    // An accessibility bus named in AT_SPI_BUS_ADDRESS Qt joins without the session bus: the
    // root window's, when it answers (its own daemon, often well while the session bus hangs),
    // keeps assistive technology. Asked on its own short deadline, the others' being spent.
    if (!xAtSpiBus.empty() && !rootBusSilent &&
        Greets(xAtSpiBus, Clock::now() + deadline / 3) == Answer::Answers) {
        setenv("AT_SPI_BUS_ADDRESS", xAtSpiBus.c_str(), 1);
        return std::string("drevalo: ") + silent +
               " does not answer; the window runs without it, and assistive technology reaches "
               "it through the accessibility bus the screen names (AT_SPI_BUS)";
    }
    return std::string("drevalo: ") + silent + " does not answer" + kOff;
}

} // namespace drevalo::desktop
