#include "dialogs/RowChoice.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

// The dialog is driven as a person would: once it is up, a row is picked and a button pressed.
class RowChoiceQTest : public QObject
{
    Q_OBJECT
private slots:
    void thePickedRowIsTakenAndCancelTakesNone_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("taken");
        QTest::newRow("first, as offered") << -1 << "btnOk" << 0;
        QTest::newRow("third") << 2 << "btnOk" << 2;
        QTest::newRow("cancel") << 1 << "btnCancel" << -1;
    }

    void thePickedRowIsTakenAndCancelTakesNone()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(int, taken);
        const std::vector<QStringList> rows{{"Album", "Band", "2001", "GB"},
                                            {"Album", "Band", "2003", "US"},
                                            {"Live", "Band", "", ""}};
        QStringList shown;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* list = dialog->findChild<QTreeWidget*>("lvChoices");
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                shown << list->topLevelItem(r)->text(2);
            shown << list->headerItem()->text(3) << dialog->windowTitle();
            if (row >= 0) list->setCurrentItem(list->topLevelItem(row));
            dialog->findChild<QPushButton*>(button)->click();
        });
        QCOMPARE(ChooseRow(nullptr, "Releases", {"Title", "Artist", "Date", "Country"}, rows),
                 taken);
        QCOMPARE(shown, (QStringList{"2001", "2003", "", "Country", "Releases"}));
    }
};

QTEST_MAIN(RowChoiceQTest)
#include "RowChoiceQTest.moc"
