#pragma once

#include <QIcon>
#include <functional>

class QPainter;

enum class ToolbarGlyph
{
    Burner,
    Converter,
    Splitter,
    Joiner,
    Ripper,
    Options,
    Help,
    Close
};

// The toolbar's icons, drawn here so the program ships no artwork of anyone else's.
QIcon ToolbarIcon(ToolbarGlyph glyph);

// An icon of a square picture drawn by `draw` on a transparent pixmap of `size` pixels, with a
// faded copy for the disabled state.
QIcon DrawnIcon(int size, const std::function<void(QPainter&)>& draw);
