#pragma once

#include <QDialog>

class TfrmSplitter : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplitter(QWidget* parent = nullptr);

    // The file the splitter works on, as the main window hands it over.
    void SetFileName(const QString& path) { fileName_ = path; }
    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
};
