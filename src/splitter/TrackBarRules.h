#pragma once

#include "jobs/SplitRules.h"

#include <QtGlobal>
#include <vector>

// The range track bar's arithmetic, apart from its widget. W is the width of the paint surface;
// the thumbs are kThumbWidth wide and the position line sits kThumbHalf pixels into them.
namespace trackbar {

inline constexpr int kThumbWidth = 33;
inline constexpr int kThumbHeight = 16;
inline constexpr int kThumbHalf = 16;
inline constexpr int kLowerThumbTop = 70;
inline constexpr int kLineRow = 16;
inline constexpr int kFillRow = 19;

// Column of the position line for time t (ms): 16 at or below min, W - 17 at or above max.
int PositionToPixel(qint64 t, qint64 min, qint64 max, int width);
// Time at thumb-left column x: min below 0, max beyond W - 16.
qint64 PixelToPosition(int x, qint64 min, qint64 max, int width);
// The ms one step moves: (max div (W - 16)) div 10.
qint64 StepFor(qint64 max, int width);
// Round to the nearest integer, halves to the even one.
qint64 RoundHalfEven(double value);

} // namespace trackbar

// The split points: sorted by time, no two at one time, the first and the last always in use.
// Entry i and i + 1 bound section i, whose use flag entry i holds.
class TPosArray
{
public:
    const std::vector<SplitPoint>& Entries() const { return entries_; }
    int Count() const { return int(entries_.size()); }
    int LastIndex() const { return Count() - 1; }
    const SplitPoint& operator[](int i) const { return entries_[size_t(i)]; }

    // False (nothing changes) when a point at t exists. A new inner point takes the flag of the
    // point before it, so both halves of a split section keep its state.
    bool Add(qint64 t);
    // False unless 0 < i < last index. Without keepFlag entry i - 1 first takes entry i's flag.
    bool Delete(int i, bool keepFlag);
    // Keeps the first and the last entry.
    void Clear();
    // Just the two ends, both in use.
    void Reset(qint64 min, qint64 max);
    // The last entry's flag stays true.
    void SetUse(int i, bool use);

private:
    std::vector<SplitPoint> entries_;
};
