// The shared pieces of the desktop integration: pictures drawn for the screen's scale, the
// notice at the end of an unwatched run, and a tool window's remembered size and folder.

#include "widgets/RunNotice.h"
#include "widgets/WindowHabits.h"
#include "widgets/icons/DrawnIcon.h"

#include <QDialog>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

class DesktopWidgetsQTest : public QObject
{
    Q_OBJECT
private slots:
    void drawnIconsAreDrawnAtTheDevicePixelsAskedFor()
    {
        // A bar one unit wide at x 10 of a 24-unit picture.
        const QIcon icon = DrawnIcon(24, [](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(QRectF(10, 0, 1, 24), Qt::black);
        });
        const struct
        {
            int size;
            qreal scale;
            int firstColumn, lastColumn; // of the bar, in device pixels
        } cases[] = {{24, 1.0, 10, 10}, {24, 2.0, 20, 21}, {48, 1.0, 20, 21}, {24, 3.0, 30, 32}};
        for (const auto& c : cases) {
            const QImage image = icon.pixmap(QSize(c.size, c.size), c.scale)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
            const int side = qRound(c.size * c.scale);
            QCOMPARE(image.size(), QSize(side, side));
            const int row = side / 2;
            // Sharp edges: full ink inside the bar, none beside it (an enlarged bitmap would
            // smear the bar over its neighbours).
            QCOMPARE(qAlpha(image.pixel(c.firstColumn - 1, row)), 0);
            QCOMPARE(qAlpha(image.pixel(c.firstColumn, row)), 255);
            QCOMPARE(qAlpha(image.pixel(c.lastColumn, row)), 255);
            QCOMPARE(qAlpha(image.pixel(c.lastColumn + 1, row)), 0);
        }
        // Disabled: the same picture, faded.
        const QImage faded = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
        QVERIFY(qAlpha(faded.pixel(10, 12)) > 0 && qAlpha(faded.pixel(10, 12)) < 128);
    }

    void aRunIsToldToTheDesktopOnlyWhenItsWindowIsNotActive()
    {
        QStringList notices;
        const DesktopNotifier notify = [&](const QString& summary, const QString& body) {
            notices << summary + "|" + body;
        };
        QDialog window;
        NotifyRunEnded(&window, notify, "Split finished", "song.wav");
        QCOMPARE(notices, QStringList({"Split finished|song.wav"}));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        NotifyRunEnded(&window, notify, "Split finished", "song.wav");
        QCOMPARE(notices.size(), 1);
    }

    void aToolWindowRemembersItsSizeAndFolderInOneLine()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath("state.ini");
        QString folder = dir.path();
        QString restored;
        {
            QDialog window;
            window.resize(400, 300);
            habits::RememberWindow(
                &window, "Tool", [&] { return folder; }, [&](const QString& f) { restored = f; });
            habits::Open(state);
            QVERIFY(restored.isEmpty()); // nothing stored yet
            window.show();
            window.resize(700, 500);
            window.hide(); // as a modal tool window is hidden after its run
            QVERIFY(QFile::exists(state));
            habits::Close();
        }
        QDialog again;
        habits::RememberWindow(
            &again, "Tool", [&] { return folder; }, [&](const QString& f) { restored = f; });
        // Not kept yet: nothing is read.
        QVERIFY(again.size() != QSize(700, 500));
        habits::Open(state);
        QCOMPARE(again.size(), QSize(700, 500));
        QCOMPARE(restored, folder);
        habits::Close();

        // A folder that has gone since is not handed back.
        QDir(dir.path()).mkpath("gone");
        folder = dir.filePath("gone");
        {
            QDialog window;
            habits::RememberWindow(
                &window, "Tool", [&] { return folder; }, [&](const QString&) {});
            habits::Open(state);
            habits::Close();
        }
        QDir(folder).removeRecursively();
        restored.clear();
        QDialog last;
        habits::RememberWindow(
            &last, "Tool", [&] { return folder; }, [&](const QString& f) { restored = f; });
        habits::Open(state);
        QVERIFY(restored.isEmpty());
        habits::Close();
    }
};

QTEST_MAIN(DesktopWidgetsQTest)
#include "DesktopWidgetsQTest.moc"
