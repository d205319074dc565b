#include "shell/XPointerEvents.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWindow>

namespace halvex {
namespace {

static_assert(sizeof(xcb_input_motion_event_t) == sizeof(xcb_input_button_press_event_t), "an extension's motion");

uint8_t CoreType(uint16_t inputExtensionType)
{
    switch (inputExtensionType) {
    case XCB_INPUT_BUTTON_PRESS: return XCB_BUTTON_PRESS;
    case XCB_INPUT_BUTTON_RELEASE: return XCB_BUTTON_RELEASE;
    default: return XCB_MOTION_NOTIFY;
    }
}

// The modifiers of a core event's state: Shift, Control, Alt on the first and Meta on the fourth
// modifier, as the X servers of this program's desktops map them.
Qt::KeyboardModifiers Modifiers(uint16_t state)
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (state & XCB_MOD_MASK_SHIFT) != 0);
    modifiers.setFlag(Qt::ControlModifier, (state & XCB_MOD_MASK_CONTROL) != 0);
    modifiers.setFlag(Qt::AltModifier, (state & XCB_MOD_MASK_1) != 0);
    modifiers.setFlag(Qt::MetaModifier, (state & XCB_MOD_MASK_4) != 0);
    return modifiers;
}

} // namespace

xcb_button_press_event_t CorePointerEvent(const xcb_input_button_press_event_t &event)
{
    xcb_button_press_event_t core{};
    core.response_type = CoreType(event.event_type);
    core.detail = core.response_type == XCB_MOTION_NOTIFY ? uint8_t(XCB_MOTION_NORMAL) : uint8_t(event.detail);
    core.time = event.time;
    core.root = event.root;
    core.event = event.event;
    core.child = event.child;
    // Whole pixels of the 16.16 fixed-point places.
    core.root_x = int16_t(event.root_x >> 16);
    core.root_y = int16_t(event.root_y >> 16);
    core.event_x = int16_t(event.event_x >> 16);
    core.event_y = int16_t(event.event_y >> 16);
    // The buttons held follow the event, bit N for button N; the core state has buttons 1 to 5
    // from bit 8 on, beside the modifiers.
    const auto *buttons = reinterpret_cast<const uint32_t *>(&event + 1);
    const uint32_t held = event.buttons_len > 0 ? buttons[0] : 0;
    core.state = uint16_t((event.mods.effective & 0xffu) | (((held >> 1) & 0x1fu) << 8));
    core.same_screen = 1;
    return core;
}

void TurnWheel(const xcb_button_press_event_t &turn, QWindow &window)
{
    constexpr int kStep = 120;
    QPoint angle;
    switch (turn.detail) {
    case 4: angle.setY(kStep); break;
    case 5: angle.setY(-kStep); break;
    case 6: angle.setX(kStep); break;
    default: angle.setX(-kStep); break;
    }
    const Qt::KeyboardModifiers modifiers = Modifiers(turn.state);
    if (modifiers & Qt::AltModifier)
        angle = angle.transposed();
    const qreal ratio = window.devicePixelRatio();
    QWheelEvent wheel(QPointF(turn.event_x, turn.event_y) / ratio, QPointF(turn.root_x, turn.root_y) / ratio, QPoint(),
                      angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    wheel.setTimestamp(turn.time);
    QCoreApplication::sendEvent(&window, &wheel);
}

} // namespace halvex
