#include "LookupFuzzEntry.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

void Replay(const char* folder, const std::function<void(const uint8_t*, size_t)>& entry)
{
    const QDir corpus(QStringLiteral(VIREO_TEST_DATA "/") + folder);
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_GE(files.size(), 5) << folder;
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray data = file.readAll();
        SCOPED_TRACE(name.toStdString());
        entry(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    }
}

} // namespace

// Every file of the seed corpora goes through the fuzz entries, whose checks abort on a broken
// promise of the parser.
TEST(LookupFuzzCorpus, EveryCddbAnswerIsParsedSafely)
{
    Replay("cddb-corpus", FuzzCddbAnswer);
}

TEST(LookupFuzzCorpus, EveryDbarAnswerIsParsedSafely)
{
    Replay("dbar-corpus", FuzzDbarAnswer);
}

TEST(LookupFuzzCorpus, EveryMusicBrainzAnswerIsParsedSafely)
{
    Replay("musicbrainz-corpus", FuzzMusicBrainzAnswer);
}
