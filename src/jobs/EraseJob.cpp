#include "jobs/EraseJob.h"

#include "jobs/BurnerDrives.h"
#include "jobs/FoxBurnerSDK.h"

EraseJob::EraseJob(TFoxBurnerSDK& sdk, bool quick, QObject* parent)
    : Job(parent), sdk_(sdk), quick_(quick)
{
    connect(&sdk_, &TFoxBurnerSDK::EraseDone, this, &EraseJob::EraseDone);
}

QString EraseJob::Check()
{
    try {
        return EraseCheck(sdk_);
    } catch (const EFoxBurnerSDK& error) {
        return error.Message();
    }
}

bool EraseJob::Start()
{
    const EndReport::Starting starting(endReport_);
    if (Running()) return false;
    if (const QString problem = Check(); !problem.isEmpty()) return Refuse(problem);
    try {
        sdk_.Options().SetSwitch(osEjectAfterBurn, false);
        if (!sdk_.EraseDisc(quick_))
            return Refuse(QStringLiteral("The disc cannot be erased: ") + sdk_.ErrorText());
    } catch (const EFoxBurnerSDK& error) {
        return Refuse(error.Message());
    }
    BeginRun();
    return true;
}

void EraseJob::Cancel()
{
    if (!Running()) return;
    RequestCancel();
    try {
        sdk_.AbortBurn();
    } catch (const EFoxBurnerSDK&) {
    }
}

void EraseJob::EraseDone(const QString& error)
{
    if (!Running()) return;
    if (error.isEmpty())
        EndRun(JobOutcome::Done);
    else
        EndRun(CancelRequested() ? JobOutcome::Canceled : JobOutcome::Failed, error);
}
