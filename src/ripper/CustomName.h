#pragma once

#include <QDialog>

class TfrmCustomFileName : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCustomFileName(QWidget* parent = nullptr);
};
