#!/usr/bin/python3
"""The window as a screen reader meets it: a real AT-SPI client (pyatspi) on the accessibility bus.

    accessibility_test.py path/to/drevalo path/to/ibutton_toggle_host path/to/drevalo-window-texts

Run by accessibility_test.sh inside its own X display and D-Bus session. It starts the
accessibility bus, says a screen reader is running (as Orca does, through the bus's
ScreenReaderEnabled; Qt's always-on switch stays off), starts the programs and then only reads
and acts through AT-SPI: the tree, roles, names, states, text, actions and events. The mouse and
keyboard (xdotool) come in only where the check is about them: focus moved with Tab, a button
held down. drevalo-window-texts tells the window's design table (its buttons, their roles and
the Tab stops), the names the window gives its controls and the FAT32 limit. Exit status 0 on
success, 1 on the first failed check.
"""

import os
import subprocess
import sys
import time
from collections import Counter

from gi.repository import Gio, GLib

WARNING_WORDS = "超过 FAT32 的 %s GB 上限"  # with the limit
SIZE_WORDS = "分区大小：%s GB"  # what a keypad key or Clear has said, with the size
EMPTY_SIZE_WORDS = "分区大小：空"
FIELD_NAMES = ["分区大小（GB）", "FAT32 大小（MB）", "NTFS 大小（MB）"]
KEYPAD = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"]
# The window's buttons by the names a screen reader finds, written out here, not read from
# the window's table: a button added to the window is added here too (check_window holds the
# list and the table against each other).
BUTTON_NAMES = sorted(KEYPAD + ["复制", "清空", "最小化", "关闭"])
MENU_ITEMS = ["数据一", "数据二", "数据三"]
MENU_DESCRIPTIONS = ["复制分区大小（GB）", "复制 FAT32 大小（MB）", "复制 NTFS 大小（MB）"]
LINK_NAME = "欢迎访问作者的博客"  # the link line the window paints

work = os.environ["DREVALO_A11Y_WORK"]
pyatspi = None  # imported once the accessibility bus is up
children = []
events = []
announced = []  # the messages of announcements (Qt 6.8 on), in order
# Read from drevalo-window-texts before the accessibility bus is up (read_design).
design = {}  # control name -> {"kind", "role", "number", "tab"}
tab_stops = []  # the buttons and fields in Tab order
names = {}  # control name -> the accessible name the window gives it
limit = {}  # "limit", "at", "above": the FAT32 limit and the whole sizes either side of it
WARNING = None


def step(text):
    print("- " + text, flush=True)


def fail(text):
    print("FAIL: " + text, flush=True)
    for log in sorted(os.listdir(work)):
        path = os.path.join(work, log)
        if log.endswith(".log") and log != "client.log" and os.path.getsize(path) > 0:
            print("--- " + log)
            with open(path, encoding="utf-8", errors="replace") as f:
                print("".join(f.readlines()[-20:]), end="")
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(predicate, what, seconds=10.0):
    """Polls predicate (events dispatched in between) until it gives a true value; what is the
    failure's message, or gives it."""
    end = time.monotonic() + seconds
    while True:
        pump()
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            fail(what() if callable(what) else what)
        time.sleep(0.02)


def settle(seconds=0.3):
    """Lets late events arrive, for checks that something did not happen."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        time.sleep(0.02)


def tool_lines(tool, *args):
    """What drevalo-window-texts prints, one list of tab-separated fields a line. Run offscreen
    and off every bus: it shows a window of its own."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
               DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(work, "no-bus"))
    result = subprocess.run([tool, *args], env=env, capture_output=True, text=True)
    if result.returncode != 0:
        fail("%s %s failed: %s" % (tool, " ".join(args), result.stderr.strip()))
    return [line.split("\t") for line in result.stdout.splitlines()]


