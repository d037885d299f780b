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
    void creationLoadsOrCreatesTheSettingsAndPublishes()
    {
        QTemporaryDir settings, program;
        QStringList messages;
        TfrmOptions::SetMessageHook([&](const QString& text) { messages << text; });
        const QString file = settings.path() + "/ZULCfg.ini";
        {
            Published().WmaFormat = 0;
            TfrmOptions options(settings.path(), program.path());
            QCOMPARE(options.objectName(), QString("frmOptions"));
            QCOMPARE(options.windowTitle(), QString("Options"));
            QVERIFY(options.isModal());
            QVERIFY(QFile::exists(file));
            QCOMPARE(options.Store().FilePath(), file);
            QCOMPARE(Published().WmaFormat, 15);
            QCOMPARE(Published().JoinOutputPath, program.path() + '/');

            options.Store().Values().WmaFormat = 2;
            QVERIFY(options.SaveAtExit());
        }
        {
            TfrmOptions options(settings.path(), program.path());
            QCOMPARE(options.Store().Values().WmaFormat, 2);
            QCOMPARE(Published().WmaFormat, 3);
        }
        TfrmOptions::SetMessageHook({});
        QVERIFY(messages.isEmpty());
    }

    void firstSaveThatFailsShowsWhereItCouldNotWrite()
    {
        QTemporaryDir program;
        const QString missing = program.path() + "/missing";
        QStringList messages;
        TfrmOptions::SetMessageHook([&](const QString& text) { messages << text; });
        TfrmOptions options(missing, program.path());
        QCOMPARE(messages, QStringList({"Unable to write to " + missing + "/ZULCfg.ini"}));
        QVERIFY(!options.SaveAtExit());
        QCOMPARE(messages.size(), 2);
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
