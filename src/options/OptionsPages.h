#pragma once

#include "audio/cd/CdDisc.h"

#include <functional>
#include <vector>

class OptionsBindings;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// What the buttons of the options pages ask of their window.
struct OptionsPageActions
{
    // A "..." button beside a read-only "Output path:" field.
    std::function<void(QLineEdit* pathField)> chooseFolder;
    // "Set..." beside the read-only custom pattern field.
    std::function<void(QLineEdit* customField)> setCustomPattern;
    // "List drives": the machine's drives, each a row with its read offset.
    std::function<std::vector<audio::cd::CdDrive>()> listDrives;
    // "Find offset" on a drive's row: finds the drive's offset and may put it into `offsetBox`;
    // `button` is the row's, disabled while the search runs.
    std::function<void(const audio::cd::CdDrive& drive, QSpinBox* offsetBox, QPushButton* button)>
        findOffset;
};

// The pages of the options window with every control bound to its stored value.
QTabWidget* MakeOptionsPages(OptionsBindings& bindings, const OptionsPageActions& actions,
                             QWidget* parent);
