#include "support/Junk.h"
#include "support/Media.h"
#include "support/Timeouts.h"
#include "support/Tone.h"
#include "widgets/ReportList.h"
#include "widgets/SourcePanel.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Source
{
    const char* name;
    AVCodecID codec;
    const char* format; // as the Format column shows it
};

// One file of each kind the reader decodes beyond the four component formats.
const Source kSources[] = {
    {"a.flac", AV_CODEC_ID_FLAC, "FLAC"},  {"b.aiff", AV_CODEC_ID_PCM_S16BE, "AIFF"},
    {"c.au", AV_CODEC_ID_PCM_S16BE, "AU"}, {"d.m4a", AV_CODEC_ID_AAC, "M4A"},
    {"e.ac3", AV_CODEC_ID_AC3, "AC3"},     {"f.wv", AV_CODEC_ID_WAVPACK, "WV"},
    {"g.opus", AV_CODEC_ID_OPUS, "OPUS"},  {"h.3gp", AV_CODEC_ID_AAC, "3GP"},
    {"i.ogg", AV_CODEC_ID_VORBIS, "OGG"},  {"j.wma", AV_CODEC_ID_WMAV2, "WMA"},
    {"k.aac", AV_CODEC_ID_AAC, "AAC"},
};

QStringList Column(QTreeWidget* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

} // namespace

class SourceFormatsQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        for (const Source& source : kSources) {
            const QString path = dir_.filePath(QString::fromLatin1(source.name));
            // Opus wants 48 kHz; the others take CD rate.
            const int rate = source.codec == AV_CODEC_ID_OPUS ? 48000 : 44100;
            if (!CanWrite(path, source.codec)) continue;
            WriteMedia(path, {{AVMEDIA_TYPE_AUDIO, source.codec, rate, 2, 440.0}}, 1.0);
            expected_.emplace_back(QString::fromLatin1(source.name),
                                   QString::fromLatin1(source.format));
        }
        QVERIFY(testsupport::WriteWavTone(dir_.filePath("z.wav"), 22050, 2, 22050));
        expected_.emplace_back("z.wav", "WAV");
        // Decodable, but not under a name taken as a source; and no audio at all.
        QVERIFY(QFile::copy(dir_.filePath("a.flac"), dir_.filePath("x.xyz")));
        QVERIFY(QFile::copy(dir_.filePath("d.m4a"), dir_.filePath("y.mp4")));
        QVERIFY(testsupport::WriteJunk(dir_.filePath("notes.txt")));
    }

    void listsEveryDecodableFormatWithItsName()
    {
        QVERIFY(expected_.size() >= 8);
        TSourcePanel panel(SourcePanelConfig{});
        List(panel);
        QStringList names, formats;
        for (const auto& [name, format] : expected_) {
            names << name;
            formats << format;
        }
        QCOMPARE(Column(panel.FolderList(), 0), names);
        QCOMPARE(Column(panel.FolderList(), 1), formats);
        for (int row = 0; row < panel.FolderList()->topLevelItemCount(); ++row)
            QCOMPARE(panel.FolderList()->topLevelItem(row)->text(2),
                     QStringLiteral("00 : 00 : 01"));
        panel.btnAddAllClick();
        QCOMPARE(panel.JobCount(), int(expected_.size()));
        QCOMPARE(panel.JobCaption(0), dir_.filePath("a.flac"));
    }

    void aFormatRuleOfTheWindowStillHolds()
    {
        SourcePanelConfig config;
        config.acceptFormat = [](const QString& format) { return format == "WMA"; };
        TSourcePanel panel(config);
        List(panel);
        const QStringList wma =
            CanWrite("j.wma", AV_CODEC_ID_WMAV2) ? QStringList{"j.wma"} : QStringList{};
        QCOMPARE(Column(panel.FolderList(), 0), wma);
    }

private:
    void List(TSourcePanel& panel)
    {
        panel.SetTreeFolder(dir_.path());
        QSignalSpy finished(&panel, &TSourcePanel::ListingFinished);
        panel.ListFolder();
        if (panel.Listing()) QVERIFY(finished.wait(testsupport::kListingTimeoutMs));
    }

    QTemporaryDir dir_;
    std::vector<std::pair<QString, QString>> expected_;
};

QTEST_MAIN(SourceFormatsQTest)
#include "SourceFormatsQTest.moc"
