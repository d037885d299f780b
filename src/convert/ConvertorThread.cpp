#include "convert/ConvertorThread.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2Pump.h"
#include "audio/AudioInformation2.h"
#include "platform/MessageEvent.h"

#include <QFile>
#include <cstdio>

TConvertor::TConvertor(audio::TAudioFile2* source, QObject* window, audio::TAudioFile2* target)
    : source_(source), window_(window), target_(target)
{
    SetFreeOnTerminate(true);
}

void TConvertor::SetTemporaryTarget(const QString& temporaryPath, const QString& finalPath,
                                    bool copyTags)
{
    temporaryPath_ = temporaryPath;
    finalPath_ = finalPath;
    copyTags_ = copyTags;
}

void TConvertor::Execute()
{
    QObject* window = window_.data();
    const auto report = [window](int percent) {
        if (window) platform::PostMessage(window, kProgressMessage, 1, percent);
    };
    const audio::PumpEnd end =
        audio::PumpSamples(*source_, *target_, report, [this] { return Terminated(); });
    target_->CloseFile();
    source_->CloseFile();
    bool ok =
        end == audio::PumpEnd::EndOfData && target_->ErrorCode() == audio::TAudioFile2::kNoError;
    if (!ok && end != audio::PumpEnd::Stopped) errorText_ = target_->ErrorText();
    if (!temporaryPath_.isEmpty()) {
        if (ok && copyTags_) {
            audio::TAudioInformation2 information;
            information.OpenFile(finalPath_);
            information.WriteTags(temporaryPath_);
        }
        // rename() replaces the source in one step, so it is never lost halfway.
        if (ok && std::rename(QFile::encodeName(temporaryPath_).constData(),
                              QFile::encodeName(finalPath_).constData()) != 0) {
            ok = false;
            errorText_ = QStringLiteral("cannot replace %1").arg(finalPath_);
        }
        if (!ok) QFile::remove(temporaryPath_);
    }
    succeeded_.store(ok);
}
