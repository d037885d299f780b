#include "shell/StartUp.h"

#include <gtest/gtest.h>

TEST(CommandLine, PathsAreMadeAbsoluteAndTheToolkitsOptionsLeftOut)
{
    const struct Case
    {
        QStringList arguments;
        QStringList paths;
        bool help;
    } cases[] = {
        {{}, {}, false},
        {{"song.wav"}, {"/home/u/song.wav"}, false},
        {{"/music/a.mp3", "../b.ogg", "./c/"}, {"/music/a.mp3", "/home/b.ogg", "/home/u/c"}, false},
        {{"-platform", "offscreen", "x.wav"}, {"/home/u/x.wav"}, false},
        {{"-style=fusion", "--unknown", "x.wav"}, {"/home/u/x.wav"}, false},
        {{"--help"}, {}, true},
        {{"-h", "a.wav"}, {"/home/u/a.wav"}, true},
        {{"--", "-odd name.wav", "--help"}, {"/home/u/-odd name.wav", "/home/u/--help"}, false},
    };
    for (const Case& c : cases) {
        const StartRequest request = ParseCommandLine(c.arguments, QStringLiteral("/home/u"));
        EXPECT_EQ(request.paths, c.paths) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(request.help, c.help) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, UsageNamesTheProgramAndItsHelpOption)
{
    const QString usage = UsageText();
    EXPECT_TRUE(usage.startsWith("Usage: VireoAudioConverter"));
    EXPECT_TRUE(usage.contains("--help"));
}
