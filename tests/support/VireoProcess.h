#pragma once
// The built vireo command run as a user runs it, for the command-line tests.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

struct VireoResult
{
    int exitCode = -1; // -1 when it crashed
    QString out;
    QString err;
};

// Runs bin/vireo with the arguments to its end, in `workingFolder` when one is given, with the
// environment of the test plus `extra`.
VireoResult RunVireo(const QStringList& arguments, const QString& workingFolder = QString(),
                     const QProcessEnvironment& extra = QProcessEnvironment());

} // namespace testsupport
