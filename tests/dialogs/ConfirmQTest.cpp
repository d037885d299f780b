#include "dialogs/Confirm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

class ConfirmQTest : public QObject
{
    Q_OBJECT
private slots:
    void shortMessageIsMinimumWidthWithOkCentred()
    {
        TfrmConfirm dialog;
        dialog.SetConfirmMessage("Please select an audio file");
        dialog.SetMessageMode(true);
        int hookCalls = 0;
        dialog.SetAnswerHook([&](const TfrmConfirm& shown) {
            ++hookCalls;
            return TfrmConfirm::kNo;
        });
        QCOMPARE(dialog.ShowModal(), TfrmConfirm::kNo);
        dialog.SetAnswerHook({});
        QCOMPARE(hookCalls, 1);
        auto* label = dialog.findChild<QLabel*>("lbMessage");
        auto* ok = dialog.findChild<QPushButton*>("btnNo");
        QVERIFY(label->width() < 190);
        QCOMPARE(dialog.width(), 220);
        QCOMPARE(dialog.height(), label->height() + 121);
        QCOMPARE(dialog.windowTitle(), QString("Message"));
        QCOMPARE(ok->text(), QString("&Ok"));
        QCOMPARE(ok->x(), (220 - 80) / 2);
        QCOMPARE(ok->y(), dialog.height() - 46);
        QVERIFY(dialog.findChild<QPushButton*>("btnYes")->isHidden());
    }

    void questionAfterMessageShowsYesAgain()
    {
        TfrmConfirm dialog;
        dialog.SetAnswerHook([](const TfrmConfirm&) { return TfrmConfirm::kYes; });
        dialog.SetConfirmMessage("Hi");
        dialog.SetMessageMode(true);
        dialog.ShowModal();
        const QString question(
            "Converting in progress, do you want to cancel ? This question is long on purpose.");
        dialog.SetConfirmMessage(question);
        dialog.SetMessageMode(false);
        QCOMPARE(dialog.ShowModal(), TfrmConfirm::kYes);
        dialog.SetAnswerHook({});
        auto* label = dialog.findChild<QLabel*>("lbMessage");
        auto* yes = dialog.findChild<QPushButton*>("btnYes");
        auto* no = dialog.findChild<QPushButton*>("btnNo");
        QCOMPARE(label->text(), question);
        QVERIFY(label->width() + 40 > 220);
        QCOMPARE(dialog.width(), label->width() + 40);
        QCOMPARE(dialog.windowTitle(), QString("Confirm"));
        QVERIFY(!yes->isHidden());
        QCOMPARE(no->text(), QString("&No"));
        QCOMPARE(no->x() - (yes->x() + 80), 10);
        QCOMPARE(yes->x(), (dialog.width() - 170) / 2);
    }

    void aMessageWiderThanTheScreenWrapsWithinItAndATitleOfItsOwnStays()
    {
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        TfrmConfirm dialog;
        dialog.SetAnswerHook([](const TfrmConfirm&) { return TfrmConfirm::kNo; });
        QString text = "The file could not be converted:";
        while (dialog.fontMetrics().horizontalAdvance(text) < 3 * screenWidth)
            text += " /a/long/folder/name/that/goes/on";
        dialog.SetConfirmMessage(text);
        dialog.SetMessageMode(true);
        dialog.SetTitle("  DVD burning Abort ?");
        dialog.ShowModal();
        dialog.SetAnswerHook({});
        auto* label = dialog.findChild<QLabel*>("lbMessage");
        QVERIFY(dialog.width() <= screenWidth);
        QVERIFY(dialog.x() >= 0);
        QVERIFY2(label->height() >= 3 * dialog.fontMetrics().lineSpacing(),
                 qPrintable(QString("the text is on several lines: %1 px").arg(label->height())));
        QCOMPARE(dialog.windowTitle(), QString("  DVD burning Abort ?"));
        // A short text after it is one line again, under the usual title.
        dialog.SetConfirmMessage("Hi");
        dialog.SetTitle({});
        dialog.SetAnswerHook([](const TfrmConfirm&) { return TfrmConfirm::kNo; });
        dialog.ShowModal();
        dialog.SetAnswerHook({});
        QCOMPARE(dialog.width(), 220);
        QVERIFY(label->height() < 2 * dialog.fontMetrics().height());
        QCOMPARE(dialog.windowTitle(), QString("Message"));
    }

    void buttonsAndTitleBarCloseGiveTheirResults()
    {
        TfrmConfirm dialog;
        dialog.SetConfirmMessage("Delete it?");
        dialog.SetMessageMode(false);
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>("btnYes")->click(); });
        QCOMPARE(dialog.ShowModal(), TfrmConfirm::kYes);
        QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton*>("btnNo")->click(); });
        QCOMPARE(dialog.ShowModal(), TfrmConfirm::kNo);
        QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
        QCOMPARE(dialog.ShowModal(), TfrmConfirm::kCancel);
    }
};

QTEST_MAIN(ConfirmQTest)
#include "ConfirmQTest.moc"
