#pragma once
// Fixtures of the main window's tests: audio files made through our own writers, files of a
// given size, and a window set showing a temporary folder.

#include "app/WindowSet.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class TfrmMain;

namespace mainwintest {

// A sine tone (or, with ramp, a rising ramp whose 16-bit value names its frame) as a WAV file.
bool WriteWav(const QString& path, int rate, int channels, qint64 frames, bool ramp = false);
// A tone encoded as MP3 through the LAME writer.
bool WriteMp3(const QString& path, int rate, int channels, qint64 frames);
// A file of exactly `bytes` bytes that is no audio at all.
bool WriteBytes(const QString& path, qint64 bytes);

// The frame a ramp sample names, or -1 for a sample that is no ramp value.
qint64 RampFrame(float sample);

// A window set whose main window is shown on a fresh temporary folder.
class Session
{
public:
    Session();
    ~Session();

    QString Folder() const { return dir_.path() + QLatin1Char('/'); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    TfrmMain* Main() const;
    QTreeWidget* List() const;
    // Shows the temporary folder in the play list (after the files are made) and waits until it
    // is listed.
    void Show();
    // Waits for the play list's listing in progress, if any, to end; false when it did not.
    bool WaitForListing() const;
    QStringList Captions() const;
    QTreeWidgetItem* Row(const QString& caption) const;
    bool Select(const QString& caption) const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<WindowSet> windows_;
};

// Answers every message and question of the confirmation dialog with `answer` and records the
// texts, until it goes.
class DialogAnswers
{
public:
    explicit DialogAnswers(int answer);
    ~DialogAnswers();
    QStringList Texts;
};

} // namespace mainwintest
