#include "core/Helpers.h"
#include "support/Junk.h"
#include "support/Timeouts.h"
#include "widgets/FolderListing.h"
#include "widgets/FolderTree.h"
#include "widgets/ReportList.h"
#include "widgets/SourcePanel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

namespace {

constexpr int kManyFiles = 1000;
constexpr int kRate = 1000; // Hz: a second of 8-bit mono sound is a thousand bytes

// A mono 8-bit WAV of `seconds` of silence, its header written by hand: a thousand of them are
// made in well under a second.
bool WriteSmallWav(const QString& path, int seconds)
{
    const quint32 dataBytes = quint32(seconds * kRate);
    QByteArray bytes;
    const auto put32 = [&bytes](quint32 value) {
        const quint32 le = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char*>(&le), 4);
    };
    const auto put16 = [&bytes](quint16 value) {
        const quint16 le = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char*>(&le), 2);
    };
    bytes.append("RIFF");
    put32(36 + dataBytes);
    bytes.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // channels
    put32(kRate);
    put32(kRate); // bytes per second
    put16(1);     // bytes per frame
    put16(8);     // bits per sample
    bytes.append("data");
    put32(dataBytes);
    bytes.append(QByteArray(int(dataBytes), char(0x80)));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString ManyName(int i)
{
    return QStringLiteral("f%1.wav").arg(i, 4, 10, QLatin1Char('0'));
}

int ManySeconds(int i)
{
    return i % 3 + 1;
}

QStringList Names(const std::vector<FolderRow>& rows)
{
    QStringList names;
    for (const FolderRow& row : rows)
        names << row.fileName;
    return names;
}

QStringList Column0(const QTreeWidget* list)
{
    QStringList names;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        names << list->topLevelItem(row)->text(0);
    return names;
}

} // namespace

class FolderListingQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QDir root(dir_.path());
        for (const char* folder : {"many", "few", "mixed", "many/folder.wav"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        for (int i = 0; i < kManyFiles; ++i)
            QVERIFY(WriteSmallWav(Path("many/" + ManyName(i)), ManySeconds(i)));
        QVERIFY(testsupport::WriteJunk(Path("many/notes.txt")));
        for (const char* name : {"s1.wav", "s2.wav"})
            QVERIFY(WriteSmallWav(Path("few/") + QString::fromLatin1(name), 1));
        for (const char* name : {"B.ogg", "a.wav", "c.MP3", "d.wma", "e.flac", "f.xyz", "g.mp4"})
            QVERIFY(testsupport::WriteJunk(Path("mixed/") + QString::fromLatin1(name)));
    }

    void aThousandFilesArriveInBatchesWhileEventsAreHandled()
    {
        FolderListing listing;
        std::vector<FolderRow> rows;
        int batches = 0;
        size_t largestBatch = 0;
        connect(&listing, &FolderListing::RowsRead, this, [&](const std::vector<FolderRow>& batch) {
            ++batches;
            largestBatch = std::max(largestBatch, batch.size());
            rows.insert(rows.end(), batch.begin(), batch.end());
        });
        bool postedHandled = false;
        bool postedHandledAtFinish = false;
        connect(&listing, &FolderListing::Finished, this,
                [&] { postedHandledAtFinish = postedHandled; });
        QSignalSpy finished(&listing, &FolderListing::Finished);

        listing.Start({Path("many"), {}});
        QVERIFY(listing.Busy());
        QTimer::singleShot(0, this, [&] { postedHandled = true; });
        QVERIFY(finished.wait(testsupport::kListingTimeoutMs));

        QVERIFY(postedHandledAtFinish);
        QVERIFY(!listing.Busy());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(int(rows.size()), kManyFiles);
        QVERIFY(largestBatch <= size_t(FolderListing::kBatchRows));
        QVERIFY(batches >= kManyFiles / FolderListing::kBatchRows);
        for (int i = 0; i < kManyFiles; ++i) {
            const FolderRow& row = rows[size_t(i)];
            QCOMPARE(row.fileName, ManyName(i));
            QCOMPARE(row.format, QStringLiteral("WAV"));
            QCOMPARE(row.duration, FormatDuration(ManySeconds(i) * 1000));
            QCOMPARE(row.size, FormatFileSize(QFileInfo(Path("many/" + ManyName(i))).size()));
        }
    }

    void listsTheReadableFormatsTheRequestAccepts()
    {
        struct Case
        {
            const char* what;
            std::function<bool(const QString&)> accept;
            QStringList names;
        };
        const Case cases[] = {
            {"every readable format, in name order without case",
             {},
             {"a.wav", "B.ogg", "c.MP3", "d.wma", "e.flac"}},
            {"wav and mp3 only",
             [](const QString& format) { return format == "WAV" || format == "MP3"; },
             {"a.wav", "c.MP3"}},
        };
        for (const Case& c : cases) {
            FolderListing listing;
            std::vector<FolderRow> rows;
            connect(&listing, &FolderListing::RowsRead, this,
                    [&](const std::vector<FolderRow>& batch) {
                        rows.insert(rows.end(), batch.begin(), batch.end());
                    });
            QSignalSpy finished(&listing, &FolderListing::Finished);
            listing.Start({Path("mixed"), c.accept});
            QVERIFY2(finished.wait(testsupport::kListingTimeoutMs), c.what);
            QCOMPARE(Names(rows), c.names);
        }
    }

    void aFolderClickedDuringAListingCancelsIt()
    {
        TSourcePanel panel(SourcePanelConfig{});
        QSignalSpy finished(&panel, &TSourcePanel::ListingFinished);
        QSignalSpy inserted(panel.FolderList()->model(), &QAbstractItemModel::rowsInserted);
        panel.SetTreeFolder(Path("many"));
        panel.ListFolder();
        QVERIFY(inserted.wait(testsupport::kListingTimeoutMs));
        const int firstRows = panel.FolderList()->topLevelItemCount();
        QVERIFY(panel.Listing());
        QVERIFY(firstRows > 0 && firstRows < kManyFiles);

        // As a user's click does: the tree's current folder changes and the panel lists it.
        QVERIFY(panel.Tree()->SelectFolder(Path("few")));
        QCOMPARE(panel.FolderList()->topLevelItemCount(), 0);
        QVERIFY(panel.Listing());
        QVERIFY(finished.wait(testsupport::kListingTimeoutMs));
        QCoreApplication::sendPostedEvents();

        // Rows leave the folder list only when a listing starts, so a late row of the first
        // folder would still be here.
        QCOMPARE(Column0(panel.FolderList()), QStringList({"s1.wav", "s2.wav"}));
        QCOMPARE(panel.CurrentFolder(), Path("few/"));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!panel.Listing());
    }

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

QTEST_MAIN(FolderListingQTest)
#include "FolderListingQTest.moc"
