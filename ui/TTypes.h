// The small vocabulary the forms share: senders, colours, mouse buttons and shift states, handlers.
#ifndef TTYPES_H
#define TTYPES_H

#include <QObject>
#include <QRgb>

#include <functional>

using TObject = QObject;

using TColor = QRgb;
constexpr TColor clBlack = 0xff000000u;
constexpr TColor clWhite = 0xffffffffu;
constexpr TColor clBlue = 0xff0000ffu;
constexpr TColor clRed = 0xffff0000u;
constexpr TColor clYellow = 0xffffff00u;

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

#endif
