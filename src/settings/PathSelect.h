#pragma once

#include <QDialog>

// The folder picker of the options window.
class TfrmPathSelect : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPathSelect(QWidget* parent = nullptr);
};
