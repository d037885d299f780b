// Takes the screenshots of the user guide from the program's own windows, filled with a few
// generated tones, and writes them as PNG files into the folder given as the only argument.
// Run through scripts/help-screenshots (offscreen, null audio output, a scratch settings folder).

#include "burner/Burner.h"
#include "burner/BurnerState.h"
#include "burner/Device.h"
#include "convert/Converter.h"
#include "effects/Effects.h"
#include "joiner/Joiner.h"
#include "mainwin/MainWindow.h"
#include "options/Options.h"
#include "ripper/CustomName.h"
#include "ripper/Ripper.h"
#include "settings/SettingsStore.h"
#include "shell/WindowSet.h"
#include "splitter/Splitter.h"
#include "support/CdImage.h"
#include "support/Tone.h"
#include "widgets/SourcePanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Lets listings, timers and queued signals run for a while.
void Settle(int ms = 600)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

bool Save(QWidget* window, const QString& folder, const char* name)
{
    Settle();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
    const bool saved = window->grab().save(path);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

void Click(QWidget* window, const char* name)
{
    if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name)))
        button->click();
}

// Shows a tool window without its modal loop, grabs it, and hides it again.
bool Shot(QWidget* window, const QString& folder, const char* name,
          const std::function<void()>& fill = {})
{
    window->show();
    Settle(300);
    if (fill) fill();
    const bool saved = Save(window, folder, name);
    window->hide();
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vireo-help-shots FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    // The script gives the program a fresh home, so the folder tree shows only the demo folder.
    QTemporaryDir scratch;
    const QString music = QDir::home().filePath("Music");
    QDir().mkpath(music);
    const struct
    {
        const char* name;
        int seconds;
    } tones[] = {{"Morning Walk.wav", 95}, {"Harbour Lights.wav", 184}, {"Last_Train.wav", 141}};
    // A tone that swells and fades every few seconds draws a wave worth looking at.
    const testsupport::Signal swelling = [](int64_t first, int64_t count) {
        std::vector<float> samples = testsupport::Sine(44100, 2, count, first);
        for (int64_t i = 0; i < count; ++i) {
            const double t = double(first + i) / 44100;
            const float level =
                float(0.25 + 0.75 * std::abs(std::sin(t * 0.7) * std::cos(t * 0.23)));
            samples[2 * i] *= level;
            samples[2 * i + 1] *= level;
        }
        return samples;
    };
    for (const auto& tone : tones)
        testsupport::WriteSignal(
            QDir(music).filePath(tone.name),
            [](audio::TAudioFile2& f) { f.SetWAVFormat(44100, 2, 16); }, 44100, 2,
            int64_t(tone.seconds) * 44100, swelling);

    SettingsStore store(scratch.path(), scratch.path());
    store.StartUp();
    WindowSet windows(store);
    bool ok = true;

    windows.Main->show();
    // The size it opens at on a usual screen, which the offscreen one is smaller than.
    windows.Main->resize(TfrmMain::kClientWidth, TfrmMain::kClientHeight);
    windows.Main->ShowFolder(music + "/");
    Settle(1200);
    ok &= Save(windows.Main, out, "main");

    windows.Converter->SetBrowserFolder(music + "/");
    ok &= Shot(windows.Converter, out, "converter", [&] { Click(windows.Converter, "btnAddAll"); });
    windows.Joiner->SetBrowserFolder(music + "/");
    ok &= Shot(windows.Joiner, out, "joiner", [&] { Click(windows.Joiner, "btnAddAll"); });
    windows.Splitter->SetFileName(QDir(music).filePath("Harbour Lights.wav"));
    ok &= Shot(windows.Splitter, out, "splitter");

    auto optionsPage = [&](int page) {
        return [&windows, page] {
            windows.Options->findChild<QTabWidget*>("pcOptions")->setCurrentIndex(page);
        };
    };
    ok &= Shot(windows.Options, out, "options", optionsPage(0));
    ok &= Shot(windows.Options, out, "options-save", optionsPage(1));
    ok &= Shot(windows.Options, out, "options-more", optionsPage(4));
    ok &= Shot(windows.CustomFileName, out, "custom-name");
    ok &= Shot(windows.Trans, out, "effects", [&] {
        for (const char* box : {"chkFadeIn", "chkFadeOut", "chkNormalize"})
            if (auto* check = windows.Trans->findChild<QAbstractButton*>(box))
                check->setChecked(true);
    });

    // The ripper on a disc image with CD-TEXT titles, as the burner's image recorder writes one.
    testsupport::ImageSpec disc;
    disc.AlbumTitle = "Night Harbour";
    disc.AlbumArtist = "The Vireos";
    for (const char* title : {"Morning Walk", "Harbour Lights", "Last_Train", "Lanterns"})
        disc.Tracks.push_back({75 * 20, false, 440, 0, title, "The Vireos"});
    const testsupport::CdImage image = testsupport::WriteCdImage(scratch.path(), disc);
    ok &= Shot(windows.Ripper, out, "ripper", [&] { windows.Ripper->OpenImage(image.Cue); });

    // The burner with the engine beside the program and its image recorder in a scratch folder.
    BurnerState& burning = windows.Burner->State();
    burning.MFox.SetLibraryFolder(QStringLiteral(VIREO_PROGRAM_DIR));
    burning.MFox.SetScanDrives(false);
    burning.ImageFolder = scratch.filePath("image");
    ok &= Shot(windows.Burner, out, "burner", [&] {
        TSourcePanel* panel = windows.Burner->Panel();
        panel->SetTreeFolder(music);
        panel->ForgetFolder();
        panel->ListFolder();
        Settle(800);
        panel->btnAddAllClick();
    });
    windows.Burner->show();
    windows.Device->Attach(&burning);
    ok &= Shot(windows.Device, out, "device");
    windows.Burner->hide();
    return ok ? 0 : 1;
}
