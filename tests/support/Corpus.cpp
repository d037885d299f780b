#include "support/Corpus.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

int ReplayCorpus(const QString& folder, FuzzEntry entry)
{
    const QDir corpus(folder);
    const QStringList files = corpus.entryList(QDir::Files);
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray data = file.readAll();
        SCOPED_TRACE(name.toStdString());
        entry(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    }
    return int(files.size());
}

} // namespace testsupport
