# Sourced by the window's shell tests (through window_helpers.sh on X, wayland_helpers.sh on
# Wayland): the window's design table and the FAT32 limit as drevalo-window-texts --controls
# prints them from the program's own tables, so that a test probes a control where the window
# puts it, presses Tab as often as the table has stops, and types sizes either side of the
# limit the calculator has. Needs x_display.sh's fail.
#
#   design_read path/to/drevalo-window-texts
#       rect[NAME]      "x y w h", the control's place in window pixels (Text1(0), iButton13,
#                       Label1 ...); kind[NAME], role[NAME], number[NAME], tab[NAME] beside it
#       tab_stops       the controls that take the focus (buttons and fields), in Tab order
#       background_spot "x y", a point of the background under the title, where drags start
#                       (on no control: checked)
#       fat32_limit     the limit in GB; size_at_limit and size_above_limit, the largest whole
#                       size not above it and the smallest above it
#   field_rect I, button_rect N     the place of Text1(I), of iButtonN
#   centre NAME                     "x y", the control's middle
#   spot NAME DX DY                 "x y", DX,DY right of and below the control's top-left
#   below NAME DX DY                "x y", DX,DY from the control's bottom-left corner (where
#                                   the copy button's menu opens)
#   inset NAME D                    "x y w h", the control's place D pixels in from each edge
#   control_at X Y                  the control at a point of the window; nothing on the
#                                   background
#   results_of SIZE                 "FAT32 NTFS", the texts the calculator gives the size
#   tabs_from A B                   sets tab_count to the Tab count from stop A to stop B,
#                                   round past the last
#   tab_keys N                      "Tab" N times, for xdotool key
#   scaled X... SCALE               each number times a Qt scale factor, cut to a whole pixel
#   field_shot I [SCALE]            a checksum of field I's pixels on the screen now (wx, wy:
#                                   the window's place; SCALE, the program's Qt scale factor:
#                                   $wl_scale or 1 unless given)
#   field_differs I SUM [SCALE]     whether field I no longer shows what SUM was taken of
#   field_blank I [SCALE]           whether field I shows nothing but its white: drawn, and empty
#
# A name the table does not have ends the test, saying so (from inside $(...) too).
#
# Field 2, the NTFS value, is the sign that the window took a key: it changes with every size
# typed and has no colour of its own, unlike the FAT32 value, whose red follows the limit.

declare -A rect kind role number tab
tab_stops=()
fat32_limit= size_at_limit= size_above_limit= background_spot=

design_read() {
    local tool=$1 record name k r n x y w h t
    design_tool=$tool
    local lines
    lines=$("$tool" --controls) || fail "$tool --controls failed"
    while IFS=$'\t' read -r record name k r n x y w h t; do
        case $record in
        control)
            rect[$name]="$x $y $w $h" kind[$name]=$k role[$name]=$r number[$name]=$n tab[$name]=$t
            ;;
        background-spot) background_spot="$name $k" ;;
        fat32-limit) fat32_limit=$name size_at_limit=$k size_above_limit=$r ;;
        esac
    done <<<"$lines"
    [[ -n $fat32_limit && -n $background_spot && -n ${rect[Text1(0)]:-} ]] ||
        fail "$tool --controls printed no design"
    local ordered
    ordered=$(for name in "${!rect[@]}"; do
        [[ ${kind[$name]} == button || ${kind[$name]} == field ]] && ((tab[$name] >= 0)) &&
            printf '%s\t%s\n' "${tab[$name]}" "$name"
    done | sort -n -k1,1 | cut -f2)
    mapfile -t tab_stops <<<"$ordered"
    local covered
    covered=$(control_at $background_spot)
    [[ -z $covered ]] || fail "the background point $background_spot the drags start from lies on $covered"
}

# design_unknown NAME: the test ends, at once, even from a subshell.
design_unknown() {
    echo "FAIL: the design table has no control $1 (it has: ${!rect[*]})" >&2
    kill -TERM $$
    exit 1
}
place_of() {
    [[ -n ${rect[$1]+set} ]] || design_unknown "$1"
    echo "${rect[$1]}"
}
field_rect() { place_of "Text1($1)"; }
button_rect() { place_of "iButton$1"; }
centre() {
    local x y w h
    read -r x y w h <<<"$(place_of "$1")"
    echo "$((x + w / 2)) $((y + h / 2))"
}
spot() {
    local x y w h
    read -r x y w h <<<"$(place_of "$1")"
    echo "$((x + $2)) $((y + $3))"
}
below() {
    local x y w h
    read -r x y w h <<<"$(place_of "$1")"
    echo "$((x + $2)) $((y + h + $3))"
}
inset() {
    local x y w h
    read -r x y w h <<<"$(place_of "$1")"
    echo "$((x + $2)) $((y + $2)) $((w - 2 * $2)) $((h - 2 * $2))"
}
control_at() {
    local name x y w h
    for name in "${!rect[@]}"; do
        read -r x y w h <<<"${rect[$name]}"
        if (($1 >= x && $1 < x + w && $2 >= y && $2 < y + h)); then
            echo "$name"
            return
        fi
    done
}

results_of() {
    local size fat32 ntfs
    IFS=$'\t' read -r size fat32 ntfs < <("$design_tool" --results "$1")
    echo "$fat32 $ntfs"
}

tabs_from() {
    local i from=-1 to=-1 n=${#tab_stops[@]}
    for ((i = 0; i < n; i++)); do
        [[ ${tab_stops[i]} == "$1" ]] && from=$i
        [[ ${tab_stops[i]} == "$2" ]] && to=$i
    done
    ((from >= 0 && to >= 0)) || fail "$1 or $2 is no Tab stop of the design table: ${tab_stops[*]}"
    tab_count=$(((to - from + n) % n))
}
tab_keys() {
    local i
    for ((i = 0; i < $1; i++)); do printf 'Tab '; done
}

scaled() {
    local s=${!#}
    awk -v s="$s" 'BEGIN { for (i = 1; i < ARGC; i++) printf "%s%d", (i > 1 ? " " : ""), ARGV[i] * s; print "" }' "${@:1:$#-1}"
}
field_shot() {
    local x y w h
    read -r x y w h < <(scaled $(field_rect "$1") "${2:-${wl_scale:-1}}")
    import -window root -crop "${w}x${h}+$((wx + x))+$((wy + y))" -depth 8 rgb:- 2>/dev/null | md5sum
}
field_differs() {
    local now
    now=$(field_shot "$1" "${3:-}") && [[ $now != "$2" ]]
}
field_blank() {
    local x y w h marked
    read -r x y w h < <(scaled $(field_rect "$1") "${2:-${wl_scale:-1}}")
    # A device pixel in from each edge, which a scaled window may blend with the backdrop.
    marked=$(import -window root -crop "$((w - 2))x$((h - 2))+$((wx + x + 1))+$((wy + y + 1))" -depth 8 txt:- 2>/dev/null |
        awk -v FS='[(),]+' 'NR > 1 { seen++; if ($3 < 200 || $4 < 200 || $5 < 200) n++ }
            END { print seen ? n + 0 : -1 }')
    ((marked == 0))
}
