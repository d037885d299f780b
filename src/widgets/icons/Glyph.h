#pragma once

#include <QIcon>

// Every button picture of the program, by name. The sets differ in their drawing space and line
// weight: the list panel and tool windows, the player, the main toolbar and the splitter's small
// transport and point buttons.
enum class Glyph
{
    // List panel and tool windows
    AddFile,
    AddFiles,
    RemoveFile,
    RemoveFiles,
    MoveFirst,
    MoveUp,
    MoveDown,
    MoveLast,
    Play,
    Stop,
    Folder,
    Options,
    Help,
    Home,
    Close,
    Start,
    Cancel,
    DropDown,
    Eject,
    CloseTray,
    // Player
    PlayerPlay,
    PlayerStop,
    PlayerPause,
    Mail,
    Speaker,
    SpeakerMuted,
    EqualizerOn,
    EqualizerOff,
    PlayerDropDown,
    // Main toolbar
    Burner,
    Converter,
    Splitter,
    Joiner,
    Ripper,
    ToolbarOptions,
    ToolbarHelp,
    ToolbarClose,
    // Splitter
    SplitterPlay,
    SplitterStop,
    SplitterPause,
    PlayForward,
    PlayBackward,
    AddPoint,
    RemovePoint,
    RemovePoints,
    Goto,
    StepBack,
    StepForward,
    Preview,
    PreviewStop,
    Split,
    SplitterCancel,
    SplitterFolder,
    SplitterOptions,
    SplitterHelp,

    Count // not a glyph: the number of them
};

// The picture of `glyph`, drawn sharp at whatever size and screen scale it is shown.
QIcon GlyphIcon(Glyph glyph);
