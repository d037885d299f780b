#pragma once

#include <QDialog>

class TfrmBurner : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBurner(QWidget* parent = nullptr);
};
