#include "widgets/RowRoom.h"

#include <QAbstractItemView>
#include <algorithm>

QSize RoomyRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), RoomyRowHeight(option.fontMetrics.lineSpacing())));
    return size;
}

void GiveRowsRoom(QAbstractItemView* view)
{
    view->setItemDelegate(new RoomyRowDelegate(view));
}
