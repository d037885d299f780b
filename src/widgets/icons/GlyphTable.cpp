#include "widgets/icons/Glyph.h"

#include "widgets/icons/DrawnIcon.h"
#include "widgets/icons/GlyphDrawings.h"

#include <QPainter>
#include <algorithm>
#include <iterator>

namespace {

struct GlyphDrawing
{
    Glyph Name;
    int Space; // the drawing's square space; the icon engine scales it to the size shown
    void (*Draw)(QPainter&, Glyph);
};

constexpr int kPanel = 48;
constexpr int kPlayer = 48;
constexpr int kToolbar = 64;
constexpr int kSplitter = 24;

constexpr GlyphDrawing kGlyphs[] = {
    {Glyph::AddFile, kPanel, DrawPanelGlyph},
    {Glyph::AddFiles, kPanel, DrawPanelGlyph},
    {Glyph::RemoveFile, kPanel, DrawPanelGlyph},
    {Glyph::RemoveFiles, kPanel, DrawPanelGlyph},
    {Glyph::MoveFirst, kPanel, DrawPanelGlyph},
    {Glyph::MoveUp, kPanel, DrawPanelGlyph},
    {Glyph::MoveDown, kPanel, DrawPanelGlyph},
    {Glyph::MoveLast, kPanel, DrawPanelGlyph},
    {Glyph::Play, kPanel, DrawPanelGlyph},
    {Glyph::Stop, kPanel, DrawPanelGlyph},
    {Glyph::Folder, kPanel, DrawPanelGlyph},
    {Glyph::Options, kPanel, DrawPanelGlyph},
    {Glyph::Help, kPanel, DrawPanelGlyph},
    {Glyph::Home, kPanel, DrawPanelGlyph},
    {Glyph::Close, kPanel, DrawPanelGlyph},
    {Glyph::Start, kPanel, DrawPanelGlyph},
    {Glyph::Cancel, kPanel, DrawPanelGlyph},
    {Glyph::DropDown, kPanel, DrawPanelGlyph},
    {Glyph::Eject, kPanel, DrawPanelGlyph},
    {Glyph::CloseTray, kPanel, DrawPanelGlyph},
    {Glyph::PlayerPlay, kPlayer, DrawPlayerGlyph},
    {Glyph::PlayerStop, kPlayer, DrawPlayerGlyph},
    {Glyph::PlayerPause, kPlayer, DrawPlayerGlyph},
    {Glyph::Mail, kPlayer, DrawPlayerGlyph},
    {Glyph::Speaker, kPlayer, DrawPlayerGlyph},
    {Glyph::SpeakerMuted, kPlayer, DrawPlayerGlyph},
    {Glyph::EqualizerOn, kPlayer, DrawPlayerGlyph},
    {Glyph::EqualizerOff, kPlayer, DrawPlayerGlyph},
    {Glyph::PlayerDropDown, kPlayer, DrawPlayerGlyph},
    {Glyph::Burner, kToolbar, DrawToolbarGlyph},
    {Glyph::Converter, kToolbar, DrawToolbarGlyph},
    {Glyph::Splitter, kToolbar, DrawToolbarGlyph},
    {Glyph::Joiner, kToolbar, DrawToolbarGlyph},
    {Glyph::Ripper, kToolbar, DrawToolbarGlyph},
    {Glyph::ToolbarOptions, kToolbar, DrawToolbarGlyph},
    {Glyph::ToolbarHelp, kToolbar, DrawToolbarGlyph},
    {Glyph::ToolbarClose, kToolbar, DrawToolbarGlyph},
    {Glyph::SplitterPlay, kSplitter, DrawSplitterGlyph},
    {Glyph::SplitterStop, kSplitter, DrawSplitterGlyph},
    {Glyph::SplitterPause, kSplitter, DrawSplitterGlyph},
    {Glyph::PlayForward, kSplitter, DrawSplitterGlyph},
    {Glyph::PlayBackward, kSplitter, DrawSplitterGlyph},
    {Glyph::AddPoint, kSplitter, DrawSplitterGlyph},
    {Glyph::RemovePoint, kSplitter, DrawSplitterGlyph},
    {Glyph::RemovePoints, kSplitter, DrawSplitterGlyph},
    {Glyph::Goto, kSplitter, DrawSplitterGlyph},
    {Glyph::StepBack, kSplitter, DrawSplitterGlyph},
    {Glyph::StepForward, kSplitter, DrawSplitterGlyph},
    {Glyph::Preview, kSplitter, DrawSplitterGlyph},
    {Glyph::PreviewStop, kSplitter, DrawSplitterGlyph},
    {Glyph::Split, kSplitter, DrawSplitterGlyph},
    {Glyph::SplitterCancel, kSplitter, DrawSplitterGlyph},
    {Glyph::SplitterFolder, kSplitter, DrawSplitterGlyph},
    {Glyph::SplitterOptions, kSplitter, DrawSplitterGlyph},
    {Glyph::SplitterHelp, kSplitter, DrawSplitterGlyph},
};

static_assert(std::size(kGlyphs) == size_t(Glyph::Count), "every glyph has one drawing");

constexpr bool InNameOrder()
{
    for (size_t i = 0; i < std::size(kGlyphs); ++i)
        if (kGlyphs[i].Name != Glyph(i)) return false;
    return true;
}
static_assert(InNameOrder(), "the table lists the glyphs in the order of their names");

} // namespace

QIcon GlyphIcon(Glyph glyph)
{
    if (size_t(glyph) >= std::size(kGlyphs)) return QIcon();
    const GlyphDrawing& drawing = kGlyphs[size_t(glyph)];
    return DrawnIcon(drawing.Space,
                     [draw = drawing.Draw, glyph](QPainter& painter) { draw(painter, glyph); });
}
