#include "widgets/ToolWindowControls.h"

#include "widgets/IconButton.h"
#include "widgets/SourcePanel.h"
#include "widgets/WindowHabits.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

std::pair<QPushButton*, QPushButton*> MakeRunButtons(QWidget* parent, ButtonText start,
                                                     ButtonText cancel)
{
    auto* startButton = new QPushButton(GlyphIcon(Glyph::Start), QStringLiteral("Start"), parent);
    auto* cancelButton =
        new QPushButton(GlyphIcon(Glyph::Cancel), QStringLiteral("Cancel"), parent);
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

QToolButton* MakeWindowButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph)
{
    return MakeIconButton(parent, name, hint, GlyphIcon(glyph), QSize(34, 32));
}

void LayOutToolWindow(QDialog* window, QWidget* panel, QHBoxLayout* controlRow)
{
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(panel, 1);
    layout->addLayout(controlRow);
    window->resize(820, 640);
    window->setMinimumSize(700, 520);
}

void RememberPanelWindow(QDialog* window, const QString& section, TSourcePanel* panel)
{
    habits::RememberWindow(
        window, section, [panel] { return panel->CurrentFolder(); },
        [panel](const QString& folder) { panel->SetBrowserFolder(folder); });
}
