#pragma once

#include <QImage>
#include <QWidget>

// The capacity bar under the burn project: the project's size against the disc, in one colour up
// to 640 MiB, in the edge colour up to the capacity mark and in the over colour beyond it, with
// the project's duration and size written over it. Drawn into an image of its own size on every
// change of a value, and copied to the screen when painted. User-interface thread only.
class TMyCapBar : public QWidget
{
    Q_OBJECT
public:
    explicit TMyCapBar(QWidget* parent = nullptr);

    void SetBackground(const QImage& image);
    void SetNeedImages(const QImage& left, const QImage& body);
    void SetEdgeImage(const QImage& image);
    void SetOverImages(const QImage& over, const QImage& overRight);
    void SetCapacityMB(int mb);
    void SetNeedMB(int mb);
    void SetDuration(qint64 milliseconds);

    int CapacityMB() const { return capacityMB_; }
    int CapacityPixel() const { return capacityPixel_; }
    int NeedMB() const { return needMB_; }
    qint64 DurationMs() const { return durationMs_; }
    QString Text() const;
    // The drawn bar, as the screen shows it.
    const QImage& Bitmap() const { return bitmap_; }

    // The pictures the burner gives the bar.
    static QImage MakeBackground();
    static QImage MakePicture(QColor top, QColor bottom, int width = 10);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Redraw();

    QImage background_;
    QImage needLeft_;
    QImage needBody_;
    QImage edge_;
    QImage over_;
    QImage overRight_;
    QImage bitmap_;
    int capacityMB_ = 0;
    int capacityPixel_ = 0;
    int needMB_ = 0;
    qint64 durationMs_ = 0;
};
