// What a user of the command line meets first: output folders, existing targets, folders as
// arguments, the version, help per subcommand, bad values named, and the progress line on a
// terminal (run under a pseudo-terminal) against a pipe.
#include "support/Decode.h"
#include "support/Tone.h"
#include "support/VireoProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRate = 44100;

using testsupport::RunVireo;

class VireoCommandLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QFile settings(dir_.filePath("settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[OutputPath]\nConvertAddNew=1\nConvertSaveToAppointed=0\n");
    }
    QString Tone(const QString& name, int64_t frames)
    {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(testsupport::WriteWavTone(path, kRate, 2, frames));
        return path;
    }
    QStringList Convert(const QStringList& arguments) const
    {
        return QStringList{"convert", "--settings", dir_.filePath("settings.ini")} + arguments;
    }

    QTemporaryDir dir_;
};

TEST_F(VireoCommandLine, OutputFolderOverwriteAndSkipExisting)
{
    const QString source = Tone("a.wav", kRate);
    const QString out = dir_.filePath("out/deeper");
    auto run = RunVireo(Convert({"--to", "WAV", "-o", out, source}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(out + "/a.wav: done")) << run.out.toStdString();
    // A second run adds " New" as the settings say; --overwrite does not.
    run = RunVireo(Convert({"--to", "WAV", "--output-dir", out, source}));
    EXPECT_TRUE(QFileInfo::exists(out + "/a New.wav")) << run.out.toStdString();
    run = RunVireo(Convert({"--to", "WAV", "-o", out, "--overwrite", source}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{"a New.wav", "a.wav"}));
    // --skip-existing leaves out what is there and converts the rest, then counts both.
    const QString other = Tone("b.wav", kRate);
    run = RunVireo(Convert({"--to", "WAV", "-o", out, "--skip-existing", source, other}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(source + ": skipped, " + out + "/a.wav exists"))
        << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + "/b.wav"));
    EXPECT_TRUE(QRegularExpression("\\n?1 done, 0 failed, 1 skipped in 0:\\d\\d\\n$")
                    .match(run.out)
                    .hasMatch())
        << run.out.toStdString();
    run = RunVireo(Convert({"--to", "WAV", "--overwrite", "--skip-existing", source}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("exclude each other")) << run.err.toStdString();
}

TEST_F(VireoCommandLine, FoldersWithRecursiveGiveTheirAudioFiles)
{
    Tone("music/one.wav", kRate / 4);
    Tone("music/disc 2/two.wav", kRate / 4);
    QFile notes(dir_.filePath("music/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    const QString out = dir_.filePath("flat");
    auto run = RunVireo(Convert({"--to", "WAV", "-o", out, dir_.filePath("music")}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("is a folder (give -r")) << run.err.toStdString();
    run = RunVireo(Convert({"--to", "WAV", "-r", "-o", out, dir_.filePath("music")}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{"one.wav", "two.wav"}));
    EXPECT_TRUE(run.out.contains("2 done, 0 failed, 0 skipped in")) << run.out.toStdString();
}

TEST_F(VireoCommandLine, VersionHelpPerSubcommandAndBadValuesNamed)
{
    auto run = RunVireo({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(QRegularExpression("^vireo \\(Vireo Audio Converter\\) \\d+\\.\\d+\\n$")
                    .match(run.out)
                    .hasMatch())
        << run.out.toStdString();
    for (const char* command : {"convert", "split", "join", "rip"}) {
        run = RunVireo({"help", command});
        EXPECT_EQ(run.exitCode, 0) << command;
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: vireo %1").arg(command)))
            << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("--output-dir")) << command;
    }
    run = RunVireo({"help", "nosuch"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("unknown subcommand nosuch"));

    const QString source = Tone("v.wav", kRate / 10);
    struct Case
    {
        QStringList arguments;
        const char* said;
    };
    const Case cases[] = {
        {Convert({"--to", "MP4", source}), "--to MP4: not a target format; give one of WAV, MP3"},
        {Convert({"--to", "WAV", "--jobs", "zero", source}), "--jobs zero:"},
        {{"join", "--to", "FLAC", source, source}, "--to FLAC: give WAV, MP3, OGG or WMA"},
        {{"rip", "--drive", source, "--to", "AIFF"},
         "--to AIFF: give WAV, MP3, OGG, WMA, FLAC or OPUS"},
        {{"rip", "--drive", source, "--mode", "slow"}, "--mode slow:"},
        {{"rip", "--drive", source, "--tracks", "x"}, "--tracks x:"},
        {{"join", "--overwrite", "--skip-existing", source, source}, "exclude each other"},
        {{"rip", "--drive", source, "--overwrite", "--skip-existing"}, "exclude each other"},
    };
    for (const Case& c : cases) {
        run = RunVireo(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.said;
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
    }
}

TEST_F(VireoCommandLine, JoinTakesAnOutputFolder)
{
    const QString a = Tone("a.wav", kRate / 2), b = Tone("b.wav", kRate / 2);
    const QString out = dir_.filePath("merged");
    const auto run = RunVireo({"join", "-o", out, a, b});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList written = QDir(out).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1) << run.out.toStdString();
    EXPECT_EQ(run.out, out + '/' + written[0] + '\n');
    EXPECT_EQ(testsupport::DecodeWithFFmpeg(out + '/' + written[0]).frames, kRate);
}

// The merged file is named by the moment of the merge: with --skip-existing a merge whose name
// is taken is left out, with the words convert uses; without it the name gets " New".
TEST_F(VireoCommandLine, JoinSkipsAMergeWhoseFileExists)
{
    const QString a = Tone("a.wav", kRate / 2), b = Tone("b.wav", kRate / 2);
    const QString out = dir_.filePath("merged");
    ASSERT_TRUE(QDir().mkpath(out));
    // Every name the merge could take while this test runs.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int second = -1; second <= 30; ++second) {
        const QString name =
            out + now.addSecs(second).toString("'/Merged 'yyyy-MM-dd HH-mm-ss'.wav'");
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
        taken << name;
    }
    auto run = RunVireo({"join", "-o", out, "--skip-existing", a, b});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QRegularExpressionMatch said =
        QRegularExpression("^merge: skipped, (.+) exists\n$").match(run.out);
    ASSERT_TRUE(said.hasMatch()) << run.out.toStdString();
    EXPECT_TRUE(taken.contains(said.captured(1))) << run.out.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), taken.size());
    QFile kept(said.captured(1));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");

    run = RunVireo({"join", "-o", out, a, b});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith(" New.wav\n")) << run.out.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), taken.size() + 1);
}

