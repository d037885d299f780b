#pragma once

#include <QDialog>

class TfrmConverter : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConverter(QWidget* parent = nullptr);

    // The folder the converter's folder browser starts at.
    void SetBrowserFolder(const QString& folder) { browserFolder_ = folder; }
    const QString& BrowserFolder() const { return browserFolder_; }

private:
    QString browserFolder_;
};
