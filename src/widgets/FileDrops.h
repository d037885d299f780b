#pragma once

#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

// Drops of files and folders from a file manager, which hand them over as a text/uri-list.

// The local paths of a drop, in the order given; remote addresses and other data are left out.
QStringList DroppedPaths(const QMimeData* data);

// The paths with each folder replaced by the files directly inside it, in name order without case.
QStringList ExpandFolders(const QStringList& paths);

// Makes `target` (a list's viewport for a list) take drops of local files and folders: `take`
// receives the paths of each drop, as long as `enabled` (when given) says a drop is welcome now.
void AcceptFileDrops(QWidget* target, std::function<void(const QStringList&)> take,
                     std::function<bool()> enabled = {});
