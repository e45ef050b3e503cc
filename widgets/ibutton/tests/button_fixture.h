#pragma once

// The button control's test fixture: a button on the fake surface, with one log of its
// events and its drawing.

#include "widgets/ibutton/ibutton.h"
#include "widgets/ibutton/tests/event_log.h"
#include "widgets/ibutton/tests/fake_surface.h"

#include <memory>
#include <string>
#include <vector>

namespace drevalo::testing {

// A button on the fake surface whose every event and property notice goes to the same log as
// the drawing, so tests can check the order of both.
struct Fixture {
    std::vector<std::string> log;
    FakeSurface* fake = nullptr;
    std::unique_ptr<iButton> button;

    Fixture() { Create(); }

    void Create() {
        auto surface = std::make_unique<FakeSurface>(log);
        fake = surface.get();
        button = std::make_unique<iButton>(std::move(surface));
        HookEvents();
    }

    void HookEvents() {
        iButton& b = *button;
        LogEvents(b, log);
        b.MouseOver = [this] { log.push_back("MouseOver"); };
        b.MouseOut = [this] { log.push_back("MouseOut"); };
        b.MouseMove = [this](std::int16_t&, std::int16_t&, float&, float&) {
            log.push_back("MouseMove");
        };
        b.PropertyChanged = [this](const QString& n) {
            log.push_back("notice " + n.toStdString());
        };
    }

    // The state of a window's button after start-up: saved properties with a strip, a size
    // from the container and the first show (which cuts the frames).
    void LoadStrip(int stripWidth = 175, int stripHeight = 35, std::int32_t style = 0) {
        PropertyStore store;
        store.Write("backpicture", Picture::FromImage(ColumnStrip(stripWidth, stripHeight)));
        store.Write("style", std::int32_t(style));
        store.Write("caption", QString());
        button->LoadProperties(store);
        button->SetSize(600, 600);
        fake->Show();
        log.clear();
    }

    // Pointer onto the control and one move: MouseIn and the hover frame.
    void Hover() {
        fake->pointerOver = true;
        fake->Move();
    }
    void PressInside() {
        Hover();
        fake->Press(1);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

} // namespace drevalo::testing
