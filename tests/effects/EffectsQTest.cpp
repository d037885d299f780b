#include "effects/Effects.h"
#include "jobs/EffectsPass.h"
#include "shell/WindowSet.h"
#include "support/WindowSession.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

struct Control
{
    const char* role;
    const char* caption;
    const char* unit;
    int minimum, maximum, value;
};

const Control kControls[] = {
    {"FadeIn", "Fade In", "ms", 0, INT_MAX, 6000},
    {"FadeOut", "Fade Out", "ms", 0, INT_MAX, 6000},
    {"SilenceBegin", "Silence Begin", "ms", 0, INT_MAX, 5000},
    {"SilenceEnd", "Silence End", "ms", 0, INT_MAX, 5000},
    {"Normalize", "Normalize to ", "%", 0, 100, 90},
    {"Compress", "Compress", "%", 1, 100, 10},
    {"Amplify", "Amplify to", "%", 0, 300, 150},
    {"Vibrato", "Vibrato", "Hz", 0, INT_MAX, 20},
    {"LowPass", "LowPass", "Hz", 1, 20000, 8000},
    {"HighPass", "HighPass", "Hz", 1, 20000, 200},
};

} // namespace

class TransQTest : public QObject
{
    Q_OBJECT
private slots:
    void tenEffectsWithTheirRangesDefaultsAndUnits()
    {
        TfrmTrans window;
        QCOMPARE(window.windowTitle(), QString("  Advance Settings"));
        QCOMPARE(window.objectName(), QString("frmTrans"));
        for (const Control& c : kControls) {
            const QString role = QString::fromLatin1(c.role);
            auto* check = window.findChild<QCheckBox*>("chk" + role);
            auto* edit = window.findChild<QSpinBox*>("ed" + role);
            auto* unit = window.findChild<QLabel*>("lb" + role + "Unit");
            QVERIFY2(check && edit && unit, c.role);
            QCOMPARE(check->text(), QString(c.caption));
            QVERIFY(!check->isChecked());
            QCOMPARE(unit->text(), QString(c.unit));
            QCOMPARE(edit->minimum(), c.minimum);
            QCOMPARE(edit->maximum(), c.maximum);
            QCOMPARE(edit->value(), c.value);
            QCOMPARE(edit->singleStep(), 1);
        }
        QCOMPARE(window.findChild<QPushButton*>("btnOK")->text(), QString("OK"));
        QCOMPARE(window.findChild<QPushButton*>("btnCancel")->text(), QString("Cancel"));
        QVERIFY(!window.HasAnyEffect());
        QCOMPARE(window.Effects(), EffectTable{});
    }

    void okTakesOverTheTickedEntriesWithTheirTypedValues()
    {
        TfrmTrans window;
        window.show();
        window.findChild<QCheckBox*>("chkFadeIn")->setChecked(true);
        window.findChild<QCheckBox*>("chkVibrato")->setChecked(true);
        auto* edit = window.findChild<QSpinBox*>("edFadeIn");
        edit->selectAll();
        QTest::keyClicks(edit, "1234");
        // A value out of range is held to the range.
        auto* amplify = window.findChild<QSpinBox*>("edAmplify");
        amplify->setValue(999);
        window.findChild<QCheckBox*>("chkAmplify")->setChecked(true);
        QTest::mouseClick(window.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));

        EffectTable expected;
        expected.Effects[EffectTable::FadeIn] = {true, 1234};
        expected.Effects[EffectTable::Amplify] = {true, 300};
        expected.Effects[EffectTable::Vibrato] = {true, 20};
        QCOMPARE(window.Effects(), expected);
        QCOMPARE(window.Effects().EnabledCount(), 3);

        // Unticking and "OK" again disables the entry.
        window.show();
        window.findChild<QCheckBox*>("chkVibrato")->setChecked(false);
        QTest::mouseClick(window.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        QVERIFY(!window.Effects().Effects[EffectTable::Vibrato].Enabled);
        QCOMPARE(window.Effects().EnabledCount(), 2);
    }

    void cancelLeavesTheTableButKeepsTheTicks()
    {
        TfrmTrans window;
        window.show();
        window.findChild<QCheckBox*>("chkNormalize")->setChecked(true);
        window.findChild<QSpinBox*>("edNormalize")->setValue(75);
        QTest::mouseClick(window.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QVERIFY(window.HasAnyEffect());
        QCOMPARE(window.Effects(), EffectTable{});
        // Escape is "Cancel" too, and the controls keep what the user set.
        window.show();
        QVERIFY(window.findChild<QCheckBox*>("chkNormalize")->isChecked());
        QCOMPARE(window.findChild<QSpinBox*>("edNormalize")->value(), 75);
        window.findChild<QCheckBox*>("chkHighPass")->setChecked(true);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.Effects(), EffectTable{});
    }

    void windowSetAnswersFromTheTicksAndTheLastOk()
    {
        testsupport::WindowSession session;
        WindowSet& windows = session.Windows();
        QVERIFY(!windows.HasAnyEffect());
        QCOMPARE(windows.Effects(), EffectTable{});
        const auto answer = [&windows](const char* box, const char* button) {
            QTimer::singleShot(0, [&windows, box, button] {
                TfrmTrans* window = windows.Trans;
                window->findChild<QCheckBox*>(box)->setChecked(true);
                QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
            });
        };
        answer("chkSilenceEnd", "btnOK");
        windows.OpenEffects();
        QVERIFY(windows.HasAnyEffect());
        EffectTable expected;
        expected.Effects[EffectTable::SilenceEnd] = {true, 5000};
        QCOMPARE(windows.Effects(), expected);

        answer("chkLowPass", "btnCancel");
        windows.OpenEffects();
        QCOMPARE(windows.Effects(), expected);
    }
};

QTEST_MAIN(TransQTest)
#include "EffectsQTest.moc"
