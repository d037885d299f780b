#include "widgets/FolderTree.h"

#include "widgets/RowRoom.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>

namespace {

// Sorts folders by name without case, with the folder on the way to the home folder first.
class HomeFirstOrder : public QSortFilterProxyModel
{
public:
    HomeFirstOrder(QFileSystemModel* source, QObject* parent)
        : QSortFilterProxyModel(parent), source_(source),
          home_(QDir::cleanPath(QDir::homePath()) + QLatin1Char('/'))
    {
        setSourceModel(source);
        setDynamicSortFilter(true);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const bool leftOnWay = OnWayHome(source_->filePath(left));
        const bool rightOnWay = OnWayHome(source_->filePath(right));
        if (leftOnWay != rightOnWay) return leftOnWay;
        return QString::compare(source_->fileName(left), source_->fileName(right),
                                Qt::CaseInsensitive) < 0;
    }

private:
    bool OnWayHome(const QString& path) const
    {
        const QString folder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
        return home_.startsWith(folder);
    }

    QFileSystemModel* source_;
    QString home_;
};

} // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent)
{
    model_ = new QFileSystemModel(this);
    model_->setOption(QFileSystemModel::DontWatchForChanges);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QStringLiteral("/"));
    proxy_ = new HomeFirstOrder(model_, this);
    setModel(proxy_);
    proxy_->sort(0);
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    GiveRowsRoom(this);
    setAnimated(false);
    setIndentation(14);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (scrollTarget_.isEmpty() || QDir::cleanPath(path) != scrollTarget_) return;
        scrollTarget_.clear();
        const QModelIndexList selected = selectionModel()->selectedIndexes();
        if (!selected.isEmpty()) scrollTo(selected.first(), QAbstractItemView::PositionAtCenter);
    });
    SelectFolder(QDir::homePath());
}

void FolderTree::SetFollowChanges(bool follow)
{
    model_->setOption(QFileSystemModel::DontWatchForChanges, !follow);
}

QString FolderTree::SelectedFolder() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return {};
    return model_->filePath(proxy_->mapToSource(selected.first()));
}

bool FolderTree::SelectFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (clean.isEmpty() || !QFileInfo(clean).isDir()) return false;
    const QModelIndex index = proxy_->mapFromSource(model_->index(clean));
    if (!index.isValid()) return false;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        expand(up);
    // Through the selection model, so the guard (a view-level rule for the user) is not asked.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
    // The model fills folders in the background; scroll again once the folder's parent is in.
    scrollTarget_ = QDir::cleanPath(QFileInfo(clean).absolutePath());
    return true;
}

QItemSelectionModel::SelectionFlags FolderTree::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const
{
    if (guard_ && !guard_() && event) {
        const QModelIndexList selected = selectionModel()->selectedIndexes();
        if (selected.isEmpty() || selected.first().siblingAtColumn(0) != index.siblingAtColumn(0)) {
            const QEvent::Type type = event->type();
            if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)
                emit const_cast<FolderTree*>(this)->ChangeRefused();
            return QItemSelectionModel::NoUpdate;
        }
    }
    return QTreeView::selectionCommand(index, event);
}
