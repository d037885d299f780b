#include "widgets/RunButtons.h"

#include "widgets/PanelIcons.h"

#include <QPushButton>

std::pair<QPushButton*, QPushButton*> MakeRunButtons(QWidget* parent, ButtonText start,
                                                     ButtonText cancel)
{
    auto* startButton =
        new QPushButton(PanelIcon(PanelGlyph::Start), QStringLiteral("Start"), parent);
    auto* cancelButton =
        new QPushButton(PanelIcon(PanelGlyph::Cancel), QStringLiteral("Cancel"), parent);
    for (auto [button, text] : {std::pair{startButton, start}, std::pair{cancelButton, cancel}}) {
        button->setObjectName(QString::fromLatin1(text.name));
        button->setToolTip(QString::fromLatin1(text.hint));
        button->setIconSize(QSize(18, 18));
        button->setMinimumSize(100, 32);
        button->setAutoDefault(false);
    }
    cancelButton->hide();
    return {startButton, cancelButton};
}
