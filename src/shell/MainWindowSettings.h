/*
 * Declares the main window's settings keys: each typed key carries its section, its key name and
 * the default used when the store has no value, while the plain keys carry no default of their
 * own.
 */
#pragma once

#include "app/Settings.h"

namespace halvex::MainWindowSettings {

// Keys of the main window, with their built-in defaults.
inline constexpr SettingKey<int32_t> WindowsStates{"Main Window", "Windows States", 2};
// Precise and Auto Search are kept in the "Option" section, not in "Main Window".
inline constexpr SettingKey<int32_t> Precise{"Option", "Precise", 0};
inline constexpr SettingKey<int32_t> AutoSearch{"Option", "Auto Search", 0};
inline constexpr SettingKey<bool> MainToolsbar{"Main Window", "Main toolsbar", true};
inline constexpr SettingKey<bool> OperateToolsbar{"Main Window", "Operate toolsbar", true};
inline constexpr SettingKey<bool> SpectrumToolsbar{"Main Window", "spectrum toolsbar", true};
inline constexpr SettingKey<bool> DataDisplayToolsbar{"Main Window", "data display toolsbar", true};
inline constexpr SettingKey<bool> ExpandButton{"Main Window", "Expand Button", true};
inline constexpr SettingKey<bool> TabWorkspace{"Main Window", "TabWorkspace", true};
inline constexpr SettingKey<bool> BigIcon{"Main Window", "Big Icon", false};
inline constexpr SettingKey<bool> StatusToolsbar{"Main Window", "status toolsbar", true};
// The default 2 is a theme index: ApplyMenuStyle takes 0 to 6, so it picks the third entry of the
// theme table.
inline constexpr SettingKey<int32_t> MenuStyle{"Main Window", "Menu Style", 2};
// Height and width default to the window's present size, so they are read as plain keys.
inline constexpr PlainKey WindowsHeight{"Main Window", "Windows Height"};
inline constexpr PlainKey WindowsWidth{"Main Window", "Windows Width"};
inline constexpr SettingKey<int32_t> ZeroPosition{"Automatic Sampler", "Zero Position", 1};
// The sampler's section name as a plain string, the same section as ZeroPosition's.
inline constexpr char kSamplerSection[] = "Automatic Sampler";

} // namespace halvex::MainWindowSettings
