#pragma once

// Reading the X11 clipboard, the primary selection and the text of a drop with a deadline.
// Qt's own clipboard asks the owner and waits five seconds for each of its requests, with
// nothing painted or handled meanwhile, so an owner that never answers would freeze the window
// for fifteen seconds a paste (and a drag's source five or ten seconds a drop). This asks on a
// connection of its own and gives up at the deadline.

#include "desktop/selection.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace drevalo::desktop {

// A reader with a connection and a window of its own; the real desktop keeps one (desktop.cpp).
class X11SelectionReader {
public:
    // Connects at its first read, not before.
    static std::unique_ptr<X11SelectionReader> Create();

    // Closes its connection, if it has one.
    virtual ~X11SelectionReader() = default;
    X11SelectionReader(const X11SelectionReader&) = delete;
    X11SelectionReader& operator=(const X11SelectionReader&) = delete;

    // The plain text the owner of the selection gives, asked on the X server the program's
    // windows are on (Qt's -display, else DISPLAY), with a connection of its own, made again at
    // the next read when it failed or broke. Empty (no value) when there is no owner, the owner
    // gives no text type (UTF8_STRING, text/plain;charset=utf-8, STRING) in bytes (format 8) or
    // does not answer in time, goes away meanwhile, or there is no X server. At most the first
    // kSelectionByteLimit bytes are read, cut before a character they would split, a NUL or
    // bytes that are not UTF-8 (SelectionText); a transfer in parts ends at the limit.
    // An owner that let a deadline pass is given a short one on its next requests, until an
    // answer of it arrives, however late, or the selection is taken anew, so repeated pastes do
    // not add up. Each part of a long text has the deadline of an answer, and all of them
    // together ten times that.
    virtual std::optional<QString> Read(Selection which, std::chrono::milliseconds deadline) = 0;

    // The text of a drag from another program, dropped at `dropTime` (the server time its drop
    // message gives, by which a source such as Qt's finds the drag asked about), read as Read
    // reads a selection: one request for UTF-8 text, answered within the deadline, or none.
    virtual std::optional<QString> ReadDragged(std::uint32_t dropTime,
                                               std::chrono::milliseconds deadline) = 0;

protected:
    X11SelectionReader() = default;
};

} // namespace drevalo::desktop
