#pragma once

#include <QWidget>

class QLabel;

// The two-line information strip: paints the texts of two invisible labels, the second
// kInfoLineDistance pixels below the first, the first at the current offset.
class TInfoStrip : public QWidget
{
    Q_OBJECT
public:
    TInfoStrip(QLabel* firstLine, QLabel* secondLine, QWidget* parent = nullptr);

    void SetOffset(int offset) { offset_ = offset; }
    int Offset() const { return offset_; }

    static QColor TextColour();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* firstLine_;
    QLabel* secondLine_;
    int offset_ = 0;
};
