#include "widgets/WindowHabits.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace habits {

namespace {

const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kFolder = QStringLiteral("Folder");

struct Entry
{
    QPointer<QWidget> window;
    Restore restore;
    Record record;
};

// Saves the file when its window is hidden (a modal tool window after its run, the main window
// at close).
class HideWatcher : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct Store
{
    std::unique_ptr<platform::IniFile> file; // set while open
    std::vector<Entry> entries;
    HideWatcher watcher;

    void RecordAll()
    {
        for (const Entry& entry : entries)
            if (entry.window) entry.record(*file);
    }
    void Save()
    {
        if (!file) return;
        RecordAll();
        QDir().mkpath(QFileInfo(file->Path()).absolutePath());
        file->Save();
    }
};

Store& TheStore()
{
    static Store store;
    return store;
}

bool HideWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        TheStore().Save();
    return false;
}

} // namespace

QString DefaultStateFile()
{
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (stateHome.isEmpty() || QDir::isRelativePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QStringLiteral("/VireoAudioConverter/state.ini");
}

void Open(const QString& path)
{
    Store& store = TheStore();
    store.file = std::make_unique<platform::IniFile>(path);
    store.file->Load();
    for (const Entry& entry : store.entries)
        if (entry.window) entry.restore(*store.file);
}

void Close()
{
    Store& store = TheStore();
    store.Save();
    store.file.reset();
}

bool IsOpen()
{
    return TheStore().file != nullptr;
}

void Remember(QWidget* window, Restore restore, Record record)
{
    Store& store = TheStore();
    std::erase_if(store.entries, [](const Entry& entry) { return !entry.window; });
    store.entries.push_back({window, std::move(restore), std::move(record)});
    window->installEventFilter(&store.watcher);
    if (store.file) store.entries.back().restore(*store.file);
}

void RememberWindow(QWidget* window, const QString& section, std::function<QString()> folder,
                    std::function<void(const QString&)> setFolder)
{
    const bool withFolder = folder && setFolder;
    Remember(
        window,
        [window, section, withFolder, setFolder](const platform::IniFile& ini) {
            const int width = ini.ReadInteger(section, kWidth, 0);
            const int height = ini.ReadInteger(section, kHeight, 0);
            if (width > 0 && height > 0) window->resize(width, height);
            const QString stored = ini.ReadString(section, kFolder, QString());
            if (withFolder && !stored.isEmpty() && QFileInfo(stored).isDir()) setFolder(stored);
        },
        [window, section, withFolder, folder](platform::IniFile& ini) {
            ini.WriteInteger(section, kWidth, window->width());
            ini.WriteInteger(section, kHeight, window->height());
            if (!withFolder) return;
            const QString current = folder();
            if (!current.isEmpty()) ini.WriteString(section, kFolder, current);
        });
}

} // namespace habits
