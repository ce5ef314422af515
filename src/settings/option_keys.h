#pragma once

// The name of a setting, as it is stored. Call sites name the keys below, so a mistyped key
// fails to compile; a name built from a text must say so (`OptionKey("...")`).
class OptionKey {
  public:
    constexpr explicit OptionKey(const char* text) : text_(text) {}
    constexpr const char* text() const { return text_; }

  private:
    const char* text_;
};

namespace OptionKeys {

inline constexpr OptionKey kOpt{"Opt"};  // hint level 0..3
inline constexpr OptionKey kButtonSize{"ButtonSize"};
inline constexpr OptionKey kPodsM{"PodsM"};
inline constexpr OptionKey kPodsFrameM{"PodsFrameM"};
inline constexpr OptionKey kIsPods{"IsPods"};
inline constexpr OptionKey kIsPodsB{"IsPodsB"};
inline constexpr OptionKey kIsPodsEmptyB{"IsPodsEmptyB"};
inline constexpr OptionKey kAutoScroll{"AutoScroll"};
inline constexpr OptionKey kCornerScroll{"CornerScroll"};
inline constexpr OptionKey kIsScaleHD{"IsScaleHD"};
inline constexpr OptionKey kHideNumberFields{"HideNumberFields"};
inline constexpr OptionKey kActiveEmptyPomet{"ActiveEmptyPomet"};
inline constexpr OptionKey kBottomButtons{"BottomButtons"};
inline constexpr OptionKey kCurType{"CurType"};
inline constexpr OptionKey kLastNumber{"LastNumber"};
inline constexpr OptionKey kLogin{"Login"};
inline constexpr OptionKey kPass{"Pass"};  // kept sealed, never as it is
inline constexpr OptionKey kFio{"Fio"};
inline constexpr OptionKey kAddress{"Address"};
inline constexpr OptionKey kEmail{"Email"};
inline constexpr OptionKey kPay{"Pay"};
inline constexpr OptionKey kWmydStr{"Wmyd_str"};
inline constexpr OptionKey kColorSymbols{"ColorSymbols"};
inline constexpr OptionKey kDarkTheme{"DarkTheme"};
inline constexpr OptionKey kLargeDigits{"LargeDigits"};
inline constexpr OptionKey kMarksLegendShown{"MarksLegendShown"};
inline constexpr OptionKey kCornerHintShown{"CornerHintShown"};
inline constexpr OptionKey kShowTime{"ShowTime"};

}  // namespace OptionKeys
