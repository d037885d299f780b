#include "support/FuzzCorpus.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

void ReplayFuzzCorpus(const QString& corpus, FuzzEntry entry, int atLeast)
{
    const QDir folder(QStringLiteral(VIREO_TEST_DATA "/") + corpus);
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_GE(files.size(), atLeast) << corpus.toStdString();
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray data = file.readAll();
        EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())), 0)
            << name.toStdString();
    }
}

} // namespace testsupport
