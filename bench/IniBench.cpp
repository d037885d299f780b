// ini-bench: the INI layer on large documents, one operation per run so that the script can
// time each against the field's tool.
//   ini-bench make-list FILE N        writes a burn list of N items
//   ini-bench make-settings FILE MB   writes a settings file of about MB megabytes
//   ini-bench load-list FILE          loads a burn list as the burner does, prints the item count
//   ini-bench edit FILE               loads a settings file, rewrites every 100th key, saves it
#include "jobs/BurnProjectFile.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

int MakeList(const QString& path, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QStringLiteral("/music/album %1/track %2.mp3").arg(i / 20).arg(i);
    QFile::remove(path);
    return SaveBurnProject(path, 1, items) ? 0 : 1;
}

int MakeSettings(const QString& path, int megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    const qint64 wanted = qint64(megabytes) << 20;
    for (int section = 0; file.size() < wanted; ++section) {
        QByteArray block = "[Section" + QByteArray::number(section) + "]\n";
        for (int key = 0; key < 500; ++key)
            block += "Key" + QByteArray::number(key) + "=value of key " +
                     QByteArray::number(key) + " in section " + QByteArray::number(section) + "\n";
        file.write(block);
    }
    return 0;
}

int Edit(const QString& path)
{
    platform::IniFile ini(path, platform::kSettingsDocument, platform::Links::Follow);
    if (!ini.Load()) return 1;
    int written = 0;
    for (const QString& section : ini.Sections()) {
        const QStringList keys = ini.Keys(section);
        for (int k = 0; k < keys.size(); k += 100, ++written)
            ini.WriteString(section, keys[k], ini.ReadString(section, keys[k], {}) + "!");
        ini.WriteString(section, QStringLiteral("Added"), QStringLiteral("1"));
    }
    std::printf("%d\n", written);
    return ini.Save() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    if (command == "make-list" && args.size() == 4) return MakeList(args[2], args[3].toInt());
    if (command == "make-settings" && args.size() == 4)
        return MakeSettings(args[2], args[3].toInt());
    if (command == "load-list" && args.size() == 3) {
        const BurnProjectFile project = LoadBurnProject(args[2]);
        std::printf("%lld\n", static_cast<long long>(project.Items.size()));
        return project.Error.isEmpty() ? 0 : 1;
    }
    if (command == "edit" && args.size() == 3) return Edit(args[2]);
    std::fprintf(stderr, "usage: ini-bench make-list|make-settings|load-list|edit ...\n");
    return 2;
}