// With no settings file yet, merges and rips go to the user's music folder.
TEST_F(VireoCommandLine, AFirstStartWritesIntoTheMusicFolder)
{
    QDir home(dir_.filePath("home"));
    ASSERT_TRUE(home.mkpath("Songs"));
    ASSERT_TRUE(home.mkpath("config"));
    QFile userDirs(home.filePath("config/user-dirs.dirs"));
    ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
    userDirs.write("XDG_MUSIC_DIR=\"$HOME/Songs\"\n");
    userDirs.close();
    QProcessEnvironment user;
    user.insert("HOME", home.path());
    user.insert("XDG_CONFIG_HOME", home.filePath("config"));
    const QString a = Tone("a.wav", kRate / 2), b = Tone("b.wav", kRate / 2);
    const auto joined = RunVireo({"join", a, b}, {}, user);
    ASSERT_EQ(joined.exitCode, 0) << joined.err.toStdString();
    EXPECT_TRUE(joined.out.startsWith(home.filePath("Songs") + "/Merged "))
        << joined.out.toStdString();
    // The settings went to the config home, not beside the program.
    EXPECT_TRUE(QFileInfo(home.filePath("config/VireoAudioConverter")).isDir());
}

// Runs vireo with its output on a pseudo-terminal of `columns` columns; all it wrote there.
QString RunOnTerminal(const QStringList& arguments, int columns, int* exitCode)
{
    winsize size = {};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    int terminal = -1;
    std::vector<QByteArray> words;
    words.push_back(QByteArrayLiteral(VIREO_BINARY_DIR "/vireo"));
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    QByteArray output;
    if (child > 0) {
        char buffer[4096];
        for (;;) {
            pollfd ready = {terminal, POLLIN, 0};
            if (poll(&ready, 1, 120000) <= 0) break;
            const ssize_t got = read(terminal, buffer, sizeof buffer);
            if (got <= 0) break; // EIO once the child has closed its side
            output.append(buffer, got);
        }
        int status = 0;
        waitpid(child, &status, 0);
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        close(terminal);
    }
    return QString::fromLocal8Bit(output);
}

