// playback-bench FILE: plays FILE to its end as the main window does: 400 ms blocks from a file
// object, the equalizer on the "Pop" gains, and at every player tick the sound display drawing
// the spectrum of the samples sounding now. Run it with VIREO_AUDIO_OUTPUT=null and the
// offscreen platform; the caller measures the CPU time. Exits non-zero when nothing plays.
#include "player/AudioPlayer2.h"
#include "widgets/AudioDisplay.h"
#include "widgets/PreviewFeeder.h"

#include <QApplication>
#include <array>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: playback-bench FILE\n");
        return 2;
    }
    audio::TAudioPlayer2 player;
    PreviewFeeder feeder(player, 400, PreviewFeeder::Feeding::Always);
    audio::TAudioDisplay2 display;
    display.resize(243, 102);
    display.show();
    const std::array<float, audio::kBands> pop = {0.273f, 4.091f, 4.636f, 3.545f, 1.909f, 0.0f,
                                                  0.0f,   1.909f, 1.909f, 4.091f, 3.545f, 3.0f};
    player.SetEqualizer(pop);
    QObject::connect(&player, &audio::TAudioPlayer2::OnTimer, &display, [&] {
        display.DrawSamples(player.GetPlayingSamples(display.FFTWindowsSize()));
    });
    QObject::connect(&player, &audio::TAudioPlayer2::OnEndPlay, &app, [&] {
        display.DrawSamples(audio::SampleArray());
        app.quit();
    });
    if (!feeder.Open(QString::fromLocal8Bit(argv[1])) || !feeder.PlayFrom(0)) {
        std::fprintf(stderr, "cannot play %s\n", argv[1]);
        return 1;
    }
    return app.exec();
}
