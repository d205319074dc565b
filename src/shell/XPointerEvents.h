#pragma once

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdint>

namespace halvex {

// The left, middle and right buttons; the wheel's turns (buttons 4 to 7) are no clicks.
[[nodiscard]] inline bool IsClickButton(uint32_t button)
{
    return button >= 1 && button <= 3;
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

} // namespace halvex
