#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Points VIREO_COMPONENT_REGISTRY at a registry file in a temporary folder of its own, with the
// built libPAVO.so registered into it unless told otherwise, and restores the variable at its end.
class TestRegistry
{
public:
    enum class Pavo
    {
        Register,
        Leave
    };

    explicit TestRegistry(Pavo pavo = Pavo::Register);
    ~TestRegistry();
    TestRegistry(const TestRegistry&) = delete;
    TestRegistry& operator=(const TestRegistry&) = delete;

    // The registration's result code: 0 and above on success, -1 when nothing was registered.
    long Result() const { return result_; }
    bool Registered() const { return result_ >= 0; }
    QString RegistryPath() const { return FilePath(QStringLiteral("components.ini")); }
    QString Folder() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    static QString PavoLibrary();

private:
    QTemporaryDir dir_;
    bool hadPrevious_ = false;
    QByteArray previous_;
    long result_ = -1;
};

} // namespace testsupport
