#include "BurnerDriver.h"

#include "burner/Burner.h"
#include "burner/Burning.h"
#include "support/Timeouts.h"
#include "widgets/SourcePanel.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace burnertest {

void AddFolder(TSourcePanel* panel, const QString& folder)
{
    QSignalSpy listed(panel, &TSourcePanel::ListingFinished);
    panel->SetTreeFolder(folder);
    panel->ForgetFolder();
    panel->ListFolder();
    QVERIFY(listed.wait(testsupport::kListingTimeoutMs));
    panel->btnAddAllClick();
}

std::pair<JobOutcome, QString> Burn(TfrmBurner* burner, TfrmBurningProgress* progress,
                                    const ProgressLook& look, const ProgressLook& started,
                                    int timeoutMs)
{
    JobOutcome outcome = JobOutcome::Failed;
    QString text;
    bool ended = false;
    auto connection = QObject::connect(progress, &TfrmBurningProgress::BurnEnded, progress,
                                       [&](JobOutcome o, const QString& t) {
                                           outcome = o;
                                           text = t;
                                           ended = true;
                                           QTimer::singleShot(0, progress, &QDialog::reject);
                                       });
    QTimer::singleShot(0, progress, [&] {
        if (look) look(progress);
        progress->btnStartClick();
        if (started) started(progress);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, progress, [progress] {
        if (progress->isVisible()) progress->btnAbortClick();
    });
    guard.start(timeoutMs);
    burner->btnStartBurnClick();
    QObject::disconnect(connection);
    if (!ended) return {JobOutcome::Failed, QStringLiteral("the progress window never ended")};
    return {outcome, text};
}

} // namespace burnertest