def read_design(tool):
    global WARNING
    for fields in tool_lines(tool, "--controls"):
        if fields[0] == "control":
            name, kind, role, number, _, _, _, _, tab = fields[1:10]
            design[name] = {"kind": kind, "role": role, "number": int(number), "tab": int(tab)}
        elif fields[0] == "fat32-limit":
            limit.update(limit=fields[1], at=int(fields[2]), above=int(fields[3]))
    if not design or not limit:
        fail("%s --controls printed no design" % tool)
    tab_stops[:] = sorted((n for n, c in design.items()
                           if c["kind"] in ("button", "field") and c["tab"] >= 0),
                          key=lambda n: design[n]["tab"])
    for fields in tool_lines(tool):
        if len(fields) == 2 and fields[0].endswith(".name"):
            names[fields[0][:-len(".name")]] = fields[1]
    WARNING = WARNING_WORDS % limit["limit"]


def results_of(tool, size):
    """The FAT32 and NTFS texts the calculator gives a size."""
    _, fat32, ntfs = tool_lines(tool, "--results", str(size))[0]
    return fat32, ntfs


def designed_buttons():
    """The names of the design table's buttons, as the window gives them."""
    return sorted(names.get(n, n) for n, c in design.items() if c["kind"] == "button")


def role_name(role):
    """The name of the design table's button of a role (copy, clear, minimize, close)."""
    found = [names.get(n, n) for n, c in design.items() if c["kind"] == "button" and c["role"] == role]
    if len(found) != 1:
        fail("the design table has %d buttons of role %s" % (len(found), role))
    return found[0]


def start(argv, log):
    env = dict(os.environ)
    for switch in ("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        env.pop(switch, None)
    out = open(os.path.join(work, log), "w")
    process = subprocess.Popen(argv, env=env, stdout=out, stderr=subprocess.STDOUT)
    children.append(process)
    return process


def screen_reader_on():
    """Starts the accessibility bus and sets ScreenReaderEnabled, as a screen reader does."""
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "bus-launcher.log")
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def bus_up():
        reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "NameHasOwner",
                                  GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, -1, None)
        return reply.unpack()[0]

    wait_for(bus_up, "the accessibility bus did not start")
    session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                             GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, -1, None)


def on_event(event):
    events.append((event.type, event.source, event.detail1))
    if event.type == "object:announcement":
        announced.append(event.any_data)


def find_app(name):
    def found():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        return None

    app = wait_for(found, "no application named %r on the accessibility bus" % name, 20)
    # Read every state afresh: the checks follow states as they change.
    app.set_cache_mask(pyatspi.cache.NONE)
    return app


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def by_role(app, role):
    """The objects of a role (pyatspi.ROLE_...) by name. Roles are compared by value: their
    names differ between AT-SPI releases ("push button" is "button" in 2.56)."""
    return {o.name: o for o in descendants(app) if o.getRole() == role}


def states(obj):
    obj.clear_cache()
    return obj.getState()


def has(obj, state):
    return states(obj).contains(state)


def action_names(obj):
    action = obj.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def press(obj, what):
    """Runs the object's Press action; the reply must come (not be held by what it starts)."""
    names = action_names(obj)
    if not names or names[0] != "Press":
        fail("%s: first action is not Press: %s" % (what, names))
    try:
        done = obj.queryAction().doAction(0)
    except GLib.Error as error:  # no reply in libatspi's time: the action held the client
        fail("%s: the Press action gave no answer: %s" % (what, error.message))
    if not done:
        fail("%s: the Press action reported failure" % what)


def text_of(obj):
    text = obj.queryText()
    return text.getText(0, text.characterCount)


def center(obj):
    extents = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def clipboard():
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                            text=True)
    return result.stdout if result.returncode == 0 else None


def events_of(kind, source=None, detail1=None):
    return [e for e in events if e[0] == kind and (source is None or e[1] == source) and
            (detail1 is None or e[2] == detail1)]


