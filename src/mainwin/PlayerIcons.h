#pragma once

#include <QIcon>

enum class PlayerGlyph
{
    Play,
    Stop,
    Pause,
    Mail,
    Speaker,
    SpeakerMuted,
    EqualizerOn,
    EqualizerOff,
    DropDown
};

// Pictures of the player's buttons, drawn here like the toolbar's.
QIcon PlayerIcon(PlayerGlyph glyph);
