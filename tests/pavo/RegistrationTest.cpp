#include "com/ClassFactory.h"
#include "com/Create.h"
#include "com/Registry.h"
#include "pavo/PavoInterface.h"
#include "platform/ComponentFile.h"
#include "platform/SharedLibrary.h"
#include "support/Pavo.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using namespace pavo;

TEST(PavoRegistration, RegistersEveryClassWithItsLibraryAndStatusBits)
{
    testsupport::TestRegistry registration;
    ASSERT_EQ(registration.Result(), 0);
    com::ComponentRegistry registry(registration.RegistryPath());
    ASSERT_TRUE(registry.Load());
    EXPECT_TRUE(registry.HasTypeLib(kLibId, QStringLiteral("1.0")));

    struct Case
    {
        com::Guid classId;
        const char* progId;
        const char* name;
        bool control;
        uint32_t miscStatus;
    };
    const Case cases[] = {
        {kClsidPAVO, kProgIdPAVO, "PAVO Control", true, 0x20191},
        {kClsidPAVOI, kProgIdPAVOI, "PAVOI Control", true, 0x20591},
        {kClsidPAVOPropPage, kProgIdPAVOPropPage, "PAVO Property Page", false, 0},
        {kClsidPAVOIPropPage, kProgIdPAVOIPropPage, "PAVOI Property Page", false, 0},
    };
    const QString library = QFileInfo(testsupport::TestRegistry::PavoLibrary()).canonicalFilePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        const auto entry = registry.FindClass(c.classId);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->progId, QString::fromLatin1(c.progId));
        EXPECT_EQ(entry->name, QString::fromLatin1(c.name));
        EXPECT_EQ(QFileInfo(entry->library).canonicalFilePath(), library);
        EXPECT_TRUE(QFileInfo(entry->library).isAbsolute());
        EXPECT_EQ(entry->threadingModel, QStringLiteral("Apartment"));
        EXPECT_EQ(entry->typeLibId, kLibId);
        EXPECT_EQ(entry->version, QStringLiteral("1.0"));
        EXPECT_EQ(entry->control, c.control);
        EXPECT_EQ(entry->miscStatus, c.miscStatus);
        EXPECT_EQ(registry.ClassOfProgId(QString::fromLatin1(c.progId)), c.classId);
    }
}

TEST(PavoRegistration, BothControlsAreCreatedByProgramIdentifierAndUnregisteringRemovesThem)
{
    testsupport::TestRegistry registration;
    ASSERT_EQ(registration.Result(), 0);
    const struct
    {
        const char* progId;
        com::Guid dispatchIid;
    } controls[] = {{kProgIdPAVO, kIidDPAVO}, {kProgIdPAVOI, kIidDPAVOI}};
    for (const auto& control : controls) {
        com::Ptr<com::IDispatch> object;
        QString error;
        ASSERT_EQ(com::CreateInstance(QString::fromLatin1(control.progId), control.dispatchIid,
                                      object.Out(), &error),
                  com::kOk)
            << error.toStdString();
        EXPECT_TRUE(object);
        // Each control answers only its own dispatch interface.
        const com::Guid other = control.dispatchIid == kIidDPAVO ? kIidDPAVOI : kIidDPAVO;
        EXPECT_FALSE(object.Query<com::IDispatch>(other));
    }
    com::Ptr<com::IUnknown> page;
    EXPECT_EQ(com::CreateInstance(kClsidPAVOPropPage, com::kIidUnknown, page.Out()), com::kOk);

    ASSERT_EQ(
        platform::RegisterComponentFileResult(testsupport::TestRegistry::PavoLibrary(), false), 0);
    com::ComponentRegistry registry(registration.RegistryPath());
    ASSERT_TRUE(registry.Load());
    EXPECT_FALSE(registry.HasTypeLib(kLibId, QStringLiteral("1.0")));
    for (const com::Guid& id : {kClsidPAVO, kClsidPAVOI, kClsidPAVOPropPage, kClsidPAVOIPropPage})
        EXPECT_FALSE(registry.HasClass(id));
    EXPECT_FALSE(registry.ClassOfProgId(QString::fromLatin1(kProgIdPAVO)));
    com::Ptr<com::IDispatch> object;
    QString error;
    EXPECT_EQ(
        com::CreateInstance(QString::fromLatin1(kProgIdPAVO), kIidDPAVO, object.Out(), &error),
        com::kInvalidClassString);
    EXPECT_TRUE(error.contains(QLatin1String(kProgIdPAVO)));
    EXPECT_EQ(com::CreateInstance(kClsidPAVO, kIidDPAVO, object.Out()), com::kClassNotRegistered);
}

