#pragma once

#include <QDialog>

class TfrmTrans : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTrans(QWidget* parent = nullptr);
};
