#include "widgets/FileDrops.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

class DropFilter : public QObject
{
public:
    DropFilter(QWidget* target, std::function<void(const QStringList&)> take,
               std::function<bool()> enabled)
        : QObject(target), take_(std::move(take)), enabled_(std::move(enabled))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (Welcome(drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!Welcome(drop->mimeData())) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            take_(DroppedPaths(drop->mimeData()));
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool Welcome(const QMimeData* data) const
    {
        return (!enabled_ || enabled_()) && !DroppedPaths(data).isEmpty();
    }

    std::function<void(const QStringList&)> take_;
    std::function<bool()> enabled_;
};

} // namespace

QStringList DroppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << QFileInfo(url.toLocalFile()).absoluteFilePath();
    return paths;
}

QStringList ExpandFolders(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            files << path;
            continue;
        }
        const QDir folder(path);
        const QFileInfoList entries = folder.entryInfoList(
            QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries)
            files << entry.absoluteFilePath();
    }
    return files;
}

void AcceptFileDrops(QWidget* target, std::function<void(const QStringList&)> take,
                     std::function<bool()> enabled)
{
    target->setAcceptDrops(true);
    target->installEventFilter(new DropFilter(target, std::move(take), std::move(enabled)));
}
