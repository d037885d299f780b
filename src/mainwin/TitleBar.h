#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QToolButton;

// The caption strip of a borderless window: caption text, minimise and close buttons, and dragging
// the window by the strip.
class TitleBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 30;

    TitleBar(const QString& caption, QWidget* window);

signals:
    void CloseRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* window_;
    QPoint dragOffset_;
    bool dragging_ = false;
};
