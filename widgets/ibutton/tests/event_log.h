#pragma once

// The log the button tests write the control's events into.

#include "widgets/ibutton/ibutton.h"

#include <string>
#include <vector>

namespace drevalo::testing {

// Clicks, mouse buttons and keys into `log`, each with its button or key code ("MouseDown 1",
// "KeyPress 97"); the tests hook what else they watch themselves.
inline void LogEvents(iButton& b, std::vector<std::string>& log) {
    b.Click = [&log] { log.push_back("Click"); };
    b.DBClick = [&log] { log.push_back("DBClick"); };
    b.MouseDown = [&log](std::int16_t& btn, std::int16_t&, float&, float&) {
        log.push_back("MouseDown " + std::to_string(btn));
    };
    b.MouseUp = [&log](std::int16_t& btn, std::int16_t&, float&, float&) {
        log.push_back("MouseUp " + std::to_string(btn));
    };
    b.KeyDown = [&log](std::int16_t& k, std::int16_t&) {
        log.push_back("KeyDown " + std::to_string(k));
    };
    b.KeyUP = [&log](std::int16_t& k, std::int16_t&) {
        log.push_back("KeyUP " + std::to_string(k));
    };
    b.KeyPress = [&log](std::int16_t& a) { log.push_back("KeyPress " + std::to_string(a)); };
}

} // namespace drevalo::testing
