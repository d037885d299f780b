#pragma once

#include <QDialog>

class TfrmRipper : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRipper(QWidget* parent = nullptr);
};