def check_window():
    step("the window's controls: %d push buttons, %d text fields, a link"
         % (len(BUTTON_NAMES), len(FIELD_NAMES)))
    # The list written out here and the design table, each against the other, a name as often
    # as it comes.
    table = designed_buttons()
    unlisted = list((Counter(table) - Counter(BUTTON_NAMES)).elements())
    if unlisted:
        fail("the design table's buttons %s are not in BUTTON_NAMES (the table has %d buttons,"
             " the list %d)" % (unlisted, len(table), len(BUTTON_NAMES)))
    untabled = list((Counter(BUTTON_NAMES) - Counter(table)).elements())
    if untabled:
        fail("BUTTON_NAMES lists %s, which the design table has not (the table has %d buttons,"
             " the list %d)" % (untabled, len(table), len(BUTTON_NAMES)))
    app = find_app("Drevalo")
    windows = [w for w in app if w is not None and w.name == "Drevalo 2.0"]
    if not windows:
        fail("no window named 'Drevalo 2.0' under the application")
    window = windows[0]
    if window.getRole() != pyatspi.ROLE_FRAME:
        fail("the window is a %s, not a frame" % window.getRoleName())
    found = {}

    def all_buttons():
        found.clear()
        found.update(by_role(window, pyatspi.ROLE_PUSH_BUTTON))
        return dict(found) if len(found) == len(BUTTON_NAMES) else None

    buttons = wait_for(all_buttons, lambda: "the window shows %d push buttons, %s; the design table"
                       " has %d, BUTTON_NAMES lists %d" % (len(found), sorted(found), len(table),
                                                           len(BUTTON_NAMES)))
    if sorted(buttons) != BUTTON_NAMES:
        fail("push buttons named %s" % sorted(buttons))
    fillers = [o.name for o in window if o is not None and o.getRole() == pyatspi.ROLE_FILLER]
    if fillers:
        fail("controls still seen as fillers: %s" % fillers)
    for name, button in buttons.items():
        s = states(button)
        for state in (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE,
                      pyatspi.STATE_SHOWING):
            if not s.contains(state):
                fail("button %s lacks %s" % (name, pyatspi.stateToString(state)))
        for state in (pyatspi.STATE_PRESSED, pyatspi.STATE_CHECKABLE, pyatspi.STATE_CHECKED):
            if s.contains(state):
                fail("button %s is %s" % (name, pyatspi.stateToString(state)))
        if action_names(button)[:1] != ["Press"]:
            fail("button %s has the actions %s" % (name, action_names(button)))
        # A key binding is read as the button's mnemonic and shortcut: Qt's buttons give none.
        binding = button.queryAction().getKeyBinding(0)
        if binding:
            fail("button %s: its press has the key binding %r" % (name, binding))

    texts = by_role(window, pyatspi.ROLE_TEXT)
    if sorted(texts) != sorted(FIELD_NAMES):
        designed = sum(1 for c in design.values() if c["kind"] == "field")
        fail("text fields named %s; FIELD_NAMES has %s, the design table %d fields"
             % (sorted(texts), sorted(FIELD_NAMES), designed))
    fields = [texts[n] for n in FIELD_NAMES]
    if not has(fields[0], pyatspi.STATE_EDITABLE) or has(fields[0], pyatspi.STATE_READ_ONLY):
        fail("the size field is not editable")
    for field in fields[1:]:
        if not has(field, pyatspi.STATE_READ_ONLY):
            fail("%s is not read-only" % field.name)
    if [text_of(f) for f in fields] != [""] * len(fields):
        fail("the fields start with %s" % [text_of(f) for f in fields])

    links = by_role(window, pyatspi.ROLE_LINK)
    if len(links) != 1:
        fail("links: %s" % sorted(links))
    # One language, the window's: every description is Chinese (names are, or are digits); the
    # link's is the address it opens.
    for obj in list(buttons.values()) + fields:
        if not any("\u4e00" <= ch <= "\u9fff" for ch in obj.description):
            fail("%s has the description %r" % (obj.name, obj.description))
    return window, buttons, fields, next(iter(links.values()))


