#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

// The row height for a font whose line spacing is `lineSpacing` pixels: its full line,
// descenders and underscores included, and a little padding.
constexpr int RoomyRowHeight(int lineSpacing)
{
    return lineSpacing + 6;
}

// Rows of RoomyRowHeight at every scale: some styles make rows exactly as high as the letters
// above the baseline and cut "_" off. Lists that draw their cells themselves derive from it.
class RoomyRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Puts a RoomyRowDelegate on `view`.
void GiveRowsRoom(QAbstractItemView* view);
