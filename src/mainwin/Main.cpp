#include "mainwin/Main.h"

#include "app/WindowSet.h"
#include "burner/Burner.h"
#include "convert/Converter.h"
#include "dialogs/Confirm.h"
#include "joiner/Joiner.h"
#include "mainwin/TitleBar.h"
#include "mainwin/ToolbarIcons.h"
#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"
#include "ripper/Ripper.h"
#include "settings/Options.h"
#include "settings/PublishedSettings.h"
#include "splitter/Splitter.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct ToolbarEntry
{
    const char* objectName;
    const char* text;
    const char* hint;
    ToolbarGlyph glyph;
    void (TfrmMain::*action)();
};

// Left to right as they stand on the toolbar.
const ToolbarEntry kToolbar[] = {
    {"btnBurner", "CD Burner", "", ToolbarGlyph::Burner, &TfrmMain::btnBurnerClick},
    {"btnConverter", "Converter", "Edit selected audio file", ToolbarGlyph::Converter,
     &TfrmMain::btnConverterClick},
    {"btnSplitter", "Splitter", "Split selected audio file", ToolbarGlyph::Splitter,
     &TfrmMain::btnSplitterClick},
    {"btnJoiner", "Joiner", "Merge selected audio files", ToolbarGlyph::Joiner,
     &TfrmMain::btnJoinerClick},
    {"btnRipper", "CD Ripper", "", ToolbarGlyph::Ripper, &TfrmMain::btnRipperClick},
    {"btnOptions", "Options", "Options", ToolbarGlyph::Options, &TfrmMain::btnOptionsClick},
    {"btnHelp", "Help", "Help", ToolbarGlyph::Help, &TfrmMain::btnHelpClick},
    {"btnPlayerClose", "Exit", "", ToolbarGlyph::Close, &TfrmMain::btnPlayerCloseClick},
};

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Vireo Audio Converter 3.1"));
    resize(kClientWidth, kClientHeight);
    setMinimumSize(200, 50);
    setMaximumSize(1024, 738);

    // Until the options window loads the stored folders, every output goes to the program folder.
    const QString programFolder = platform::DefaultsFolder();
    PublishedSettings& published = Published();
    published.ConvertOutputPath = programFolder;
    published.SplitOutputPath = programFolder;
    published.RipOutputPath = programFolder;
    published.JoinOutputPath = programFolder;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    titleBar_ = new TitleBar(QStringLiteral("Vireo Audio Converter"), this);
    connect(titleBar_, &TitleBar::CloseRequested, this, &QWidget::close);
    layout->addWidget(titleBar_);
    layout->addWidget(CreateToolbar());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("plClient"));
    layout->addWidget(client, 1);

    auto* grip = new QSizeGrip(this);
    layout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);

    setStyleSheet(QStringLiteral(
        "TfrmMain { background: #eef2f7; }"
        "QWidget#plToolbar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #fdfdfe, stop:1 #dfe6ef); border-bottom: 1px solid #b8c4d3; }"
        "QWidget#plToolbar QToolButton { border: 1px solid transparent; border-radius: 4px;"
        " padding: 3px; color: #24364f; }"
        "QWidget#plToolbar QToolButton:hover { background: #d4e3f5; border-color: #9fbbe0; }"
        "QWidget#plToolbar QToolButton:pressed { background: #bcd3ef; }"));
}

QWidget* TfrmMain::CreateToolbar()
{
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plToolbar"));
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    for (const ToolbarEntry& entry : kToolbar) {
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        button->setText(QString::fromLatin1(entry.text));
        button->setToolTip(QString::fromLatin1(entry.hint));
        button->setIcon(ToolbarIcon(entry.glyph));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumWidth(72);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, entry.action);
        if (entry.glyph == ToolbarGlyph::Close) row->addStretch();
        row->addWidget(button);
    }
    return toolbar;
}

QString TfrmMain::SelectedFilePath() const
{
    return {};
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TfrmMain::btnBurnerClick()
{
    Windows().Burner->exec();
}

void TfrmMain::btnConverterClick()
{
    Windows().Converter->SetBrowserFolder(currentFolder_);
    Windows().Converter->exec();
}

void TfrmMain::btnSplitterClick()
{
    const QString path = SelectedFilePath();
    if (path.isEmpty()) {
        ShowMessage(QStringLiteral("Please select an audio file"));
        return;
    }
    Windows().Splitter->SetFileName(path);
    Windows().Splitter->exec();
}

void TfrmMain::btnJoinerClick()
{
    Windows().Joiner->SetBrowserFolder(currentFolder_);
    Windows().Joiner->exec();
}

void TfrmMain::btnRipperClick()
{
    Windows().Ripper->exec();
}

void TfrmMain::btnOptionsClick()
{
    Windows().Options->exec();
}

void TfrmMain::btnHelpClick()
{
    platform::ShellOpen(platform::ProgramFolder() + QStringLiteral("ZULHelp.chm"));
}

void TfrmMain::btnPlayerCloseClick()
{
    close();
}

bool TfrmMain::FormCloseQuery()
{
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}
