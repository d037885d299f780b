#include "dialogs/ConfirmLayout.h"

#include <algorithm>

ConfirmLayout ComputeConfirmLayout(int labelWidth, int labelHeight, bool messageMode,
                                   int screenWidth, bool openFolder)
{
    ConfirmLayout layout;
    layout.WindowHeight = labelHeight + 121;
    layout.ButtonTop = layout.WindowHeight - 46;
    if (messageMode && !openFolder) {
        layout.Title = QStringLiteral("Message");
        layout.WindowWidth = std::max(labelWidth + 30, kConfirmMinimumWidth);
        layout.LabelLeft = (layout.WindowWidth - labelWidth) / 2 - 2;
        layout.SecondLeft = (layout.WindowWidth - kConfirmButtonWidth) / 2;
        layout.FirstVisible = false;
        layout.SecondCaption = QStringLiteral("&Ok");
    } else {
        layout.Title = messageMode ? QStringLiteral("Message") : QStringLiteral("Confirm");
        layout.WindowWidth = std::max(labelWidth + 40, kConfirmMinimumWidth);
        layout.LabelLeft = (layout.WindowWidth - labelWidth) / 2;
        layout.FirstLeft = (layout.WindowWidth - 2 * kConfirmButtonWidth - 10) / 2;
        layout.SecondLeft = layout.FirstLeft + kConfirmButtonWidth + 10;
        layout.FirstVisible = true;
        layout.FirstCaption = messageMode ? QStringLiteral("Open &folder") : QStringLiteral("&Yes");
        layout.SecondCaption = messageMode ? QStringLiteral("&Ok") : QStringLiteral("&No");
    }
    layout.WindowLeft = (screenWidth - layout.WindowWidth) / 2;
    return layout;
}
