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
