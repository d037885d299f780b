#pragma once

#include <QDialog>

class TfrmRProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRProgress(QWidget* parent = nullptr);
};
