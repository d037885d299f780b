#include "support/Junk.h"

#include <QFile>
#include <algorithm>

namespace testsupport {

bool WriteJunk(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray line("this is not a sound file at all\n");
    for (qint64 left = bytes; left > 0; left -= line.size())
        if (file.write(line.constData(), std::min<qint64>(left, line.size())) < 0) return false;
    file.close();
    return file.size() == bytes;
}

} // namespace testsupport
