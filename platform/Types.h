#pragma once

#include <cstdint>
#include <functional>
#include <string>

/// The basic types of the program's windows, the same on every platform.

/// Text: UTF-8.
using String = std::string;

/// The base of every object that sends events.
class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};

using Word = std::uint16_t;

/// The modifier keys held with a key: a set of these.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssCtrl = 2;
inline constexpr TShiftState ssAlt = 4;

using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyEvent = std::function<void(TObject* sender, Word& key, TShiftState shift)>;

/// Virtual-key code of Enter, on the main keyboard and the keypad alike. (The system's header,
/// where it came first, defines it with the same value.)
#ifndef VK_RETURN
inline constexpr Word VK_RETURN = 13;
#endif
