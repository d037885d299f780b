#pragma once

#include <QDialog>

class TfrmJoiner : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmJoiner(QWidget* parent = nullptr);

    // The folder the joiner's folder browser starts at.
    void SetBrowserFolder(const QString& folder) { browserFolder_ = folder; }
    const QString& BrowserFolder() const { return browserFolder_; }

private:
    QString browserFolder_;
};
