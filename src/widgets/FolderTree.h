#pragma once

#include <QTreeView>
#include <functional>

class QFileSystemModel;
class QSortFilterProxyModel;

// The folder browser of the main window and of the source panel: folders only, the way to the
// user's home first at every level. It follows later changes of the file system only when asked
// to. A guard can refuse a change of the selected folder asked for by the user; the view then
// keeps its folder and says so.
class FolderTree : public QTreeView
{
    Q_OBJECT
public:
    explicit FolderTree(QWidget* parent = nullptr);

    // The selected folder without a trailing separator; empty when none is selected.
    QString SelectedFolder() const;
    // Expands the way to the folder and selects it, regardless of the guard. False when the
    // folder does not exist.
    bool SelectFolder(const QString& folder);

    // Whether folders made or removed after they were read show up (off at first).
    void SetFollowChanges(bool follow);

    // Returns whether the user may pick another folder now.
    void SetChangeGuard(std::function<bool()> guard) { guard_ = std::move(guard); }

signals:
    // The user tried to pick another folder while the guard refused it.
    void ChangeRefused();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    QFileSystemModel* model_;
    QSortFilterProxyModel* proxy_;
    std::function<bool()> guard_;
    QString scrollTarget_; // parent of the folder to bring into view once it has loaded
};
