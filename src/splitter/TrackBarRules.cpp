#include "splitter/TrackBarRules.h"

#include <cmath>
#include <utility>

namespace trackbar {

qint64 RoundHalfEven(double value)
{
    // nearbyint follows the rounding mode, whose default is to nearest with halves to even.
    return qint64(std::nearbyint(value));
}

int PositionToPixel(qint64 t, qint64 min, qint64 max, int width)
{
    if (t >= max) return width - 17;
    if (t <= min) return kThumbHalf;
    return int(RoundHalfEven(double(t) / double(max) * (width - kThumbWidth))) + kThumbHalf;
}

qint64 PixelToPosition(int x, qint64 min, qint64 max, int width)
{
    if (x < 0) return min;
    if (x > width - 16) return max;
    return RoundHalfEven(double(x) / double(width - kThumbWidth) * double(max));
}

qint64 StepFor(qint64 max, int width)
{
    return (max / (width - 16)) / 10;
}

} // namespace trackbar

bool TPosArray::Add(qint64 t)
{
    for (const SplitPoint& entry : entries_)
        if (entry.Time == t) return false;
    entries_.push_back({t, true});
    // An exchange sort after each insertion; the flag travels with its time.
    for (size_t i = 0; i < entries_.size(); ++i)
        for (size_t j = i + 1; j < entries_.size(); ++j)
            if (entries_[j].Time < entries_[i].Time) std::swap(entries_[i], entries_[j]);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Time != t) continue;
        const bool end = i == 0 || i + 1 == entries_.size();
        entries_[i].Use = end ? true : entries_[i - 1].Use;
    }
    return true;
}

bool TPosArray::Delete(int i, bool keepFlag)
{
    if (i <= 0 || i >= LastIndex()) return false;
    if (!keepFlag) entries_[size_t(i) - 1].Use = entries_[size_t(i)].Use;
    entries_.erase(entries_.begin() + i);
    return true;
}

void TPosArray::Clear()
{
    if (entries_.size() <= 2) return;
    entries_ = {entries_.front(), entries_.back()};
}

void TPosArray::Reset(qint64 min, qint64 max)
{
    entries_ = {{min, true}};
    if (max != min) entries_.push_back({max, true});
}

void TPosArray::SetUse(int i, bool use)
{
    if (i < 0 || i >= Count()) return;
    entries_[size_t(i)].Use = i == LastIndex() ? true : use;
}
