#pragma once

#include <QDialog>

class TfrmEraseProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEraseProgress(QWidget* parent = nullptr);
};
