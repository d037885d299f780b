#include "MainFixtures.h"

#include "dialogs/Confirm.h"
#include "mainwin/MainWindow.h"
#include "settings/PublishedSettings.h"
#include "support/Timeouts.h"
#include "support/Tone.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <vector>

namespace mainwintest {

namespace {

constexpr int kRampBase = -31999; // odd, so no ramp value is 0
constexpr int kRampStep = 2;

} // namespace

bool WriteRampWav(const QString& path, int rate, int channels, qint64 frames)
{
    return testsupport::WriteSignal(
        path, [=](audio::TAudioFile2& w) { w.SetWAVFormat(rate, channels, 16); }, rate, channels,
        frames,
        [=](int64_t first, int64_t count) {
            std::vector<float> samples(size_t(count * channels));
            for (int64_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    samples[size_t(i * channels + c)] =
                        float(kRampBase + kRampStep * (first + i)) / 32768.0f;
            return samples;
        });
}

qint64 RampFrame(float sample)
{
    const long value = std::lround(double(sample) * 32768.0) - kRampBase;
    return value >= 0 && value % kRampStep == 0 ? value / kRampStep : -1;
}

Session::Session() : session_(std::make_unique<testsupport::WindowSession>(TfrmConfirm::kYes))
{
    PublishedSettings& settings = Settings();
    settings.ConvertOutputPath = Folder();
    settings.ConvertSaveToAppointed = false;
    settings.ConvertAddNew = true;
}

Session::~Session()
{
    session_.reset();
}

TfrmMain* Session::Main() const
{
    return session_->Windows().Main;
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
    return listed.wait(testsupport::kListingTimeoutMs);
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

} // namespace mainwintest
