#pragma once

#include "jobs/BurnRules.h"
#include "jobs/FoxBurnerSDK.h"

#include <QString>
#include <QStringList>

// What the burner's four windows share for the life of the program: the engine binding, the
// writers found when the burner window was last shown, the chosen one and the burn type.
// User-interface thread only.
struct BurnerState
{
    TFoxBurnerSDK MFox;
    QStringList BurnDevices;
    int SelectedDevice = 0; // position in BurnDevices
    int BurnType = kBurnAudioCd;
    int DiscCode = 0;
    QString ImageFolder; // the image recorder's folder; empty: the engine's own choice

    // The chosen writer, or the first when the list shrank since the choice; empty (letter 0)
    // when there is none.
    QString SelectedDeviceName() const;
    uint8_t SelectedLetter() const;
};
