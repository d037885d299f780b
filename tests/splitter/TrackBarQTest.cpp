#include "splitter/TrackBar.h"

#include <QSignalSpy>
#include <QtTest>

class MyTrackBarQTest : public QObject
{
    Q_OBJECT
private slots:
    void rangeStepAndEvents()
    {
        TMyTrackBar bar;
        QSignalSpy points(&bar, &TMyTrackBar::OnPointsChange);
        QSignalSpy change(&bar, &TMyTrackBar::OnChange);
        bar.SetMax(300000);
        QCOMPARE(bar.Step(), 54);
        QCOMPARE(bar.PositionToPixel(0), 16);
        QCOMPARE(bar.PositionToPixel(bar.Max()), 549);
        QCOMPARE(bar.Points().Count(), 2);
        const int afterRange = int(points.count());
        bar.AddPoint(1000);
        bar.AddPoint(1000);
        QCOMPARE(points.count(), afterRange + 1);
        bar.SetPosition(400000);
        QCOMPARE(bar.Position(), 300000);
        QCOMPARE(bar.ThumbLeft(), 549 - 16);
        bar.StepBackward();
        QCOMPARE(bar.Position(), 300000 - 54);
        QCOMPARE(change.count(), 2);
        bar.GotoPoint(1);
        QCOMPARE(bar.Position(), 1000);
        bar.GotoPoint(bar.Points().LastIndex());
        QCOMPARE(bar.Position(), 1000);
    }

    void draggingTheThumbMovesThePosition()
    {
        TMyTrackBar bar;
        bar.SetMax(30000);
        bar.SetPosition(0);
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(16, 5));
        QMouseEvent move(QEvent::MouseMove, QPointF(16 + 200, 5), QPointF(16 + 200, 5),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&bar, &move);
        QCOMPARE(bar.ThumbLeft(), 200);
        QCOMPARE(bar.Position(), bar.PixelToPosition(200));
        QMouseEvent far(QEvent::MouseMove, QPointF(5000, 5), QPointF(5000, 5), Qt::NoButton,
                        Qt::LeftButton, {});
        QApplication::sendEvent(&bar, &far);
        QCOMPARE(bar.ThumbLeft(), TMyTrackBar::kWidth - 33);
        QCOMPARE(bar.Position(), 30000);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(5000, 5));
    }

    void fillsAndTicksAreDrawnAtTheirColumns()
    {
        TMyTrackBar bar;
        bar.SetMax(30000);
        bar.AddPoint(10000);
        bar.AddPoint(20000);
        bar.SetUse(1, false);
        bar.SetSelectedSection(2);
        bar.SetPosition(0);
        const QImage image = bar.grab().toImage();
        const int x1 = bar.PositionToPixel(10000);  // 194
        const int x2 = bar.PositionToPixel(20000);  // 371
        const int end = bar.PositionToPixel(30000); // 549
        QCOMPARE(x1, 194);
        QCOMPARE(x2, 371);
        const int row = trackbar::kFillRow;
        const QRgb unused = TMyTrackBar::kUnusedFill.rgb();
        const QRgb selected = TMyTrackBar::kSelectedFill.rgb();
        const QRgb tick = TMyTrackBar::kTickColour.rgb();
        struct Case
        {
            int x;
            QRgb colour;
            bool equal;
        };
        const Case cases[] = {
            {x1 - 1, unused, false},
            {x1, tick, true},
            {x1 + 1, unused, true},
            {x2 - 1, unused, true},
            {x2, tick, true},
            {x2 + 1, selected, true},
            {end, selected, true},
            {end + 1, selected, false},
            {100, unused, false},
            {100, selected, false},
            {16, TMyTrackBar::kLineColour.rgb(), true},
        };
        for (const Case& c : cases)
            QVERIFY2((image.pixel(c.x, c.x == 16 ? row + 10 : row) == c.colour) == c.equal,
                     qPrintable(QStringLiteral("column %1").arg(c.x)));
        // The position line spans rows 16 to 69 at its column.
        QCOMPARE(image.pixel(16, trackbar::kLineRow), TMyTrackBar::kLineColour.rgb());
    }
};

QTEST_MAIN(MyTrackBarQTest)
#include "TrackBarQTest.moc"
