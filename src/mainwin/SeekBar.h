#pragma once

#include <QSlider>

// The player's progress bar: a horizontal slider whose handle jumps to where the left button
// goes down, and that reports every release of the mouse button over it.
class SeekBar : public QSlider
{
    Q_OBJECT
public:
    explicit SeekBar(QWidget* parent = nullptr);

    // The left button is held down with the cursor inside the bar (a drag by the user).
    bool HeldByUser() const;

signals:
    void Released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
