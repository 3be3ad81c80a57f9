#pragma once
// A place on the text page and a colour pair, and the colour pairs the
// screens use, by what they are for. Foregrounds 16-31 blink.
namespace testbank {

struct Place {
  int row, col;
};

struct Colour {
  int fg, bg;
};

inline constexpr Colour kInputColour{15, 0};    // the echo of a typed value
inline constexpr Colour kValueColour{15, 1};    // accepted and restored values on the forms
inline constexpr Colour kMaskColour{11, 1};     // underscore masks and erases
inline constexpr Colour kAlertColour{31, 4};    // messages: blinking white on red
inline constexpr Colour kNoticeColour{15, 4};   // notices and prompts: white on red
inline constexpr Colour kSavedColour{31, 2};    // the SAVED banners
inline constexpr Colour kCounterColour{14, 0};  // counters and the row 1 messages
inline constexpr Colour kDialogColour{15, 6};   // the retrieval and test set-up dialogs
inline constexpr Colour kPlainColour{7, 0};     // the terminal's own colours, at exit
inline constexpr Colour kAdviceColour{15, 2};   // the too-long message of the printing
inline constexpr Colour kHiddenColour{4, 4};    // typing that stays invisible
inline constexpr Colour kBlankColour{1, 1};     // an erase in the blue of the forms

}  // namespace testbank
