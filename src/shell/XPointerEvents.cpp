#include "shell/XPointerEvents.h"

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

} // namespace halvex
