#include "audio/cd/AudioCDGrabber2.h"
#include "player/DiscTrackPlayer.h"
#include "support/CdImage.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using audio::DiscTrackPlayer;
using audio::TAudioCDGrabber2;
using namespace testsupport;

namespace {

constexpr int kTimeoutMs = 30000;

TAudioCDGrabber2::DriveLister NoDrives()
{
    return [] { return std::vector<audio::cd::CdDrive>{}; };
}

// One audio track over two files of 1 and 9 seconds; the second is removed once the image is
// read, so the track fails from its second second on.
QString WriteHalfGoneImage(const QString& folder)
{
    QDir().mkpath(folder);
    for (const auto& [name, sectors] : {std::pair{"a.bin", 75}, std::pair{"b.bin", 675}}) {
        QFile bin(folder + "/" + name);
        if (!bin.open(QIODevice::WriteOnly)) return {};
        bin.write(QByteArray(sectors * 2352, '\x11'));
    }
    QFile cue(folder + "/split.cue");
    if (!cue.open(QIODevice::WriteOnly)) return {};
    cue.write("FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
              "FILE \"b.bin\" BINARY\n    INDEX 02 00:00:00\n");
    return cue.fileName();
}

// A grabber with the image at `cue` as its only drive, its disc read.
std::unique_ptr<TAudioCDGrabber2> ImageGrabber(const QString& cue)
{
    auto grabber = std::make_unique<TAudioCDGrabber2>(NoDrives());
    grabber->SetCurrentDrive(grabber->AddImage(cue));
    grabber->RefreshDisc();
    return grabber;
}

// What a player told, counted from its construction.
struct Spies
{
    QSignalSpy started, stopped, positions, failures;
    explicit Spies(DiscTrackPlayer& player)
        : started(&player, &DiscTrackPlayer::Started), stopped(&player, &DiscTrackPlayer::Stopped),
          positions(&player, &DiscTrackPlayer::PositionChanged),
          failures(&player, &DiscTrackPlayer::Failed)
    {
    }
    QStringList Failures() const
    {
        QStringList texts;
        for (const QList<QVariant>& args : failures)
            texts << args.at(0).toString();
        return texts;
    }
    QList<int> Positions() const
    {
        QList<int> values;
        for (const QList<QVariant>& args : positions)
            values << args.at(0).toInt();
        return values;
    }
};

} // namespace

class DiscTrackPlayerQTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { dir_.emplace(); }
    void cleanup() { dir_.reset(); }

    void aTrackPlaysToItsEndInThePlaybackModeAndTellsNoFailure()
    {
        const auto disc = ImageGrabber(WriteCdImage(dir_->filePath("img"), MixedDisc(2, 75)).Cue);
        TAudioCDGrabber2& grabber = *disc;
        DiscTrackPlayer player(grabber);
        Spies spies(player);
        player.Play(0, 2);
        QVERIFY(player.Playing());
        QCOMPARE(grabber.CurrentTrack(), 2);
        QCOMPARE(grabber.GrabMode(), audio::cd::GrabMode::Playback);
        QCOMPARE(grabber.GrabOptionB(), audio::cd::GrabUse::Playback);
        QCOMPARE(grabber.GrabOptionC(), audio::cd::GrabUse::Playback);
        // Another track asked for while one plays leaves the grabber on the playing one.
        player.Play(0, 1);
        QCOMPARE(spies.started.count(), 1);
        QCOMPARE(grabber.CurrentTrack(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(spies.stopped.count(), 1, kTimeoutMs);
        QVERIFY(!player.Playing());
        QVERIFY(spies.failures.isEmpty());
        const QList<int> positions = spies.Positions();
        QVERIFY(!positions.isEmpty());
        QVERIFY(std::is_sorted(positions.begin(), positions.end()));
        QVERIFY(positions.back() > DiscTrackPlayer::kPositionSteps / 2);
        QVERIFY(positions.back() <= DiscTrackPlayer::kPositionSteps);
        // The grab has ended with the play.
        audio::SampleArray samples;
        QCOMPARE(grabber.ReadSectors(26, &samples), 0);
    }

    void stopEndsThePlayOnceAndASeekMovesThePosition()
    {
        const auto disc = ImageGrabber(WriteCdImage(dir_->filePath("img"), MixedDisc(1, 300)).Cue);
        DiscTrackPlayer player(*disc);
        Spies spies(player);
        player.Play(0, 1);
        player.HoldForSeek();
        player.SeekTo(800);
        QTRY_VERIFY_WITH_TIMEOUT(!spies.positions.isEmpty(), kTimeoutMs);
        QVERIFY(spies.Positions().front() >= 800);
        player.Stop();
        player.Stop();
        QCOMPARE(spies.stopped.count(), 1);
        QVERIFY(spies.failures.isEmpty());
        // A seek with nothing playing reads nothing and starts nothing.
        player.SeekTo(100);
        QVERIFY(!player.Playing());
        QCOMPARE(spies.started.count(), 1);
    }

    void aTrackThatIsNeitherPlayedNorRippedStartsNothing()
    {
        TAudioCDGrabber2 grabber(NoDrives());
        grabber.RefreshDisc();
        QVERIFY(grabber.TrackIsSkipped());
        DiscTrackPlayer player(grabber);
        Spies spies(player);
        player.Play(0, 0);
        QVERIFY(!player.Playing());
        QCOMPARE(spies.started.count() + spies.stopped.count() + spies.failures.count(), 0);
    }

    void failuresAreToldAndEndThePlay_data()
    {
        QTest::addColumn<int>("seekTo"); // -1: no seek
        QTest::addColumn<QString>("told");
        QTest::newRow("sectors that cannot be read") << -1 << "Error during playing the track!";
        QTest::newRow("a seek into them") << 900 << "Error during seeking the track!";
    }

    void failuresAreToldAndEndThePlay()
    {
        QFETCH(int, seekTo);
        QFETCH(QString, told);
        const QString cue = WriteHalfGoneImage(dir_->filePath("split"));
        QVERIFY(!cue.isEmpty());
        const auto disc = ImageGrabber(cue);
        QVERIFY(QFile::remove(dir_->filePath("split/b.bin")));
        DiscTrackPlayer player(*disc);
        Spies spies(player);
        player.Play(0, 0);
        if (seekTo >= 0) {
            QVERIFY(player.Playing());
            player.HoldForSeek();
            player.SeekTo(seekTo);
        }
        QTRY_COMPARE_WITH_TIMEOUT(spies.stopped.count(), 1, kTimeoutMs);
        QCOMPARE(spies.Failures(), QStringList{told});
        QCOMPARE(spies.started.count(), 1);
        QVERIFY(!player.Playing());
    }

private:
    std::optional<QTemporaryDir> dir_;
};

QTEST_MAIN(DiscTrackPlayerQTest)
#include "DiscTrackPlayerQTest.moc"
