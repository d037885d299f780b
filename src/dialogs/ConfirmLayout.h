#pragma once

#include <QString>

// Where the confirmation dialog puts its parts for a text of the given size.
struct ConfirmLayout
{
    QString Title;
    QString FirstCaption;
    QString SecondCaption;
    bool FirstVisible = false;
    int WindowLeft = 0;
    int WindowWidth = 0;
    int WindowHeight = 0;
    int LabelLeft = 0;
    int FirstLeft = 0;
    int SecondLeft = 0;
    int ButtonTop = 0;
};

constexpr int kConfirmButtonWidth = 80;
constexpr int kConfirmButtonHeight = 27;
constexpr int kConfirmMinimumWidth = 220;
// The dialog is placed centred at this design size before it is resized to the text.
constexpr int kConfirmDesignWidth = 307;
constexpr int kConfirmDesignHeight = 128;

// The widest a message may stand on a screen that wide before it wraps: room for the dialog's
// margins and frame.
constexpr int ConfirmLabelLimit(int screenWidth)
{
    return screenWidth * 9 / 10 - 60;
}

// `openFolder`: a message with an "Open folder" button beside its "Ok".
ConfirmLayout ComputeConfirmLayout(int labelWidth, int labelHeight, bool messageMode,
                                   int screenWidth, bool openFolder = false);
