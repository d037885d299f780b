#pragma once

#include <QTreeWidget>

// A read-only report list (several rows selectable) that also says when the mouse was pressed
// in it, after the press has updated the selection, on a row or on empty space.
class TReportList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TReportList(QWidget* parent = nullptr);

    // Column captions with their widths; a column is right-aligned or centred by its flag.
    struct Column
    {
        QString caption;
        int width;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    // The first column takes the width the others leave; the others keep theirs.
    void SetColumns(const std::vector<Column>& columns);
    Qt::Alignment ColumnAlignment(int column) const;

    // Appends a row with one text per column, aligned as its column.
    QTreeWidgetItem* AppendRow(const QStringList& texts);

    // A locked list keeps its look and scrolls, but takes no click, key or drag: a run shows its
    // rows in it while nothing may change them.
    void SetLocked(bool locked);
    bool Locked() const { return locked_; }

signals:
    void Pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    std::vector<Qt::Alignment> alignments_;
    bool locked_ = false;
    Qt::FocusPolicy unlockedFocus_ = Qt::StrongFocus;
};
