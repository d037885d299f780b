#include "dialogs/Confirm.h"
#include "platform/IniFile.h"
#include "ripper/CustomName.h"
#include "settings/SettingsStore.h"
#include "shell/WindowSet.h"
#include "support/WindowSession.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class CustomNameQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        session_ = std::make_unique<testsupport::WindowSession>(TfrmConfirm::kNo);
        QVERIFY(session_->StartUp());
        custom_ = session_->Windows().CustomFileName;
    }

    void cleanup() { session_.reset(); }

    void controlsAndTheChoiceThatEnablesThem()
    {
        QCOMPARE(custom_->objectName(), QString("frmCustomFileName"));
        QVERIFY(custom_->isModal());
        for (const char* name : {"btnAdd", "btnDelete", "btnClear", "btnOK", "btnCancel"})
            QVERIFY2(Find<QPushButton>(name), name);
        QCOMPARE(Find<QPushButton>("btnOK")->text(), QString("OK"));
        auto* list = Find<QTreeWidget>("lvNameList");
        QCOMPARE(list->headerItem()->text(0), QString("Name String"));
        QCOMPARE(list->headerItem()->text(1), QString("Type"));
        QCOMPARE(Find<QLabel>("lbTitleTail")->text(), QString("+ <Title>"));
        QVERIFY(Find<QLineEdit>("edFileName")->isReadOnly());
        auto* tags = Find<QComboBox>("cboxTrackInformation");
        QVERIFY(tags->isEditable());
        QCOMPARE(tags->currentText(), QString("<Artist>"));
        QCOMPARE(tags->count(), 4);

        struct Case
        {
            const char* choice;
            bool tagsEnabled;
        };
        const Case cases[] = {
            {"rbSeperateChar", false},
            {"rbTrackInformation", true},
            {"rbDirectory", false},
        };
        QVERIFY(Find<QRadioButton>("rbTrackInformation")->isChecked());
        QCOMPARE(Find<QRadioButton>("rbSeperateChar")->text(), QString("Seperate Char:"));
        for (const Case& c : cases) {
            Find<QRadioButton>(c.choice)->click();
            QCOMPARE(tags->isEnabled(), c.tagsEnabled);
            QCOMPARE(Find<QLineEdit>("edSeperateChar")->isEnabled(), !c.tagsEnabled);
        }
    }

    void addDeleteAndClearFollowTheAddingRules()
    {
        custom_->show();
        AddDirectory(); // not as the first cell
        QCOMPARE(Rows().size(), 0);
        AddTag("<Artist>");
        AddSeparator(" - ");
        AddTag("<Album>");
        AddDirectory();
        AddDirectory();      // not twice in a row
        AddTag("<artist>");  // a wrong spelling is text
        AddSeparator("   "); // blank
        QCOMPARE(Rows(), QList<QStringList>({{"<Artist>", "Track Information"},
                                             {" - ", "Seperate Char"},
                                             {"<Album>", "Track Information"},
                                             {"\\", "Directory"},
                                             {"<artist>", "Seperate Char"}}));
        QCOMPARE(Find<QLineEdit>("edFileName")->text(), QString("<Artist> - <Album>\\<artist>"));

        auto* list = Find<QTreeWidget>("lvNameList");
        Find<QPushButton>("btnDelete")->click(); // nothing selected
        QCOMPARE(Rows().size(), 5);
        list->setCurrentItem(list->topLevelItem(1));
        Find<QPushButton>("btnDelete")->click();
        QCOMPARE(Find<QLineEdit>("edFileName")->text(), QString("<Artist><Album>\\<artist>"));
        Find<QPushButton>("btnClear")->click();
        QCOMPARE(Rows().size(), 0);
        QCOMPARE(Find<QLineEdit>("edFileName")->text(), QString());
        custom_->reject();
    }

    void separatorFieldDropsForbiddenCharacters()
    {
        custom_->show();
        Find<QRadioButton>("rbSeperateChar")->click();
        auto* field = Find<QLineEdit>("edSeperateChar");
        field->setFocus();
        QTest::keyClicks(field, "a:b|c");
        QCOMPARE(field->text(), QString("abc"));
        custom_->reject();
    }

    void okStoresTheSectionAndPutsThePatternInForce()
    {
        session_->Store().Values().JoinPreName = "Kept";
        QVERIFY(session_->Store().Save());
        custom_->show();
        AddTag("<Number>");
        AddSeparator(". ");
        Find<QPushButton>("btnOK")->click();
        QVERIFY(!custom_->isVisible());
        QVERIFY(session_->Answers().Messages.isEmpty());
        QCOMPARE(session_->Windows().CustomPattern().Cells(), QStringList({"<Number>", ". "}));
        QCOMPARE(session_->Windows().CustomPattern().DisplayText(), QString("<Number>. <Title>"));

        platform::IniFile ini(session_->Store().FilePath());
        QVERIFY(ini.Load());
        QCOMPARE(ini.ReadInteger("CustomFilename", "ItemNumber", -1), 2);
        QCOMPARE(ini.ReadString("CustomFilename", "Item0", ""), QString("<Number>"));
        // Quoted, so that the file keeps the blank.
        QCOMPARE(ini.ReadString("CustomFilename", "Item1", ""), QString("\". \""));
        QCOMPARE(ini.ReadString("OutputPath", "JoinPreName", ""), QString("Kept"));

        // The next start-up loads what was stored.
        StartWith(session_->Folder(), {});
        QCOMPARE(session_->Windows().CustomPattern().Cells(), QStringList({"<Number>", ". "}));
        QCOMPARE(Rows().size(), 2);
    }

    void leavingWithoutOkPutsTheRowsBack_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("cancel") << false;
        QTest::newRow("title bar") << true;
    }

    void leavingWithoutOkPutsTheRowsBack()
    {
        QFETCH(bool, titleBar);
        custom_->show();
        AddTag("<Album>");
        Find<QPushButton>("btnOK")->click();
        const QByteArray stored = FileBytes(session_->Store().FilePath());

        custom_->show();
        AddSeparator("_");
        AddTag("<Title>");
        QCOMPARE(Rows().size(), 3);
        if (titleBar)
            custom_->close();
        else
            Find<QPushButton>("btnCancel")->click();
        QVERIFY(!custom_->isVisible());
        custom_->show();
        QCOMPARE(Rows(), QList<QStringList>({{"<Album>", "Track Information"}}));
        QCOMPARE(Find<QLineEdit>("edFileName")->text(), QString("<Album>"));
        QCOMPARE(session_->Windows().CustomPattern().Cells(), QStringList({"<Album>"}));
        QCOMPARE(FileBytes(session_->Store().FilePath()), stored);
        custom_->reject();
    }

    void loadingAppliesTheAddingRules()
    {
        StartWith(session_->Folder(), "[CustomFilename]\nItemNumber=4\nItem0=\\\nItem1=<Artist>\n"
                                      "Item2=  \nItem3=<Title>\nItem4=beyond the count\n");
        QCOMPARE(session_->Windows().CustomPattern().Cells(), QStringList({"<Artist>", "<Title>"}));
        QCOMPARE(session_->Windows().CustomPattern().DisplayText(),
                 QString("<Artist><Title><Title>"));
        QCOMPARE(Find<QLineEdit>("edFileName")->text(), QString("<Artist><Title>"));
    }

    void okThatCannotWriteTellsTheUserAndStaysOpen()
    {
        const QString missing = session_->Folder() + "missing";
        StartWith(missing, {});
        custom_->show();
        AddTag("<Artist>");
        Find<QPushButton>("btnOK")->click();
        QCOMPARE(session_->Answers().Messages,
                 QStringList({"Unable to write to " + missing + "/ZULCfg.ini"}));
        QVERIFY(custom_->isVisible());
        QVERIFY(session_->Windows().CustomPattern().Cells().isEmpty());
        custom_->reject();
        QVERIFY(Rows().isEmpty());
    }

