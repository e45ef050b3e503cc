# Sourced by the window tests that need a display of their own: a private Xvfb on a free
# display (testing/x_display.sh, which also gives $work, pids, fail, until_true and
# find_window), the window's design table (window_design.sh: design_read, then rect, centre,
# tab_stops, the FAT32 limit ...), then helpers to start the program, read its window and stand
# in for the desktop's address handler. Before sourcing, a test may set x_screen
# (WIDTHxHEIGHTxDEPTH) and x_tools (commands it needs).

x_tools="xdotool xwininfo import md5sum ${x_tools:-}"
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/x_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/window_design.sh"
x_start_server "${x_screen:-1280x1024x24}"

# Starts the program (with any VAR=value words before it applied through env) and waits for its
# window: sets app_pid and wid.
start_app() {
    env "$@" >>"$work/app.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    wid=
    until_true 10 find_window || fail "the window did not appear"
}

# Waits until the window manager has mapped the window (its WM_STATE is Normal).
wait_mapped() {
    until_true 5 sh -c "xprop -id $wid WM_STATE 2>/dev/null | grep -q Normal" ||
        fail "the window was not mapped"
}

stop_app() {
    x_stop "$app_pid"
}

# Reads the window's place and size on the screen into wx, wy, ww, wh.
read_geometry() {
    local info
    info=$(xwininfo -id "$wid")
    wx=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    wy=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    ww=$(sed -n 's/^ *Width: *//p' <<<"$info")
    wh=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# Counts the pixels of a rectangle of a picture whose colour passes an awk test on r, g, b.
count_pixels() {
    local picture=$1 x=$2 y=$3 w=$4 h=$5 test=$6
    convert "$picture" -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- 2>/dev/null |
        awk -v FS='[(),]+' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$test"') n++ } END { print n + 0 }'
}

# Milliseconds since the epoch, for the answer times the tests print.
now_ms() { date +%s%3N; }
# A colour test for count_pixels and screen_pixels: the light face of an open menu.
light='r > 200 && g > 200 && b > 200'
# Pixels of a window-relative rectangle of the screen passing a colour test.
screen_pixels() {
    import -window root -crop "${3}x${4}+$((wx + $1))+$((wy + $2))" -depth 8 txt:- 2>/dev/null |
        awk -v FS='[(),]+' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$5"') n++ } END { print n + 0 }'
}
# The pointer to a window-relative point.
at() { xdotool mousemove $((wx + $1)) $((wy + $2)); }

# The size field's text, as the copy menu's first item puts it on the clipboard.
copy_menu_open() { (($(screen_pixels $(below iButton13 2 2) 40 10 "$light") >= 200)); }
size_text() {
    at $(spot iButton13 44 8)
    xdotool click 1
    until_true 5 copy_menu_open || fail "the copy menu did not open"
    at $(below iButton13 24 10)
    xdotool click 1
    sleep 0.3
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}

# Replaces the desktop's handler for addresses (xdg-open, with the desktop variables that would
# choose another) by one that notes what it was asked to open in FILE: the number of arguments,
# then each on a line of its own. FILE appears whole, once written.
fake_opener() {
    local file=$1
    mkdir -p "$work/bin"
    cat >"$work/bin/xdg-open" <<HANDLER
#!/bin/sh
{ echo "\$#"; for arg in "\$@"; do printf '%s\\n' "\$arg"; done; } >"$file.part"
mv "$file.part" "$file"
HANDLER
    chmod +x "$work/bin/xdg-open"
    export PATH="$work/bin:$PATH"
    unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER
}
