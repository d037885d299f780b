#include "ProgressLine.h"

#include <QStringList>
#include <algorithm>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Redraws closer together than this only flicker.
constexpr qint64 kRedrawMs = 200;
// Speed and time left are guesses until this much is done.
constexpr int kLeastPercentForGuesses = 1;

} // namespace

QString DurationText(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms + 500) / 1000;
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    return h > 0 ? QStringLiteral("%1:%2:%3")
                       .arg(h)
                       .arg(m, 2, 10, QLatin1Char('0'))
                       .arg(s, 2, 10, QLatin1Char('0'))
                 : QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

QString ProgressText(const ProgressItem& item)
{
    QString text = QStringLiteral("%1 %2 %").arg(item.Label).arg(item.Percent, 3);
    if (item.Percent < kLeastPercentForGuesses || item.ElapsedMs <= 0) return text;
    if (item.MediaMs > 0) {
        const double speed = item.MediaMs * item.Percent / 100.0 / double(item.ElapsedMs);
        text += QStringLiteral("  %1x").arg(speed, 0, 'f', speed < 10 ? 1 : 0);
    }
    if (item.Percent < 100)
        text += QStringLiteral("  ETA %1")
                    .arg(DurationText(item.ElapsedMs * (100 - item.Percent) / item.Percent));
    return text;
}

QString ProgressLineText(const std::map<int, ProgressItem>& items, int width)
{
    QStringList parts;
    for (const auto& [key, item] : items)
        parts << ProgressText(item);
    QString line = parts.join(QStringLiteral(" | "));
    // The last column stays free: a terminal may wrap a line that fills it.
    const int room = std::max(1, width - 1);
    if (line.size() > room) line = line.left(std::max(0, room - 3)) + QStringLiteral("...");
    return line;
}

QString RunSummaryText(int done, int failed, int skipped, qint64 ms)
{
    return QStringLiteral("%1 done, %2 failed, %3 skipped in %4")
        .arg(done)
        .arg(failed)
        .arg(skipped)
        .arg(DurationText(ms));
}

ProgressLine::ProgressLine(bool terminal, int width) : terminal_(terminal), width_(width) {}

ProgressLine ProgressLine::ForStandardOutput()
{
    const bool terminal = isatty(STDOUT_FILENO) == 1;
    winsize size = {};
    const int width = terminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0
                          ? size.ws_col
                          : 80;
    return ProgressLine(terminal, width);
}

void ProgressLine::Begin(int key, const QString& label, qint64 mediaMs)
{
    items_[key] = {label, 0, 0, mediaMs};
    started_[key].start();
    Draw(true);
}

void ProgressLine::Follow(const Job& job, int key, const QString& label, qint64 mediaMs)
{
    Begin(key, label, mediaMs);
    QObject::connect(&job, &Job::Progress, &job,
                     [this, key](int percent) { Update(key, percent); });
}

void ProgressLine::Update(int key, int percent)
{
    const auto item = items_.find(key);
    if (item == items_.end() || item->second.Percent == percent) return;
    item->second.Percent = std::clamp(percent, 0, 100);
    Draw(false);
}

void ProgressLine::End(int key)
{
    items_.erase(key);
    started_.erase(key);
    Draw(true);
}

void ProgressLine::Print(std::FILE* stream, const QString& text)
{
    Clear();
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    Draw(true);
}

void ProgressLine::Draw(bool now)
{
    if (!terminal_) return;
    if (items_.empty()) {
        Clear();
        return;
    }
    if (!now && lastDraw_.isValid() && lastDraw_.elapsed() < kRedrawMs) return;
    for (auto& [key, item] : items_)
        item.ElapsedMs = started_[key].elapsed();
    const QString line =
        QStringLiteral("\r") + ProgressLineText(items_, width_) + QStringLiteral("\033[K");
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    lastDraw_.start();
    shown_ = true;
}

void ProgressLine::Clear()
{
    if (!shown_) return;
    std::fputs("\r\033[K", stdout);
    std::fflush(stdout);
    shown_ = false;
}