private:
    // A store in `folder` whose file holds `content` (when given), and the windows on it.
    void StartWith(const QString& folder, const QByteArray& content)
    {
        session_->Quit();
        if (!content.isEmpty()) {
            QFile file(folder + "/ZULCfg.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        session_->Start(folder);
        custom_ = session_->Windows().CustomFileName;
    }

    void AddTag(const QString& text)
    {
        Find<QRadioButton>("rbTrackInformation")->click();
        Find<QComboBox>("cboxTrackInformation")->setCurrentText(text);
        Find<QPushButton>("btnAdd")->click();
    }
    void AddSeparator(const QString& text)
    {
        Find<QRadioButton>("rbSeperateChar")->click();
        Find<QLineEdit>("edSeperateChar")->setText(text);
        Find<QPushButton>("btnAdd")->click();
    }
    void AddDirectory()
    {
        Find<QRadioButton>("rbDirectory")->click();
        Find<QPushButton>("btnAdd")->click();
    }

    QList<QStringList> Rows() const
    {
        QList<QStringList> rows;
        auto* list = Find<QTreeWidget>("lvNameList");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << QStringList{list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1)};
        return rows;
    }

    template <typename Control> Control* Find(const char* name) const
    {
        return custom_->findChild<Control*>(QLatin1String(name));
    }

    std::unique_ptr<testsupport::WindowSession> session_;
    TfrmCustomFileName* custom_ = nullptr;
};

QTEST_MAIN(CustomNameQTest)
#include "CustomNameQTest.moc"
