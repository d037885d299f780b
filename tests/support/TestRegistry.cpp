#include "support/TestRegistry.h"

#include "platform/ComponentFile.h"

namespace testsupport {

namespace {
constexpr char kVariable[] = "VIREO_COMPONENT_REGISTRY";
}

TestRegistry::TestRegistry(Pavo pavo)
    : hadPrevious_(qEnvironmentVariableIsSet(kVariable)), previous_(qgetenv(kVariable))
{
    if (!dir_.isValid()) return;
    qputenv(kVariable, RegistryPath().toLocal8Bit());
    if (pavo == Pavo::Register)
        result_ = platform::RegisterComponentFileResult(PavoLibrary(), true);
}

TestRegistry::~TestRegistry()
{
    if (hadPrevious_)
        qputenv(kVariable, previous_);
    else
        qunsetenv(kVariable);
}

QString TestRegistry::PavoLibrary()
{
    return QStringLiteral(VIREO_BINARY_DIR "/libPAVO.so");
}

} // namespace testsupport
