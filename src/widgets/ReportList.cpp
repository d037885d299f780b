#include "widgets/ReportList.h"

#include "widgets/RowRoom.h"

#include <QEvent>
#include <QHeaderView>

TReportList::TReportList(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    // Rows hold full paths: keep both the folder's start and the file's name in sight.
    setTextElideMode(Qt::ElideMiddle);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    GiveRowsRoom(this);
}

void TReportList::SetColumns(const std::vector<Column>& columns)
{
    QStringList captions;
    alignments_.clear();
    for (const Column& column : columns) {
        captions << column.caption;
        alignments_.push_back(column.alignment | Qt::AlignVCenter);
    }
    setColumnCount(int(columns.size()));
    setHeaderLabels(captions);
    for (int i = 0; i < int(columns.size()); ++i) {
        setColumnWidth(i, columns[i].width);
        headerItem()->setTextAlignment(i, alignments_[i]);
    }
    // The name takes the width the others leave, so a wide list shows it whole.
    if (!columns.empty()) header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

Qt::Alignment TReportList::ColumnAlignment(int column) const
{
    return column >= 0 && column < int(alignments_.size()) ? alignments_[column]
                                                           : Qt::AlignLeft | Qt::AlignVCenter;
}

QTreeWidgetItem* TReportList::AppendRow(const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(this);
    for (int i = 0; i < texts.size() && i < columnCount(); ++i) {
        item->setText(i, texts[i]);
        item->setTextAlignment(i, ColumnAlignment(i));
    }
    return item;
}

void TReportList::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    emit Pressed();
}

void TReportList::SetLocked(bool locked)
{
    if (locked == locked_) return;
    locked_ = locked;
    if (locked) {
        unlockedFocus_ = focusPolicy();
        setFocusPolicy(Qt::NoFocus);
        clearFocus();
    } else {
        setFocusPolicy(unlockedFocus_);
    }
}

bool TReportList::viewportEvent(QEvent* event)
{
    if (locked_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            break;
        }
    }
    return QTreeWidget::viewportEvent(event);
}
