#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Replays the INI fuzz corpus through the fuzz entry, so every build checks it without clang.
TEST(IniCorpus, EveryInputParsesAndRoundTrips)
{
    const QDir corpus(QStringLiteral(VIREO_TEST_DATA "/ini-corpus"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()),
                                         size_t(data.size())),
                  0)
            << name.toStdString();
    }
}
