#include "MainFixtures.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"
#include "dialogs/Confirm.h"
#include "mainwin/Main.h"
#include "settings/PublishedSettings.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <vector>

namespace mainwintest {

namespace {

constexpr int kRampBase = -31999; // odd, so no ramp value is 0
constexpr int kRampStep = 2;
constexpr int kListingTimeoutMs = 30000;

bool WriteFrames(audio::TAudioFile2& writer, const QString& path, int rate, int channels,
                 qint64 frames, bool ramp)
{
    writer.CreateFile(path);
    if (writer.ErrorCode() != 0) return false;
    writer.SetInputFormat(rate, channels);
    for (qint64 at = 0; at < frames; at += rate) {
        const qint64 count = std::min<qint64>(rate, frames - at);
        std::vector<float> samples(size_t(count * channels));
        for (qint64 i = 0; i < count; ++i) {
            const qint64 frame = at + i;
            const float value =
                ramp ? float(kRampBase + kRampStep * frame) / 32768.0f
                     : float(0.4 * std::sin(2 * M_PI * 440.0 * double(frame) / rate));
            for (int c = 0; c < channels; ++c)
                samples[size_t(i * channels + c)] = value;
        }
        writer.WriteSamples(audio::SampleArray(std::move(samples), channels));
    }
    writer.CloseFile();
    return writer.ErrorCode() == 0;
}

} // namespace

bool WriteWav(const QString& path, int rate, int channels, qint64 frames, bool ramp)
{
    audio::TAudioFile2 writer;
    writer.SetWAVFormat(rate, channels, 16);
    return WriteFrames(writer, path, rate, channels, frames, ramp);
}

bool WriteMp3(const QString& path, int rate, int channels, qint64 frames)
{
    audio::TAudioFile2LameEnc settings;
    settings.SetConstantBitrate(true);
    audio::TAudioFile2 writer;
    writer.SetMP3Format(rate, 128, channels, settings);
    return WriteFrames(writer, path, rate, channels, frames, false);
}

bool WriteBytes(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray chunk(4096, 'x');
    for (qint64 left = bytes; left > 0; left -= chunk.size())
        file.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
    return file.size() == bytes;
}

qint64 RampFrame(float sample)
{
    const long value = std::lround(double(sample) * 32768.0) - kRampBase;
    return value >= 0 && value % kRampStep == 0 ? value / kRampStep : -1;
}

Session::Session() : windows_(std::make_unique<WindowSet>())
{
    PublishedSettings& settings = Published();
    settings.ConvertOutputPath = Folder();
    settings.ConvertSaveToAppointed = false;
    settings.ConvertAddNew = true;
}

Session::~Session()
{
    windows_.reset();
}

TfrmMain* Session::Main() const
{
    return windows_->Main;
}

QTreeWidget* Session::List() const
{
    return Main()->findChild<QTreeWidget*>(QStringLiteral("lvPlayList"));
}

void Session::Show()
{
    Main()->show();
    Main()->ShowFolder(Folder());
    QVERIFY(WaitForListing());
}

bool Session::WaitForListing() const
{
    if (!Main()->Listing()) return true;
    QSignalSpy listed(Main(), &TfrmMain::FolderListed);
    return listed.wait(kListingTimeoutMs);
}

QStringList Session::Captions() const
{
    QStringList captions;
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
        captions << List()->topLevelItem(i)->text(0);
    return captions;
}

QTreeWidgetItem* Session::Row(const QString& caption) const
{
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
        if (List()->topLevelItem(i)->text(0) == caption) return List()->topLevelItem(i);
    return nullptr;
}

bool Session::Select(const QString& caption) const
{
    QTreeWidgetItem* row = Row(caption);
    if (!row) return false;
    List()->setCurrentItem(row);
    return row->isSelected();
}

DialogAnswers::DialogAnswers(int answer)
{
    TfrmConfirm::SetAnswerHook([this, answer](const TfrmConfirm& dialog) {
        Texts << dialog.Text();
        return answer;
    });
}

DialogAnswers::~DialogAnswers()
{
    TfrmConfirm::SetAnswerHook({});
}

} // namespace mainwintest