def check_edits(buttons, fields):
    step("edits through AT-SPI: the size field's take the user's way, the locked fields refuse")
    from gi.repository import Atspi
    size, fat32, ntfs = fields
    editable = size.queryEditableText()
    # What each call leaves in the size field, from an empty one: a text goes in as a paste
    # does (cut to whole characters that fit), a deletion as Delete; the results follow.
    cases = [
        (lambda: editable.setTextContents("33"), "33"),
        (lambda: editable.insertText(1, "4", 1), "343"),
        (lambda: editable.deleteText(0, 1), "43"),
        (lambda: editable.setTextContents("1234567"), "123456"),
        (lambda: editable.setTextContents("12345\U0001F600"), "12345"),
        (lambda: editable.setTextContents("10"), "10"),
    ]
    for call, expected in cases:
        call()
        wait_for(lambda: text_of(size) == expected, "the size field holds %r, not %r"
                 % (text_of(size), expected))
    wait_for(lambda: text_of(fat32) == "10276", "the size 10 gave FAT32 %r" % text_of(fat32))
    shown = [text_of(f) for f in fields]
    for field in (fat32, ntfs):
        try:
            field.queryEditableText()
            fail("%s offers editing" % field.name)
        except NotImplementedError:
            pass
        # Asked past the missing interface, as a client may: nothing changes.
        Atspi.EditableText.set_text_contents(field, "999")
        Atspi.EditableText.delete_text(field, 0, 5)
        Atspi.EditableText.insert_text(field, 0, "9", 1)
    settle()
    if [text_of(f) for f in fields] != shown:
        fail("edits of the locked fields left %s, not %s" % ([text_of(f) for f in fields], shown))
    press(buttons[role_name("clear")], "clear")
    wait_for(lambda: [text_of(f) for f in fields] == [""] * len(fields), "clear left %s"
             % [text_of(f) for f in fields])
    # The warning's events of these edits are theirs, not the next check's.
    settle()
    events.clear()


def shown_notices():
    """The notifications shown since the events were last cleared, by name."""
    return [e[1].name for e in events_of("object:state-changed:showing", detail1=1)
            if e[1] is not None and e[1].getRole() == pyatspi.ROLE_NOTIFICATION]


def notices_since(mark):
    """The notifications shown since events[mark], as objects (whose name is their latest)."""
    return [e[1] for e in events[mark:] if e[0] == "object:state-changed:showing" and e[2] == 1
            and e[1] is not None and e[1].getRole() == pyatspi.ROLE_NOTIFICATION]


def press_announced(button, what, words):
    """Presses a button through its action: words are said once, by an announcement (Qt 6.8
    on) or by a notification shown."""
    mark, first = len(events), len(announced)
    press(button, what)
    said = lambda: announced[first:] + [n.name for n in notices_since(mark) if n.name != WARNING]
    wait_for(lambda: words in said(), lambda: "%s said no %r (%s)" % (what, words, said()))
    settle()
    if said() != [words]:
        fail("%s said %s, not %r once" % (what, said(), words))


