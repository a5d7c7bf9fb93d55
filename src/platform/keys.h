// Set-1 scan codes of the keys the game asks about by name. The name keys
// of the player's name are a table of their own (the key table).
#pragma once

namespace platform::key {

inline constexpr int kEscape = 1;
inline constexpr int kBack = 14;  // the key left of the top row's end
inline constexpr int kEnter = 28;
inline constexpr int kLeftShift = 42;
inline constexpr int kRightShift = 54;
inline constexpr int kSpace = 57;
inline constexpr int kF2 = 60;
inline constexpr int kPause = 25;  // P
// No key has these codes: the backend puts them in the snapshot for what is
// not a key but must be recorded like one.
inline constexpr int kPadBack = 240;   // the game controller's Back button
inline constexpr int kReturned = 241;  // the player is back after being away
inline constexpr int kUp = 200;
inline constexpr int kRight = 205;
inline constexpr int kDown = 208;

}  // namespace platform::key
