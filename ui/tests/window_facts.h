#pragma once

// What the window's tests read of its design table and of the calculator, so that each states
// a place, a Tab stop or a size at the FAT32 limit the way the window itself gets it: a
// control's place in pixels, the Tab stops in their order, and the whole sizes either side of
// the limit with the FAT32 text the calculator gives them.

#include "core/size_formulas.h"
#include "desktop/twips.h"
#include "ui/form1_design.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace drevalo::testing {

// The control of that name in the design table; null when there is none.
inline const design::Control* FindControl(std::string_view name) {
    for (const design::Control& control : design::kForm1Controls) {
        if (control.name == name) {
            return &control;
        }
    }
    return nullptr;
}

// A control's place in window pixels, as the window lays it out; an empty rectangle for a name
// the table does not have.
inline QRect PlaceOf(std::string_view name) {
    const design::Control* control = FindControl(name);
    return control != nullptr ? desktop::TwipsToPixels(control->place) : QRect();
}

// A point of the background, under the title, where the tests' drags start: on no control
// (the tests check that against the window).
inline constexpr QPoint kBackgroundSpot(150, 40);

// Where the copy button's menu opens: at the button's bottom-left corner, just below it.
inline QPoint CopyMenuCorner() {
    const QRect copy = PlaceOf("iButton13");
    return QPoint(copy.left(), copy.top() + copy.height());
}

// The Tab stops in the order the table gives them: the buttons and fields (labels never take
// the focus), sorted by their place in the focus order.
inline std::vector<std::string_view> TabStops() {
    std::vector<const design::Control*> stops;
    for (const design::Control& control : design::kForm1Controls) {
        if (control.tab >= 0 &&
            (control.kind == design::Kind::Button || control.kind == design::Kind::Field)) {
            stops.push_back(&control);
        }
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto* l, const auto* r) { return l->tab < r->tab; });
    std::vector<std::string_view> names;
    for (const design::Control* stop : stops) {
        names.push_back(stop->name);
    }
    return names;
}

// How many presses of Tab take the focus from one stop to another, round past the last stop;
// -1 when either is no stop.
inline int TabCount(std::string_view from, std::string_view to) {
    const std::vector<std::string_view> stops = TabStops();
    const auto a = std::find(stops.begin(), stops.end(), from);
    const auto b = std::find(stops.begin(), stops.end(), to);
    if (a == stops.end() || b == stops.end()) {
        return -1;
    }
    const auto n = static_cast<int>(stops.size());
    return static_cast<int>(((b - stops.begin()) - (a - stops.begin()) + n) % n);
}

// The largest whole size in GB that is not above the FAT32 limit, and the smallest that is.
inline int SizeAtFat32Limit() {
    return static_cast<int>(std::floor(Fat32Limit));
}
inline int SizeAboveFat32Limit() {
    return SizeAtFat32Limit() + 1;
}

inline QString SizeText(int gigabytes) {
    return QString::number(gigabytes);
}
// The FAT32 field's text for a size, as the calculator gives it.
inline QString Fat32Text(int gigabytes) {
    const std::u16string size = SizeText(gigabytes).toStdU16String();
    return QString::fromStdU16String(Fat32SizeText(size, u'.').value_or(u""));
}

// The limit as the warning words it, in whole GB.
inline QString Fat32LimitText() {
    return QString::number(Fat32Limit);
}

} // namespace drevalo::testing
