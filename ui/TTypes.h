// The small vocabulary the forms share: objects, colours, rectangles, mouse buttons and shift
// states, and the handlers events call. Nothing here knows the platform.
#ifndef TTYPES_H
#define TTYPES_H

#include <cstdint>
#include <functional>

// The base of everything that can send an event: forms, controls, timers.
class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
};

// A colour as Windows keeps it: red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;
constexpr TColor RGBColor(int red, int green, int blue)
{
    return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 |
           static_cast<TColor>(blue) << 16;
}
constexpr int RedOf(TColor c) { return static_cast<int>(c & 0xffu); }
constexpr int GreenOf(TColor c) { return static_cast<int>(c >> 8 & 0xffu); }
constexpr int BlueOf(TColor c) { return static_cast<int>(c >> 16 & 0xffu); }

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clYellow = RGBColor(255, 255, 0);

// Left, top, right, bottom; the right and bottom edges are outside the rectangle.
struct TRect {
    int Left;
    int Top;
    int Right;
    int Bottom;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Keys and buttons held down when a mouse event happened, as a set of flags.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;

using TNotifyEvent = std::function<void(TObject *Sender)>;
using TMouseEvent =
    std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
// A column chosen, counted from 0 at the left.
using TColumnEvent = std::function<void(TObject *Sender, int Column)>;

#endif