def check_keypad_and_warning(buttons, fields, above_fat32):
    above = str(limit["above"])
    step("keypad and clear through their actions; the FAT32 warning once per change (%s, above"
         " the limit of %s GB)" % (above, limit["limit"]))
    fat32 = fields[1]
    calm = fat32.description
    del events[:]
    if WARNING in calm:
        fail("the FAT32 field warns before anything is entered: %r" % calm)
    changes = lambda: len(events_of("object:property-change:accessible-description", fat32))
    for i, digit in enumerate(above):
        press_announced(buttons[digit], "key " + digit, SIZE_WORDS % above[:i + 1])
    wait_for(lambda: text_of(fields[0]) == above, lambda: "the keypad's actions did not enter %s"
             " (%r)" % (above, text_of(fields[0])))
    wait_for(lambda: text_of(fat32) == above_fat32, lambda: "FAT32 shows %r for %s, not %s"
             % (text_of(fat32), above, above_fat32))
    if text_of(fields[2]) == "":
        fail("the NTFS field stayed empty for %s" % above)
    wait_for(lambda: fat32.description == WARNING, lambda: "FAT32 description %r above the"
             " limit, not %r" % (fat32.description, WARNING))
    wait_for(lambda: changes() >= 1, "no description-changed event when FAT32 turned red")
    # Heard wherever the focus is: a notification is shown, which a screen reader speaks.
    wait_for(lambda: shown_notices(), "no notification shown when FAT32 turned red")
    press_announced(buttons["4"], "key 4", SIZE_WORDS % (above + "4"))
    wait_for(lambda: text_of(fields[0]) == above + "4", "key 4 did not enter its digit")
    settle()
    if changes() != 1:
        fail("%d description-changed events for one change to red" % changes())
    warnings = lambda: [n for n in shown_notices() if n == WARNING]
    if warnings() != [WARNING]:
        fail("notifications shown for one change to red: %s" % shown_notices())

    # Clear says so each time, also when the fields were empty already.
    press_announced(buttons[role_name("clear")], "clear", EMPTY_SIZE_WORDS)
    wait_for(lambda: [text_of(f) for f in fields] == [""] * len(fields), "clear left %s"
             % [text_of(f) for f in fields])
    wait_for(lambda: fat32.description == calm, "FAT32 description %r after clear"
             % fat32.description)
    settle()
    if changes() != 2:
        fail("%d description-changed events after red and back" % changes())
    if warnings() != [WARNING]:
        fail("notifications shown after red and back: %s" % shown_notices())
    press_announced(buttons[role_name("clear")], "clear again", EMPTY_SIZE_WORDS)
    notices = [o for o in descendants(find_app("Drevalo"))
               if o.getRole() == pyatspi.ROLE_NOTIFICATION and has(o, pyatspi.STATE_SHOWING)
               and o.name == WARNING]
    if notices:
        fail("the FAT32 warning still shows within the limit")


def check_hidden_selection(fields):
    step("a result's selection, kept while the focus is elsewhere, goes with its old text unsaid")
    size, _, ntfs = fields
    xdotool("search", "--name", r"^Drevalo 2\.0$", "windowactivate", "--sync")
    size.queryComponent().grabFocus()
    wait_for(lambda: has(size, pyatspi.STATE_FOCUSED), "the size field did not take the focus")
    xdotool("type", "40")
    wait_for(lambda: text_of(ntfs) != "", "typing 40 left the NTFS field empty")
    old = text_of(ntfs)
    ntfs.queryComponent().grabFocus()
    wait_for(lambda: has(ntfs, pyatspi.STATE_FOCUSED), "the NTFS field did not take the focus")
    xdotool("key", "Home", "shift+End")
    wait_for(lambda: ntfs.queryText().getNSelections() == 1, "Shift+End selected nothing")
    size.queryComponent().grabFocus()
    wait_for(lambda: has(size, pyatspi.STATE_FOCUSED), "the size field did not take the focus")
    settle()
    mark = len(events)
    xdotool("type", "5")
    wait_for(lambda: text_of(ntfs) not in ("", old), "typing 5 left the NTFS field at %r" % old)
    settle()
    told = [e[0] for e in events[mark:] if e[1] == ntfs]
    if "object:text-selection-changed" in told:
        fail("the NTFS field's dropped selection was told: %s" % told)
    if not any(kind.startswith("object:text-changed") for kind in told):
        fail("the NTFS field's new text was not told: %s" % told)
    if ntfs.queryText().getNSelections() != 0:
        fail("the NTFS field kept a selection in its new text %r" % text_of(ntfs))
    xdotool("key", "End", *["BackSpace"] * len(text_of(size)))
    wait_for(lambda: text_of(size) == "", "the size field kept %r" % text_of(size))


def check_pressed_state(buttons, fields):
    step("a button held down is pressed, and only while held")
    zero = buttons["0"]  # does nothing while the size field is empty
    x, y = center(zero)
    xdotool("mousemove", str(x), str(y), "mousedown", "1")
    wait_for(lambda: has(zero, pyatspi.STATE_PRESSED), "key 0 held down is not pressed")
    xdotool("mouseup", "1")
    wait_for(lambda: not has(zero, pyatspi.STATE_PRESSED), "key 0 released is still pressed")
    if text_of(fields[0]) != "":
        fail("key 0 entered something into the empty field")


