#pragma once

#include <QDialog>

class FolderTree;

// The folder picker of the options window: a tree of the folders from the file system's root,
// the way to the user's home first. Its result is the chosen folder with exactly one trailing
// '/', or empty when it was left any way but "Ok".
// Threads: the user-interface thread only.
class TfrmPathSelect : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPathSelect(QWidget* parent = nullptr);

    // Shows the picker modally at startFolder (when it exists) and returns its result.
    QString Choose(const QString& startFolder = {});
    const QString& Result() const { return result_; }
    FolderTree* Tree() const { return tvFolders_; }

    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    FolderTree* tvFolders_;
    QString result_;
};
