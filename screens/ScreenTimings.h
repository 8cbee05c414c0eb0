#pragma once
// Every wait of the panels and the back key, in seconds, in one place.

namespace velmora::screen_timings {

inline constexpr double kSplash = 3.5;          // the splash screen stays up
inline constexpr double kPanelLeave = 0.2;      // win, confirm, help and statistics buttons
inline constexpr double kSettingsLeave = 0.1;   // the settings panel's close, statistics and how-to
inline constexpr double kGamePopupOff = 1.0;    // the game's back-key flag clears
inline constexpr double kGameBackRequest = 0.01;  // back key on the table asks for confirmation
inline constexpr double kExitPanelShow = 0.1;   // back key on the home screen shows the exit panel
inline constexpr double kHomePopupOff = 0.5;    // the home screen's back-key flag clears
inline constexpr double kStatRefresh = 1.0;     // the statistics panel rereads its figures

}  // namespace velmora::screen_timings
