#pragma once

#include "settings/CustomPattern.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

// The custom file name window: the user assembles the custom rip file name pattern from cells
// (track information tags, separator text, folder separators). It loads the pattern from the
// settings file when it is created; "OK" makes the rows the pattern in force and writes them to
// the file, every other way of leaving puts back the rows it was shown with.
// Threads: the user-interface thread only.
class WindowContext;
class TfrmCustomFileName : public QDialog
{
    Q_OBJECT
public:
    // settingsFile holds the section "CustomFilename".
    explicit TfrmCustomFileName(WindowContext& context, QWidget* parent = nullptr);

    // The pattern in force, as the window was last confirmed (or loaded).
    const CustomRipPattern& Pattern() const { return pattern_; }
    // The cells of the rows as they stand.
    const CustomRipPattern& Rows() const { return rows_; }

    void btnAddClick();
    void btnDeleteClick();
    void btnClearClick();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    WindowContext& context_;
    void BuildControls();
    void UpdateChoice();
    void ShowRows();

    QString settingsFile_;
    CustomRipPattern pattern_;
    CustomRipPattern rows_;
    CustomRipPattern shownWith_;
    bool confirmed_ = false;

    QRadioButton* rbTrackInformation_ = nullptr;
    QRadioButton* rbSeperateChar_ = nullptr;
    QRadioButton* rbDirectory_ = nullptr;
    QComboBox* cboxTrackInformation_ = nullptr;
    QLineEdit* edSeperateChar_ = nullptr;
    QTreeWidget* lvNameList_ = nullptr;
    QLineEdit* edFileName_ = nullptr;
};
