#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// A small modal list to pick one row from (a disc's releases): one column per header, the first
// row chosen at the start, "&Ok" and "&Cancel". The row taken, or -1 when the dialog is closed
// without a choice.
int ChooseRow(QWidget* parent, const QString& title, const QStringList& headers,
              const std::vector<QStringList>& rows);
