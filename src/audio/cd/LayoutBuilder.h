#pragma once

#include "audio/cd/DiscLayout.h"
#include "audio/cd/SheetText.h"

#include <QByteArray>

namespace audio::cd {

// Builds a DiscLayout in disc order while a sheet is parsed, and holds the bounds every sheet
// keeps: at most 99 tracks numbered 1..99 in rising order, sessions 1..99, files that are
// regular and long enough, a disc of at most a day. Every refusal throws a SheetFault.
class LayoutBuilder
{
public:
    static constexpr int kMaxTracks = 99;
    static constexpr int kMaxDiscSectors = 24 * 60 * 60 * 75;

    explicit LayoutBuilder(const QString& sheetPath);

    // Opens a file the sheet names (relative to the sheet's folder); its index in the layout.
    int AddFile(const QByteArray& name, FileKind kind, int line);
    const LayoutFile& File(int index) const { return layout_.Files[size_t(index)]; }
    // The file's length in sectors of `sectorBytes`, a last partial sector counted whole.
    int FileSectors(int index, int sectorBytes) const;

    void AppendSilence(int sectors, int line);
    // `sectors` of the file from `byteOffset`; only its last sector may run past the file's end.
    void AppendFile(int file, int64_t byteOffset, int sectors, int sectorBytes, int line);
    int Cursor() const { return cursor_; }

    // Starts a track at the cursor, its pregap starting there.
    LayoutTrack& BeginTrack(int number, const QByteArray& mode, int line);
    LayoutTrack* Current() { return layout_.Tracks.empty() ? nullptr : &layout_.Tracks.back(); }
    void SetSession(int session, int line);
    DiscLayout& Layout() { return layout_; }

    // The track lengths, the first track's pregap and the hidden track; the finished layout.
    DiscLayout Finish();

    // The bytes a sector of the track mode takes in a raw file; 0 for no mode we know.
    static int SectorBytesOf(const QByteArray& mode);

private:
    void Grow(int sectors, int line);

    DiscLayout layout_;
    QString folder_;
    int cursor_ = 0;
    int session_ = 1;
};

} // namespace audio::cd
