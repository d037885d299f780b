#include "com/ClassFactory.h"
#include "com/ConnectionPoint.h"
#include "com/Create.h"
#include "com/Registry.h"
#include "com/Variant.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace com;

TEST(Variant, ConvertsBetweenNumbersAndKeepsTextApart)
{
    struct Case
    {
        Variant value;
        std::optional<int16_t> int16;
        std::optional<int32_t> int32;
        std::optional<double> real;
        std::optional<bool> truth;
    };
    const Case cases[] = {
        {Variant(int16_t(-7)), -7, -7, -7.0, true},
        {Variant(int32_t(70000)), std::nullopt, 70000, 70000.0, true},
        {Variant(2.5), 2, 2, 2.5, true}, // halves go to the even neighbour
        {Variant(3.5), 4, 4, 3.5, true},
        {Variant(1e12), std::nullopt, std::nullopt, 1e12, true},
        {Variant(true), -1, -1, -1.0, true},
        {Variant(false), 0, 0, 0.0, false},
        {Variant(QStringLiteral("12")), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {Variant(), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.value.GetType()));
        EXPECT_EQ(c.value.ToInt16(), c.int16);
        EXPECT_EQ(c.value.ToInt32(), c.int32);
        EXPECT_EQ(c.value.ToDouble(), c.real);
        EXPECT_EQ(c.value.ToBool(), c.truth);
    }
    EXPECT_EQ(Variant("text").ToString(), QStringLiteral("text"));
    EXPECT_FALSE(Variant(int32_t(1)).ToString());
}

TEST(ComponentRegistry, MapsClassesAndProgramIdentifiersAndRemovesThemTogether)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep/folder/components.ini"));
    const Guid classId = Guid::createUuid();
    const Guid other = Guid::createUuid();
    {
        ComponentRegistry registry(path);
        ASSERT_TRUE(registry.Load());
        ClassRegistration entry;
        entry.classId = classId;
        entry.progId = QStringLiteral("Test.Thing.1");
        entry.name = QStringLiteral("Thing");
        entry.library = QStringLiteral("/lib/libthing.so");
        entry.control = true;
        entry.miscStatus = 0x20591;
        registry.AddClass(entry);
        entry.classId = other;
        entry.progId = QStringLiteral("Test.Other.1");
        registry.AddClass(entry);
        ASSERT_TRUE(registry.Save());
    }
    ComponentRegistry registry(path);
    ASSERT_TRUE(registry.Load());
    const auto found = registry.FindClass(classId);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->library, QStringLiteral("/lib/libthing.so"));
    EXPECT_EQ(found->miscStatus, 0x20591u);
    // Program identifiers are compared without case, as registry keys are.
    EXPECT_EQ(registry.ClassOfProgId(QStringLiteral("test.thing.1")), classId);
    registry.RemoveClass(classId);
    EXPECT_FALSE(registry.HasClass(classId));
    EXPECT_FALSE(registry.ClassOfProgId(QStringLiteral("Test.Thing.1")));
    EXPECT_TRUE(registry.HasClass(other));
    EXPECT_EQ(registry.ClassOfProgId(QStringLiteral("Test.Other.1")), other);
}

// A minimal dispatch object for the factory and the event source.
class Recorder final : public Object<IDispatch>
{
public:
    HResult Invoke(DispId member, InvokeKind, const std::vector<Variant>& args, Variant*) override
    {
        calls.emplace_back(member, args);
        return kOk;
    }
    std::vector<std::pair<DispId, std::vector<Variant>>> calls;
};

TEST(ClassFactory, CountsObjectsAndLocksForTheModule)
{
    EXPECT_TRUE(ModuleCanUnload());
    auto* factory = new ClassFactory<Recorder>();
    Ptr<IDispatch> object;
    ASSERT_EQ(factory->CreateInstance(kIidDispatch, object.Out()), kOk);
    Ptr<IUnknown> none;
    EXPECT_EQ(factory->CreateInstance(kIidClassFactory, none.Out()), kNoInterface);
    factory->LockServer(true);
    factory->Release();
    EXPECT_FALSE(ModuleCanUnload());
    object.Reset();
    EXPECT_FALSE(ModuleCanUnload());
    ModuleRelease(); // the lock taken through the factory
    EXPECT_TRUE(ModuleCanUnload());
}

class Owner final : public IUnknown
{
public:
    HResult QueryInterface(const Guid&, void** object) override
    {
        return *object = nullptr, kNoInterface;
    }
    uint32_t AddRef() override { return ++count; }
    uint32_t Release() override { return --count; }
    uint32_t count = 1;
};

TEST(EventSource, CallsEachAdvisedSinkUntilItIsUnadvised)
{
    Owner owner;
    EventSource source(owner);
    auto* first = new Recorder;
    auto* second = new Recorder;
    uint32_t firstCookie = 0, secondCookie = 0;
    ASSERT_EQ(source.Advise(first, &firstCookie), kOk);
    ASSERT_EQ(source.Advise(second, &secondCookie), kOk);
    EXPECT_NE(firstCookie, secondCookie);
    source.Fire(1, {Variant(10.0), Variant(20.0)});
    EXPECT_EQ(source.Unadvise(firstCookie), kOk);
    EXPECT_EQ(source.Unadvise(firstCookie), kNoAdvise);
    source.Fire(2, {Variant(QStringLiteral("late"))});
    ASSERT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(first->calls[0].first, 1);
    EXPECT_EQ(first->calls[0].second, (std::vector<Variant>{Variant(10.0), Variant(20.0)}));
    ASSERT_EQ(second->calls.size(), 2u);
    EXPECT_EQ(second->calls[1].second, std::vector<Variant>{Variant(QStringLiteral("late"))});
    // The source shares its owner's count.
    source.AddRef();
    EXPECT_EQ(owner.count, 2u);
    source.Release();
    EXPECT_EQ(source.Unadvise(secondCookie), kOk);
    first->Release();
    second->Release();
}

TEST(CreateInstance, NamesWhatIsMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("components.ini"));
    const QByteArray previous = qgetenv("VIREO_COMPONENT_REGISTRY");
    qputenv("VIREO_COMPONENT_REGISTRY", path.toLocal8Bit());
    const Guid registered = Guid::createUuid();
    {
        ComponentRegistry registry;
        ClassRegistration entry;
        entry.classId = registered;
        entry.progId = QStringLiteral("Test.Gone.1");
        entry.library = dir.filePath(QStringLiteral("libgone.so"));
        registry.AddClass(entry);
        ASSERT_TRUE(registry.Save());
    }
    Ptr<IDispatch> object;
    QString error;
    EXPECT_EQ(CreateInstance(Guid::createUuid(), kIidDispatch, object.Out(), &error),
              kClassNotRegistered);
    EXPECT_TRUE(error.contains(QStringLiteral("not registered")));
    EXPECT_EQ(CreateInstance(QStringLiteral("Test.Gone.1"), kIidDispatch, object.Out(), &error),
              kLibraryNotFound);
    EXPECT_TRUE(error.contains(QStringLiteral("libgone.so")));
    EXPECT_EQ(CreateInstance(QStringLiteral("No.Such.1"), kIidDispatch, object.Out(), &error),
              kInvalidClassString);
    EXPECT_FALSE(object);
    qputenv("VIREO_COMPONENT_REGISTRY", previous);
}

} // namespace