TEST_F(VireoCommandLine, ATerminalSeesTheProgressLineAndAPipeOnlyTheFinalLine)
{
    const QString source = Tone("long.wav", 30 * kRate);
    int exitCode = -1;
    const QString shown =
        RunOnTerminal(Convert({"--to", "MP3", "-o", dir_.filePath("tty"), source}), 100, &exitCode);
    EXPECT_EQ(exitCode, 0) << shown.toStdString();
    // Updates rewrite one line in place: a return, the line, the rest of the line cleared.
    static const QRegularExpression update(
        "\\rlong\\.wav +(\\d+) %(  [\\d.]+x)?(  ETA \\d+:\\d\\d)?\\x1b\\[K");
    QList<int> percents;
    for (auto it = update.globalMatch(shown); it.hasNext();)
        percents << it.next().captured(1).toInt();
    EXPECT_GE(percents.size(), 3) << shown.toStdString();
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QRegularExpression("  [\\d.]+x  ETA \\d+:\\d\\d")))
        << "speed and time left: " << shown.toStdString();
    // The live line is cleared before the one final line, which stays.
    const QString final = source + " -> " + dir_.filePath("tty/long.mp3") + ": done";
    EXPECT_TRUE(shown.endsWith("\r\x1b[K" + final + "\r\n")) << shown.toStdString();
    EXPECT_EQ(shown.count(final), 1);
    for (const QString& line : shown.split("\r\n", Qt::SkipEmptyParts))
        for (const QString& drawn : line.split('\r', Qt::SkipEmptyParts))
            EXPECT_LT(drawn.size(), 100 + 3) << "never wider than the terminal";

    const auto piped = RunVireo(Convert({"--to", "MP3", "-o", dir_.filePath("pipe"), source}));
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.out, source + " -> " + dir_.filePath("pipe/long.mp3") + ": done\n");
}

TEST_F(VireoCommandLine, SeveralJobsShareTheLineAndSplitShowsEachPiece)
{
    const QString a = Tone("x/a.wav", 20 * kRate), b = Tone("x/b.wav", 20 * kRate);
    int exitCode = -1;
    const QString shown = RunOnTerminal(
        Convert({"--to", "MP3", "-j", "2", "-o", dir_.filePath("jobs"), a, b}), 200, &exitCode);
    EXPECT_EQ(exitCode, 0) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QRegularExpression("a\\.wav +\\d+ %[^\\r]* \\| b\\.wav +\\d+ %")))
        << shown.toStdString();
    EXPECT_TRUE(
        shown.contains(QRegularExpression("\\r\\n2 done, 0 failed, 0 skipped in 0:\\d\\d\\r\\n$")))
        << shown.toStdString();

    const QString split =
        RunOnTerminal({"split", "--at", "0:10", "-o", dir_.filePath("pieces"), a}, 100, &exitCode);
    EXPECT_EQ(exitCode, 0) << split.toStdString();
    EXPECT_TRUE(split.contains("\rpiece 0 ")) << split.toStdString();
    EXPECT_TRUE(split.contains("\rpiece 1 ")) << split.toStdString();
    EXPECT_TRUE(split.contains(dir_.filePath("pieces/a-Splitted1.wav") + "\r\n"));
}

} // namespace