def check_focus(buttons, fields):
    step("Tab and Shift+Tab: each focus move is reported")
    xdotool("search", "--name", r"^Drevalo 2\.0$", "windowactivate", "--sync")
    fields[0].queryComponent().grabFocus()
    wait_for(lambda: has(fields[0], pyatspi.STATE_FOCUSED), "the size field did not take the focus")
    settle()

    def focus_moves():
        return [e[1].name for e in events_of("object:state-changed:focused", detail1=1)]

    def after(keys, expected):
        del events[:]
        for key in keys:
            xdotool("key", key)
        wait_for(lambda: len(focus_moves()) >= len(expected),
                 "focus events %s after %s, expected %s" % (focus_moves(), keys, expected))
        settle()
        if focus_moves() != expected:
            fail("focus events %s after %s, expected %s" % (focus_moves(), keys, expected))

    # The design table's next four stops from the size field, and two back.
    first = tab_stops.index("Text1(0)")
    ahead = [tab_stops[(first + i) % len(tab_stops)] for i in range(1, 5)]
    controls = dict(buttons, **{f.name: f for f in fields})
    fourth = controls[names[ahead[3]]]
    after(["Tab"] * 4, [names[n] for n in ahead])
    if not has(fourth, pyatspi.STATE_FOCUSED):
        fail("%s has the focus but not the focused state" % fourth.name)
    after(["shift+Tab"] * 2, [names[ahead[2]], names[ahead[1]]])
    if has(fourth, pyatspi.STATE_FOCUSED):
        fail("%s kept the focused state" % fourth.name)


def shown_menu():
    for kind, source, detail in reversed(events):
        if kind == "object:state-changed:showing" and detail == 1 and source is not None:
            try:
                if source.getRole() in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU):
                    return source
            except Exception:  # an object gone since
                continue
    return None


def check_copy_menu(buttons, fields):
    step("the copy button's action opens the menu; an item's action copies its field")
    subprocess.run(["xclip", "-selection", "clipboard"], input="before", text=True, check=True)
    wait_for(lambda: clipboard() == "before", "could not set the clipboard")
    for digit in "10":
        press(buttons[digit], "key " + digit)
    wait_for(lambda: text_of(fields[1]) == "10276", "10 did not give 10276")

    copy = role_name("copy")
    del events[:]
    press(buttons[copy], "copy")  # answered at once: the menu opens after the reply
    menu = wait_for(shown_menu, "no menu was shown after the copy button's action")
    if menu.name != copy:
        fail("the copy menu is named %r, not %r" % (menu.name, copy))
    items = [item for item in menu if item is not None]
    if [i.name for i in items] != MENU_ITEMS or any(
            i.getRole() != pyatspi.ROLE_MENU_ITEM for i in items):
        fail("menu items %s" % [(i.getRoleName(), i.name) for i in items])
    for item, description in zip(items, MENU_DESCRIPTIONS):
        if not has(item, pyatspi.STATE_ENABLED):
            fail("menu item %s is disabled with 10 entered" % item.name)
        if item.description != description:
            fail("menu item %s is described as %r" % (item.name, item.description))
    press(items[1], MENU_ITEMS[1])
    wait_for(lambda: clipboard() == "10276", "the clipboard holds %r, not 10276" % clipboard())
    wait_for(lambda: not has(menu, pyatspi.STATE_SHOWING), "the menu stayed open after the choice")

    step("with nothing entered the items are disabled and copy nothing")
    press(buttons[role_name("clear")], "clear")
    wait_for(lambda: text_of(fields[0]) == "", "clear did not empty the size field")
    del events[:]
    press(buttons[copy], "copy")
    menu = wait_for(shown_menu, "no menu was shown the second time")
    items = [item for item in menu if item is not None]
    wait_for(lambda: not any(has(i, pyatspi.STATE_ENABLED) for i in items),
             "menu items enabled with the size field empty")
    items[0].queryAction().doAction(0)
    settle()
    if clipboard() != "10276":
        fail("a disabled item changed the clipboard to %r" % clipboard())
    xdotool("key", "Escape")
    wait_for(lambda: not has(menu, pyatspi.STATE_SHOWING), "Escape did not close the menu")


