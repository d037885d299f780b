#pragma once

#include <QColor>
#include <QIcon>
#include <QPen>
#include <functional>

class QPainter;

// The colours every drawn button picture shares, and the frame that draws one.
inline const QColor kIconInk(0x2d, 0x4b, 0x73);
inline const QColor kIconAccent(0x3d, 0x9b, 0xe9);
inline const QColor kIconWarm(0xe8, 0x7b, 0x2c);
inline const QColor kIconGood(0x2e, 0x9e, 0x5b);
inline const QColor kIconBad(0xd9, 0x46, 0x3c);
inline const QColor kIconMuted(0x9a, 0xa6, 0xb5);

// A pen with round ends and joins, as the pictures use for every line.
QPen RoundPen(const QColor& colour, qreal width);

// An icon of a square picture that `draw` paints in a space of `size` by `size` units; it is drawn
// on a transparent pixmap at each size and screen scale it is shown at, faded for the disabled
// state. The pictures are drawn here so the program ships no artwork of anyone else's.
QIcon DrawnIcon(int size, const std::function<void(QPainter&)>& draw);

// The help picture: a white "?" on an accent disc filling `disc`.
void DrawHelpBadge(QPainter& painter, const QRectF& disc);
