#pragma once

#include <QWidget>

class QToolButton;
class TitleBar;

// The main window: a borderless window with its own title bar and the toolbar that opens the tool
// windows. The folder browser, play list and player live in its client area.
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 717;
    static constexpr int kClientHeight = 550;

    explicit TfrmMain(QWidget* parent = nullptr);

    // The folder the play list shows, with a trailing '/'; empty before the first listing.
    const QString& CurrentFolder() const { return currentFolder_; }
    // Full path of the first selected play-list row, or empty when no row is selected.
    QString SelectedFilePath() const;

    void btnBurnerClick();
    void btnConverterClick();
    void btnSplitterClick();
    void btnJoinerClick();
    void btnRipperClick();
    void btnOptionsClick();
    void btnHelpClick();
    void btnPlayerCloseClick();

signals:
    // The window has closed for good: the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* CreateToolbar();
    // Whether the window may close now.
    bool FormCloseQuery();

    TitleBar* titleBar_;
    QString currentFolder_;
    bool shownOnce_ = false;
};
