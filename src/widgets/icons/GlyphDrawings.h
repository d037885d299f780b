#pragma once

#include "widgets/icons/Glyph.h"

class QPainter;

// The drawings of each set of glyphs, in the set's own drawing space. A glyph of another set
// draws nothing.
void DrawPanelGlyph(QPainter& painter, Glyph glyph);    // 48 by 48
void DrawPlayerGlyph(QPainter& painter, Glyph glyph);   // 48 by 48
void DrawToolbarGlyph(QPainter& painter, Glyph glyph);  // 64 by 64
void DrawSplitterGlyph(QPainter& painter, Glyph glyph); // 24 by 24