def check_link(link):
    step("the link's press opens the address")
    address = os.environ.get("DREVALO_LINK_ADDRESS", "")
    if link.name != LINK_NAME:
        fail("the link is named %r" % link.name)
    if "://" not in link.description or (address and link.description != address):
        fail("the link is described as %r, not by its address %s" % (link.description, address))
    opened = os.path.join(work, "opened")
    press(link, "link")
    wait_for(lambda: os.path.exists(opened), "the link's action opened nothing")
    with open(opened, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if len(lines) != 2 or lines[0] != "1" or lines[1] != link.description:
        fail("the address handler got %s" % lines)


def check_minimize_and_close(buttons, app_process):
    step("minimize and close act through their actions")
    wid = subprocess.run(["xdotool", "search", "--name", r"^Drevalo 2\.0$"], capture_output=True,
                         text=True).stdout.split()[0]

    def wm_state():
        return subprocess.run(["xprop", "-id", wid, "WM_STATE"], capture_output=True,
                              text=True).stdout

    press(buttons[role_name("minimize")], "minimize")
    wait_for(lambda: "Iconic" in wm_state(), "the window was not minimized")
    xdotool("windowactivate", wid)
    wait_for(lambda: "Normal" in wm_state(), "the window was not restored")
    press(buttons[role_name("close")], "close")
    wait_for(lambda: app_process.poll() is not None, "the program still runs after close")
    if app_process.returncode != 0:
        fail("exit status %d after close" % app_process.returncode)


def check_toggle(host):
    step("a toggle-style button: a push button whose checked state follows Value")
    clicks = os.path.join(work, "toggle.log")
    process = start([host], "toggle.log")
    app = find_app(os.path.basename(host))
    buttons = wait_for(lambda: by_role(app, pyatspi.ROLE_PUSH_BUTTON),
                       "the host shows no push button")
    toggle = buttons.get("Toggle")
    if toggle is None:
        fail("the host's buttons: %s" % sorted(buttons))
    # Qt 6.4's AT-SPI bridge hands on no checkable state (ButtonAccessible sets it; the unit
    # test sees it): through AT-SPI the toggle is a push button whose checked state follows Value.
    if has(toggle, pyatspi.STATE_CHECKED):
        fail("the toggle starts checked")

    def click_lines():
        with open(clicks, encoding="utf-8") as f:
            return [l for l in f.read().splitlines() if l.startswith("Click")]

    for n, (checked, value) in enumerate([(True, -1), (False, 0)], start=1):
        del events[:]
        press(toggle, "toggle")
        wait_for(lambda: has(toggle, pyatspi.STATE_CHECKED) == checked,
                 "the toggle's checked state did not follow press %d" % n)
        wait_for(lambda: len(click_lines()) == n, "press %d raised no Click" % n)
        if click_lines()[-1] != "Click Value=%d" % value:
            fail("press %d: the Click handler saw %s" % (n, click_lines()[-1]))
        wait_for(lambda: events_of("object:state-changed:checked", detail1=int(checked)),
                 "no checked-state event after press %d" % n)
    process.terminate()
    process.wait()


def main():
    global pyatspi
    drevalo, host, texts = sys.argv[1], sys.argv[2], sys.argv[3]
    read_design(texts)
    above_fat32, _ = results_of(texts, limit["above"])
    screen_reader_on()
    import pyatspi as module
    pyatspi = module
    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-description", "object:state-changed:focused",
        "object:state-changed:showing", "object:state-changed:checked",
        "object:text-selection-changed", "object:text-changed", "object:announcement")
    try:
        app_process = start([drevalo], "app.log")
        window, buttons, fields, link = check_window()
        check_edits(buttons, fields)
        check_keypad_and_warning(buttons, fields, above_fat32)
        check_hidden_selection(fields)
        check_pressed_state(buttons, fields)
        check_focus(buttons, fields)
        check_copy_menu(buttons, fields)
        check_link(link)
        check_minimize_and_close(buttons, app_process)
        check_toggle(host)
    finally:
        for process in reversed(children):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
    print("PASS")


if __name__ == "__main__":
    main()
