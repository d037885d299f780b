#pragma once

#include <QDialog>

class TfrmDevice : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDevice(QWidget* parent = nullptr);
};
