#include "support/Junk.h"
#include "support/Timeouts.h"
#include "support/Tone.h"
#include "widgets/FolderTree.h"
#include "widgets/PanelRules.h"
#include "widgets/ReportList.h"
#include "widgets/SourcePanel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

constexpr int kToneRate = 22050;

QStringList Column(QTreeWidget* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

// The full paths of the job rows, which show only their names.
QStringList JobPaths(const TSourcePanel& panel)
{
    QStringList paths;
    for (int row = 0; row < panel.JobCount(); ++row)
        paths << panel.JobCaption(row);
    return paths;
}

QString Label2(const TSourcePanel& panel)
{
    return panel.findChild<QLabel*>(QStringLiteral("Label2"))->text();
}

void Click(const TSourcePanel& panel, const char* button)
{
    QToolButton* found = panel.findChild<QToolButton*>(QString::fromLatin1(button));
    QVERIFY2(found, button);
    found->click();
}

// Lists the panel's tree folder and waits until its rows are all in.
void ListAndWait(TSourcePanel& panel)
{
    QSignalSpy finished(&panel, &TSourcePanel::ListingFinished);
    panel.ListFolder();
    if (panel.Listing()) QVERIFY(finished.wait(testsupport::kListingTimeoutMs));
}

void Select(QTreeWidget* list, const std::vector<int>& rows)
{
    list->clearSelection();
    for (int row : rows)
        list->topLevelItem(row)->setSelected(true);
}

} // namespace

class PanelQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("few")));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("many")));
        for (const char* name : {"b.wav", "a.wav", "c.wav"})
            QVERIFY(testsupport::WriteWavTone(Few(name), kToneRate, 2, kToneRate));
        QVERIFY(testsupport::WriteJunk(Few("notes.txt")));
        // Made before any tree reads the folder: a link the tree's model meets only after its
        // first read of the folder is read again in the background, which moves the choice.
        QVERIFY(QFile::link(Few(""), Linked()));
        for (const QString& name : ManyNames())
            QVERIFY(testsupport::WriteWavTone(dir_.filePath(QStringLiteral("many/") + name),
                                              kToneRate, 2, kToneRate / 20));
    }

    void listsTheAudioFilesOfTheChosenFolder()
    {
        TSourcePanel panel(SourcePanelConfig{});
        panel.SetTreeFolder(Few(""));
        ListAndWait(panel);
        QCOMPARE(panel.CurrentFolder(), Few(""));
        QCOMPARE(Column(panel.FolderList(), 0), QStringList({"a.wav", "b.wav", "c.wav"}));
        QCOMPARE(Column(panel.FolderList(), 1), QStringList({"WAV", "WAV", "WAV"}));
        QCOMPARE(panel.FolderList()->topLevelItem(0)->text(2), QStringLiteral("00 : 00 : 01"));
        QCOMPARE(panel.FolderList()->headerItem()->text(3), QStringLiteral("Size"));
        QCOMPARE(panel.JobList()->objectName(), QStringLiteral("lvConvertList"));
        QCOMPARE(panel.JobList()->columnCount(), 5);

        // The same folder again leaves the list as it is.
        panel.FolderList()->topLevelItem(0)->setText(1, QStringLiteral("mark"));
        ListAndWait(panel);
        QCOMPARE(panel.FolderList()->topLevelItem(0)->text(1), QStringLiteral("mark"));
    }

    void addTakesEachPathOnce()
    {
        TSourcePanel panel(SourcePanelConfig{});
        panel.SetTreeFolder(Few(""));
        ListAndWait(panel);
        Select(panel.FolderList(), {0, 2});
        Click(panel, "btnAdd");
        QCOMPARE(JobPaths(panel), QStringList({Few("a.wav"), Few("c.wav")}));
        // A row shows the file's name first; its folder is in the tool tip.
        QCOMPARE(Column(panel.JobList(), 0), QStringList({"a.wav", "c.wav"}));
        QCOMPARE(panel.JobList()->topLevelItem(1)->toolTip(0), Few("c.wav"));
        QCOMPARE(Column(panel.JobList(), 4), QStringList({" ", " "}));
        Click(panel, "btnAddAll");
        QCOMPARE(JobPaths(panel), QStringList({Few("a.wav"), Few("c.wav"), Few("b.wav")}));
        Click(panel, "btnAddAll");
        QCOMPARE(panel.JobCount(), 3);
        QCOMPARE(Label2(panel), ConverterSummary(3, 3));

        // The same files reached through another path are other captions.
        const QString link = Linked();
        panel.SetTreeFolder(link);
        QCOMPARE(panel.TreeFolder(), link);
        ListAndWait(panel);
        Click(panel, "btnAddAll");
        QCOMPARE(panel.JobCount(), 6);
        QVERIFY(panel.JobCaption(5).startsWith(link));
    }

    void summaryOfEmptyAndCheckedLists()
    {
        SourcePanelConfig joiner;
        joiner.jobListName = QStringLiteral("lvJoinList");
        joiner.checkBoxes = true;
        joiner.summary = SourcePanelConfig::Summary::Joiner;
        TSourcePanel panel(joiner);
        panel.SetTreeFolder(Few(""));
        ListAndWait(panel);
        Click(panel, "btnAddAll");
        QCOMPARE(Label2(panel), JoinerSummary(3, 3, 3));
        panel.JobList()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(
            panel.JobList()->viewport(), Qt::LeftButton, {},
            panel.JobList()->visualItemRect(panel.JobList()->topLevelItem(0)).center());
        QCOMPARE(Label2(panel), JoinerSummary(3, 2, 2));

        Click(panel, "btnRemoveAll");
        QCOMPARE(Label2(panel), JoinerSummary(0, 0, 0));
        panel.findChild<QLabel*>(QStringLiteral("Label2"))->clear();
        // A press in the empty list only brings the summary back.
        QTest::mousePress(panel.JobList()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(Label2(panel), JoinerSummary(0, 0, 0));

        TSourcePanel converter(SourcePanelConfig{});
        Click(converter, "btnRemoveAll");
        QCOMPARE(Label2(converter), ConverterSummary(0, 0));
    }

    void movesThroughTheButtons()
    {
        TSourcePanel panel(SourcePanelConfig{});
        for (const char* name : {"0", "1", "2", "3"})
            panel.AppendJob(QString::fromLatin1(name), "WAV", "00 : 00 : 01", "1 KB");
        Select(panel.JobList(), {0, 1});
        Click(panel, "btnUp");
        QCOMPARE(Column(panel.JobList(), 0), QStringList({"0", "1", "2", "3"}));
        Select(panel.JobList(), {1, 3});
        Click(panel, "btnUp");
        QCOMPARE(Column(panel.JobList(), 0), QStringList({"1", "0", "3", "2"}));
        QVERIFY(panel.JobList()->topLevelItem(0)->isSelected());
        QVERIFY(panel.JobList()->topLevelItem(2)->isSelected());
        QVERIFY(!panel.JobList()->topLevelItem(1)->isSelected());
        Click(panel, "btnLast");
        QCOMPARE(Column(panel.JobList(), 0), QStringList({"0", "2", "1", "3"}));
        Click(panel, "btnDown");
        QCOMPARE(Column(panel.JobList(), 0), QStringList({"0", "2", "1", "3"}));
        Click(panel, "btnFirst");
        QCOMPARE(Column(panel.JobList(), 0), QStringList({"1", "3", "0", "2"}));
    }

    void aNewListingDuringOneStartsOver()
    {
        const QString many = dir_.filePath(QStringLiteral("many"));
        TSourcePanel panel(SourcePanelConfig{});
        struct Case
        {
            const char* what;
            QString second;
            QStringList expected;
        };
        const Case cases[] = {
            {"another folder", Few(""), {"a.wav", "b.wav", "c.wav"}},
            // A listing cut short is not the folder's list: the same folder is read anew, whole.
            {"the same folder", many, ManyNames()},
        };
        for (const Case& c : cases) {
            panel.SetTreeFolder(Few(""));
            ListAndWait(panel);
            panel.SetTreeFolder(many);
            panel.ListFolder();
            QVERIFY2(panel.Listing(), c.what);
            panel.SetTreeFolder(c.second);
            ListAndWait(panel);
            QVERIFY2(!panel.Listing(), c.what);
            QCOMPARE(panel.CurrentFolder(), c.second + (c.second.endsWith('/') ? "" : "/"));
            QCOMPARE(Column(panel.FolderList(), 0), c.expected);
        }
    }

    void sortsByColumnAndShowsADescription()
    {
        TSourcePanel panel(SourcePanelConfig{});
        panel.SetTreeFolder(Few(""));
        ListAndWait(panel);
        panel.FolderList()->topLevelItem(0)->setText(3, QStringLiteral("2.00 MB"));
        panel.FolderList()->topLevelItem(1)->setText(3, QStringLiteral("900.00 KB"));
        panel.FolderList()->topLevelItem(2)->setText(3, QStringLiteral("1.00 MB"));
        panel.SortFolderList(3);
        QCOMPARE(Column(panel.FolderList(), 0), QStringList({"b.wav", "c.wav", "a.wav"}));
        panel.SortFolderList(0);
        QCOMPARE(Column(panel.FolderList(), 0), QStringList({"a.wav", "b.wav", "c.wav"}));

        Select(panel.FolderList(), {1});
        emit panel.FolderList()->itemClicked(panel.FolderList()->topLevelItem(1), 0);
        QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("Label1"))->text().isEmpty());
    }

    void theNameColumnsTakeTheWidthTheOthersLeave()
    {
        SourcePanelConfig config;
        config.statusColumn = true;
        TSourcePanel panel(config);
        panel.resize(900, 600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        for (TReportList* list : {panel.FolderList(), panel.JobList()}) {
            int others = 0;
            for (int column = 1; column < list->columnCount(); ++column)
                others += list->columnWidth(column);
            QCOMPARE(list->columnWidth(0) + others, list->viewport()->width());
        }
        const int folderName = panel.FolderList()->columnWidth(0);
        const int jobName = panel.JobList()->columnWidth(0);
        const int status = panel.JobList()->columnWidth(4);
        panel.resize(1200, 600);
        QTRY_VERIFY(panel.JobList()->columnWidth(0) > jobName);
        QVERIFY(panel.FolderList()->columnWidth(0) > folderName);
        QCOMPARE(panel.JobList()->columnWidth(4), status);
    }

    void runningLookDisablesTheListsAndLocksTheJobList()
    {
        TSourcePanel panel(SourcePanelConfig{});
        panel.SetListsEnabled(false);
        for (const char* name : {"btnAdd", "btnAddAll", "btnRemove", "btnRemoveAll", "btnFirst",
                                 "btnUp", "btnDown", "btnLast", "btnPlay", "btnStop"})
            QVERIFY2(!panel.findChild<QToolButton*>(QString::fromLatin1(name))->isEnabled(), name);
        // The job list shows the run: readable, but it takes no input.
        QVERIFY(panel.JobList()->isEnabled());
        QVERIFY(panel.JobList()->Locked());
        QCOMPARE(panel.JobList()->focusPolicy(), Qt::NoFocus);
        QVERIFY(!panel.FolderList()->isEnabled());
        QVERIFY(!panel.Tree()->isEnabled());
        panel.SetListsEnabled(true);
        QVERIFY(!panel.JobList()->Locked());
        QVERIFY(panel.JobList()->focusPolicy() != Qt::NoFocus);
        QCOMPARE(panel.findChild<QToolButton*>(QStringLiteral("btnLast"))->toolTip(),
                 QStringLiteral("Move to last"));
    }

private:
    static QStringList ManyNames()
    {
        QStringList names;
        for (int i = 0; i < 60; ++i)
            names << QStringLiteral("t%1.wav").arg(i, 2, 10, QLatin1Char('0'));
        return names;
    }

    QString Linked() const { return dir_.filePath(QStringLiteral("link")); }

    QString Few(const char* name) const
    {
        return dir_.filePath(QStringLiteral("few/")) + QString::fromLatin1(name);
    }

    QTemporaryDir dir_;
};

QTEST_MAIN(PanelQTest)
#include "PanelQTest.moc"
