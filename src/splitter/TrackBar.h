#pragma once

#include "splitter/TrackBarRules.h"

#include <QPixmap>
#include <QWidget>
#include <vector>

// The range track bar of the splitter: a position thumb (drawn above and below the sections) and
// the split points, drawn as sections over the file's waveform overview. Times are ms.
// Threads: user-interface thread only; the waveform peaks are computed elsewhere and handed in.
class TMyTrackBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 566;
    static constexpr int kHeight = 85;
    static constexpr QRgb kColour = 0xffececd8; // the panel colour 14216428, blue-green-red

    explicit TMyTrackBar(QWidget* parent = nullptr);

    qint64 Min() const { return min_; }
    qint64 Max() const { return max_; }
    qint64 Position() const { return position_; }
    qint64 Step() const { return step_; }
    int SelectedSection() const { return selectedSection_; }
    const TPosArray& Points() const { return points_; }
    int ThumbLeft() const { return thumbLeft_; }

    void SetMin(qint64 t) { min_ = t; }
    void SetMax(qint64 t);
    void SetPosition(qint64 t);
    void AddPoint(qint64 t);
    void AddCurrentPoint() { AddPoint(position_); }
    void DeletePoint(int i, bool keepFlag);
    void ClearPoints();
    // Only the two ends, 0 and Max, both in use; raises OnPointsChange.
    void ResetPoints();
    // Sets the use flag of section i without an event, as the list's check boxes do.
    void SetUse(int i, bool use);
    void SetSelectedSection(int i);
    void GotoPoint(int i);
    void StepBackward() { SetPosition(position_ - step_); }
    void StepForward() { SetPosition(position_ + step_); }

    // Peak level (0..1) per column of the range, from the first column of the range on.
    void SetPeaks(std::vector<float> peaks);
    void ClearPeaks() { SetPeaks({}); }

    void SetBackground(const QPixmap& picture);
    void SetThumbImages(const QPixmap& upper, const QPixmap& lower);
    void SetMarkerImages(const QPixmap& positionLine, const QPixmap& splitTick);
    void SetSectionImages(const QPixmap& unused, const QPixmap& selected);

    int PositionToPixel(qint64 t) const;
    qint64 PixelToPosition(int x) const;

    // The colours of the drawn pictures, which tests read back from a grab.
    static const QColor kUnusedFill;
    static const QColor kSelectedFill;
    static const QColor kTickColour;
    static const QColor kLineColour;

signals:
    void OnChange();
    void OnPointsChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawDefaultPictures();
    void PaintWaveform(QPainter& painter) const;
    bool OnThumb(const QPoint& point) const;

    qint64 min_ = 0;
    qint64 max_ = 0;
    qint64 position_ = 0;
    qint64 step_ = 0;
    int selectedSection_ = -1;
    TPosArray points_;
    int thumbLeft_ = 0;
    bool dragging_ = false;
    int dragOffset_ = 0;
    std::vector<float> peaks_;

    QPixmap background_;
    bool defaultPictures_ = false; // the pictures are the bar's own, drawn for the screen's scale
    QPixmap upperThumb_;
    QPixmap lowerThumb_;
    QPixmap positionLine_;
    QPixmap splitTick_;
    QPixmap unusedFill_;
    QPixmap selectedFill_;
};
