#include "SheetFuzzEntry.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Every sheet of the seed corpus goes through the fuzz entry: real-world, damaged and hostile
// sheets must neither crash nor hang the reader.
TEST(SheetFuzzCorpus, EveryCorpusSheetIsReadSafely)
{
    const QDir corpus(QStringLiteral(VIREO_TEST_DATA "/sheet-corpus"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_GE(files.size(), 10);
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray data = file.readAll();
        SCOPED_TRACE(name.toStdString());
        FuzzSheetInput(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    }
}