TEST(PavoRegistration, AnUnwritableRegistryGivesTheTypeLibraryFailure)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray previous = qgetenv("VIREO_COMPONENT_REGISTRY");
    // The registry's folder would have to be made inside a plain file.
    qputenv("VIREO_COMPONENT_REGISTRY", (blocker.fileName() + "/sub/components.ini").toLocal8Bit());
    const long result =
        platform::RegisterComponentFileResult(testsupport::TestRegistry::PavoLibrary(), true);
    qputenv("VIREO_COMPONENT_REGISTRY", previous);
    EXPECT_EQ(uint32_t(result), 0x80040200u);
}

TEST(PavoRegistration, CanUnloadOnlyWithoutLiveObjectsAndLocks)
{
    testsupport::TestRegistry registration;
    ASSERT_EQ(registration.Result(), 0);
    platform::SharedLibrary library(testsupport::TestRegistry::PavoLibrary());
    const auto canUnload =
        reinterpret_cast<com::DllCanUnloadNowFunction>(library.Resolve("DllCanUnloadNow"));
    const auto getClassObject =
        reinterpret_cast<com::DllGetClassObjectFunction>(library.Resolve("DllGetClassObject"));
    ASSERT_TRUE(canUnload && getClassObject);
    EXPECT_EQ(canUnload(), com::kOk);

    com::Ptr<com::IClassFactory> factory;
    ASSERT_EQ(getClassObject(&kClsidPAVOI, &com::kIidClassFactory, factory.Out()), com::kOk);
    EXPECT_EQ(canUnload(), com::kFalse);
    com::Ptr<com::IDispatch> control;
    ASSERT_EQ(factory->CreateInstance(kIidDPAVOI, control.Out()), com::kOk);
    factory->LockServer(true);
    factory.Reset();
    EXPECT_EQ(canUnload(), com::kFalse);
    control.Reset();
    EXPECT_EQ(canUnload(), com::kFalse); // the lock still holds
    ASSERT_EQ(getClassObject(&kClsidPAVOI, &com::kIidClassFactory, factory.Out()), com::kOk);
    factory->LockServer(false);
    factory.Reset();
    EXPECT_EQ(canUnload(), com::kOk);

    com::Ptr<com::IUnknown> none;
    const com::Guid unknownClass = com::Guid::createUuid();
    EXPECT_EQ(getClassObject(&unknownClass, &com::kIidClassFactory, none.Out()),
              com::kClassNotAvailable);
}

TEST(PavoRegistration, RegsvrToolRegistersUnregistersAndFailsOnAMissingLibrary)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString registryPath = dir.filePath(QStringLiteral("components.ini"));
    environment.insert(QStringLiteral("VIREO_COMPONENT_REGISTRY"), registryPath);
    const auto run = [&](const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(VIREO_BINARY_DIR "/vireo-regsvr"), arguments);
        tool.waitForFinished();
        return std::make_pair(tool.exitCode(),
                              QString::fromLocal8Bit(tool.readAllStandardOutput()));
    };
    const QString library = testsupport::TestRegistry::PavoLibrary();
    auto [code, output] = run({library});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(output.contains(QStringLiteral("0x00000000"))) << output.toStdString();
    com::ComponentRegistry registry(registryPath);
    ASSERT_TRUE(registry.Load());
    EXPECT_TRUE(registry.HasClass(kClsidPAVO));

    std::tie(code, output) = run({QStringLiteral("-u"), library});
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(registry.Load());
    EXPECT_FALSE(registry.HasClass(kClsidPAVO));

    std::tie(code, output) = run({dir.filePath(QStringLiteral("missing.so"))});
    EXPECT_NE(code, 0);
    std::tie(code, output) = run({});
    EXPECT_NE(code, 0);
}

} // namespace
