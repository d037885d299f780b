#pragma once

#include <QIcon>

enum class PanelGlyph
{
    Add,
    AddAll,
    Remove,
    RemoveAll,
    First,
    Up,
    Down,
    Last,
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
    CloseTray
};

// Icons of the list panel and the tool windows around it, drawn here in the toolbar's colours.
QIcon PanelIcon(PanelGlyph glyph);
