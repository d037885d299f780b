#pragma once

#include <QDialog>

class TfrmBurningProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBurningProgress(QWidget* parent = nullptr);
};
