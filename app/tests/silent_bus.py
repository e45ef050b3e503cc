#!/usr/bin/env python3
"""Buses that never answer, for the start's tests; D-Bus's wire format by hand, as little as
they need. "ready" goes to standard output once each is in place.

  silent_bus.py socket PATH         a socket at PATH that takes connections and says nothing
  silent_bus.py service             on the session bus (DBUS_SESSION_BUS_ADDRESS), takes the
                                    accessibility service's name (org.a11y.Bus), then answers
                                    nothing
  silent_bus.py service-to PATH     the same name, answering that assistive technology is on and
                                    that its bus is at PATH, a socket that says nothing
"""
import os
import socket
import struct
import sys
import threading


def pad(data, to):
    return data + b"\0" * (-len(data) % to)


def string(text, at):
    """A string of D-Bus at offset `at` of the message: aligned to 4, its length, NUL-ended."""
    raw = text.encode()
    return b"\0" * (-at % 4) + struct.pack("<I", len(raw)) + raw + b"\0"


def message(kind, serial, fields, signature="", body=b"", flags=0):
    """A little-endian message; fields are (code, type, value), value a str or an int ("u")."""
    head = b""
    for code, type_, value in fields:
        head = pad(head, 8) if head else head
        start = 16 + len(head)
        head += bytes([code, 1, ord(type_), 0])
        if type_ == "u":
            head += b"\0" * (-(start + 4) % 4) + struct.pack("<I", value)
        elif type_ == "g":
            head += bytes([len(value)]) + value.encode() + b"\0"
        else:
            head += string(value, start + 4)
    if signature:
        head = pad(head, 8)
        head += bytes([8, 1, ord("g"), 0, len(signature)]) + signature.encode() + b"\0"
    fixed = struct.pack("<ccBBIII", b"l", bytes([kind]), flags, 1, len(body), serial, len(head))
    return pad(fixed + head, 8) + body


def connect_session():
    address = os.environ["DBUS_SESSION_BUS_ADDRESS"]
    entry = address.split(";")[0]
    pairs = dict(pair.split("=", 1) for pair in entry.split(":", 1)[1].split(","))
    bus = socket.socket(socket.AF_UNIX)
    bus.connect(pairs["path"] if "path" in pairs else "\0" + pairs["abstract"])
    bus.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\n")
    line = b""
    while b"\r\n" not in line:
        line += bus.recv(4096)
    assert line.startswith(b"OK"), line
    bus.sendall(b"BEGIN\r\n")
    return bus


def call(bus, serial, member, signature="", body=b""):
    bus.sendall(message(1, serial, [(1, "o", "/org/freedesktop/DBus"),
                                    (2, "s", "org.freedesktop.DBus"), (3, "s", member),
                                    (6, "s", "org.freedesktop.DBus")], signature, body))


def read_messages(bus):
    """Yields (type, serial, sender, member) of each message the bus sends."""
    data = b""
    while True:
        while len(data) >= 16:
            body_length, serial, fields_length = struct.unpack_from("<III", data, 4)
            body_from = 16 + fields_length + (-(16 + fields_length) % 8)
            if len(data) < body_from + body_length:
                break
            fields, at = {}, 16
            while at < 16 + fields_length:
                code, type_ = data[at], chr(data[at + 2])
                at += 4
                if type_ == "u":
                    at += -at % 4
                    fields[code] = struct.unpack_from("<I", data, at)[0]
                    at += 4
                elif type_ == "g":
                    fields[code] = data[at + 1:at + 1 + data[at]].decode()
                    at += data[at] + 2
                else:
                    at += -at % 4
                    length = struct.unpack_from("<I", data, at)[0]
                    fields[code] = data[at + 4:at + 4 + length].decode()
                    at += 4 + length + 1
                at += -at % 8
            yield data[1], serial, fields.get(7, ""), fields.get(3, "")
            data = data[body_from + body_length:]
        chunk = bus.recv(65536)
        if not chunk:
            return
        data += chunk


def silent_socket(path):
    try:
        os.unlink(path)
    except FileNotFoundError:
        pass
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(path)
    listener.listen(64)
    held = []

    def take():
        while True:
            held.append(listener.accept()[0])

    threading.Thread(target=take, daemon=True).start()


def main():
    mode = sys.argv[1]
    if mode == "socket":
        silent_socket(sys.argv[2])
        print("ready", flush=True)
        threading.Event().wait()
    bus = connect_session()
    if mode == "service":
        call(bus, 1, "Hello")
        call(bus, 2, "RequestName", "su", pad(string("org.a11y.Bus", 0), 4) + struct.pack("<I", 4))
        replies = 0
        for kind, _, _, _ in read_messages(bus):
            replies += kind == 2
            if replies == 2:
                break
        print("ready", flush=True)
        threading.Event().wait()  # nothing more is read
    if mode == "service-to":
        silent_socket(sys.argv[2])
        call(bus, 1, "Hello")
        call(bus, 2, "RequestName", "su", pad(string("org.a11y.Bus", 0), 4) + struct.pack("<I", 4))
        serial, replies = 10, 0
        for kind, asked, sender, member in read_messages(bus):
            if kind == 2:
                replies += 1
                if replies == 2:
                    print("ready", flush=True)
                continue
            if kind != 1:
                continue
            serial += 1
            fields = [(5, "u", asked), (6, "s", sender)]
            if member == "Get":  # org.a11y.Status's properties: on
                bus.sendall(message(2, serial, fields, "v", b"\x01b\0\0" + struct.pack("<I", 1)))
            elif member == "GetAddress":
                bus.sendall(message(2, serial, fields, "s",
                                    string("unix:path=" + sys.argv[2], 0)))
            else:
                bus.sendall(message(3, serial, fields + [(4, "s", "org.freedesktop.DBus.Error.UnknownMethod")]))


if __name__ == "__main__":
    main()
