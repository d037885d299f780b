// Installs the build into a temporary prefix and runs the installed program and tools from
// there, with a component registry of the test's own.

#include "support/Decode.h"
#include "support/Tone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr int kRate = 22050;
constexpr int kRunMs = 120000;

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "InstallTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct Result
{
    int exitCode = -1;
    QString output;
};

Result RunTool(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Result result;
    if (!process.waitForStarted() || !process.waitForFinished(kRunMs)) {
        process.kill();
        process.waitForFinished();
        result.output = QStringLiteral("did not finish: ") + process.errorString();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// One installation shared by the tests of this program.
class Installed : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        App();
        dir_ = new QTemporaryDir;
        prefix_ = dir_->filePath("prefix");
        environment_ = new QProcessEnvironment(QProcessEnvironment::systemEnvironment());
        environment_->insert("VIREO_COMPONENT_REGISTRY", dir_->filePath("components.ini"));
        environment_->insert("QT_QPA_PLATFORM", "offscreen");
        environment_->remove("DESTDIR");
        install_ =
            new Result(RunTool(QStringLiteral(VIREO_CMAKE_COMMAND),
                               {"--install", VIREO_BUILD_DIR, "--prefix", prefix_}, *environment_));
    }
    static void TearDownTestSuite()
    {
        delete install_;
        delete environment_;
        delete dir_;
    }

    static QString Prefixed(const QString& path) { return prefix_ + '/' + path; }
    static QString ProgramFolder() { return Prefixed("lib/vireo-audio-converter"); }

    static QTemporaryDir* dir_;
    static QString prefix_;
    static QProcessEnvironment* environment_;
    static Result* install_;
};

QTemporaryDir* Installed::dir_ = nullptr;
QString Installed::prefix_;
QProcessEnvironment* Installed::environment_ = nullptr;
Result* Installed::install_ = nullptr;

TEST(DesktopEntry, PassesTheDesktopsValidator)
{
    App();
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate (desktop-file-utils) is missing";
    const Result result =
        RunTool(validator, {VIREO_SOURCE_DIR "/data/vireo-audio-converter.desktop"},
                QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.trimmed().isEmpty()) << result.output.toStdString();
}

TEST_F(Installed, LaysOutTheProgramItsLinksTheEntryAndTheIcons)
{
    ASSERT_EQ(install_->exitCode, 0) << install_->output.toStdString();
    for (const char* name : {"VireoAudioConverter", "vireo", "vireo-convert"}) {
        const QFileInfo link(Prefixed(QStringLiteral("bin/") + name));
        EXPECT_TRUE(link.isSymLink()) << name;
        EXPECT_TRUE(link.isExecutable()) << name;
        EXPECT_EQ(QFileInfo(link.canonicalFilePath()).absolutePath(),
                  QFileInfo(ProgramFolder()).canonicalFilePath())
            << name;
    }
    EXPECT_TRUE(QFileInfo(ProgramFolder() + "/libPAVO.so").isFile());
    EXPECT_TRUE(QFileInfo(ProgramFolder() + "/vireo-regsvr").isExecutable());
    // The Help buttons open the guide beside the program; its pages find their pictures.
    EXPECT_TRUE(QFileInfo(ProgramFolder() + "/help/index.html").isFile());
    EXPECT_TRUE(QFileInfo(ProgramFolder() + "/help/images/converter.png").isFile());
    EXPECT_TRUE(QFileInfo(Prefixed("share/applications/vireo-audio-converter.desktop")).isFile());
    EXPECT_TRUE(QFileInfo(Prefixed("share/icons/hicolor/scalable/apps/vireo-audio-converter.svg"))
                    .isFile());
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon(Prefixed(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/vireo-audio-converter.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        // Drawn, not blank: the tile's middle is opaque.
        if (!icon.isNull()) {
            EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;
        }
    }
}

TEST_F(Installed, RegistersTheInstalledConversionLibrary)
{
    ASSERT_EQ(install_->exitCode, 0) << install_->output.toStdString();
    QFile registry(dir_->filePath("components.ini"));
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(registry.readAll().contains(
        QFileInfo(ProgramFolder() + "/libPAVO.so").absoluteFilePath().toUtf8()));
}

TEST_F(Installed, ProgramStartsFromThePrefix)
{
    ASSERT_EQ(install_->exitCode, 0) << install_->output.toStdString();
    const Result help = RunTool(Prefixed("bin/VireoAudioConverter"), {"--help"}, *environment_);
    EXPECT_EQ(help.exitCode, 0) << help.output.toStdString();
    EXPECT_TRUE(help.output.startsWith("Usage: VireoAudioConverter")) << help.output.toStdString();
}

TEST_F(Installed, VireoConvertsToAACWithTheInstalledLibrary)
{
    ASSERT_EQ(install_->exitCode, 0) << install_->output.toStdString();
    const QString source = dir_->filePath("tone.wav");
    ASSERT_TRUE(testsupport::WriteWavTone(source, kRate, 2, kRate * 2));
    const Result result =
        RunTool(Prefixed("bin/vireo"), {"convert", "--to", "AAC", source}, *environment_);
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    const auto decoded = testsupport::DecodeWithFFmpeg(dir_->filePath("tone.aac"));
    EXPECT_GT(decoded.frames, kRate * 2 * 9 / 10);
    // The older name runs the same conversion.
    const Result alias =
        RunTool(Prefixed("bin/vireo-convert"), {"--to", "AAC", source}, *environment_);
    EXPECT_EQ(alias.exitCode, 0) << alias.output.toStdString();
    EXPECT_TRUE(QFileInfo(dir_->filePath("tone New.aac")).isFile()) << alias.output.toStdString();
}

// An installed program folder belongs to root: a user's settings go to $XDG_CONFIG_HOME.
TEST_F(Installed, AUserWhoCannotWriteTheProgramFolderKeepsSettingsInTheConfigHome)
{
    ASSERT_EQ(install_->exitCode, 0) << install_->output.toStdString();
    QDir work(dir_->filePath("user"));
    ASSERT_TRUE(work.mkpath("config"));
    ASSERT_TRUE(work.mkpath("data"));
    ASSERT_TRUE(work.mkpath("home"));
    const QString source = work.filePath("tone.wav");
    ASSERT_TRUE(testsupport::WriteWavTone(source, kRate, 1, kRate));
    QProcessEnvironment environment = *environment_;
    environment.insert("XDG_CONFIG_HOME", work.filePath("config"));
    environment.insert("XDG_DATA_HOME", work.filePath("data"));
    environment.insert("HOME", work.filePath("home"));
    QString program = Prefixed("bin/vireo");
    QStringList arguments = {"convert", "--to", "WAV", source};
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (getuid() == 0) {
        // Root writes anywhere: run as nobody, who may read the prefix and write the work folder.
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty()) GTEST_SKIP() << "setpriv is missing";
        for (const QString& folder : {dir_->path(), work.path(), work.filePath("config"),
                                      work.filePath("data"), work.filePath("home")})
            QFile::setPermissions(folder, everyone);
        QFile::setPermissions(source, everyone);
        arguments.prepend(program);
        arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + arguments;
        program = setpriv;
    } else {
        QFile::setPermissions(ProgramFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const Result result = RunTool(program, arguments, environment);
    if (getuid() != 0) QFile::setPermissions(ProgramFolder(), everyone);
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(QFileInfo(work.filePath("config/VireoAudioConverter")).isDir());
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + "/ZULCfg.ini"));
    EXPECT_TRUE(QFileInfo(work.filePath("tone New.wav")).isFile()) << result.output.toStdString();
}

} // namespace
