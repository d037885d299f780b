#include "platform/IniFile.h"
#include "settings/Options.h"
#include "settings/PathSelect.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class OptionsQTest : public QObject
{
    Q_OBJECT
private slots:
    void windowOnTheStoreSavesItsValuesAtExit()
    {
        QTemporaryDir settings, program;
        QStringList messages;
        TfrmOptions::SetMessageHook([&](const QString& text) { messages << text; });
        {
            SettingsStore store(settings.path(), program.path());
            QVERIFY(store.StartUp());
            TfrmOptions options(store);
            QCOMPARE(options.objectName(), QString("frmOptions"));
            QCOMPARE(options.windowTitle(), QString("Options"));
            QVERIFY(options.isModal());
            QCOMPARE(&options.Store(), &store);
            store.Values().WmaFormat = 2;
            QVERIFY(options.SaveAtExit());
        }
        SettingsStore again(settings.path(), program.path());
        again.Load();
        QCOMPARE(again.Values().WmaFormat, 2);
        TfrmOptions::SetMessageHook({});
        QVERIFY(messages.isEmpty());
    }

    void saveThatFailsShowsWhereItCouldNotWrite()
    {
        QTemporaryDir program;
        const QString missing = program.path() + "/missing";
        QStringList messages;
        TfrmOptions::SetMessageHook([&](const QString& text) { messages << text; });
        SettingsStore store(missing, program.path());
        QVERIFY(!store.StartUp());
        TfrmOptions options(store);
        QVERIFY(!options.SaveAtExit());
        QCOMPARE(messages, QStringList({"Unable to write to " + missing + "/ZULCfg.ini"}));
        TfrmOptions::SetMessageHook({});
    }

    void pathSelectIsAnEmptyDialogShell()
    {
        TfrmPathSelect pathSelect;
        QCOMPARE(pathSelect.objectName(), QString("frmPathSelect"));
        QCOMPARE(pathSelect.windowTitle(), QString("Path Select"));
        QVERIFY(pathSelect.isModal());
    }
};

QTEST_MAIN(OptionsQTest)
#include "OptionsQTest.moc"
