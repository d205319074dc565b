#pragma once

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdint>

class QWindow;

namespace halvex {

// The left, middle and right buttons; the wheel's turns (buttons 4 to 7) are no clicks.
[[nodiscard]] inline bool IsClickButton(uint32_t button)
{
    return button >= 1 && button <= 3;
}

// The wheel's turns: up, down, left and right.
[[nodiscard]] inline bool IsWheelButton(uint32_t button)
{
    return button >= 4 && button <= 7;
}

// Whether a click or motion that came through the input extension was reported for the pointer on
// the screen (the master device), not for the physical device that moved it: the extension
// reports each twice where a client also listens to the physical devices, and only the master
// device's report is the user's click. A physical device's own report names it as both the device
// and the source; the master device's names the physical device as its source.
[[nodiscard]] inline bool FromMasterPointer(const xcb_input_button_press_event_t &event)
{
    return event.deviceid != event.sourceid;
}

// The core protocol's form of a click or a motion that came through the input extension (a
// motion shares a click's layout there): the same button, place, time, window and modifiers, and
// the buttons held before it.
[[nodiscard]] xcb_button_press_event_t CorePointerEvent(const xcb_input_button_press_event_t &event);

// Gives `window` the wheel event that a turn of the wheel (its button's release, in the core
// protocol's form) makes, as the toolkit makes it of the input extension's report: a step of 120
// eighths of a degree, sideways with Alt. The toolkit takes a wheel only from that extension, whose
// events no client can send through the X server.
void TurnWheel(const xcb_button_press_event_t &turn, QWindow &window);

} // namespace halvex
