#pragma once

class OptionsBindings;
class QGroupBox;
class QWidget;
struct OptionsPageActions;

// The "Drives" group of the options: "List drives" fills a row per drive with its read offset
// correction (bound to the stored offsets of its model) and a "Find offset" button.
QGroupBox* MakeDriveOffsetsGroup(QWidget* parent, OptionsBindings& bindings,
                                 const OptionsPageActions& actions);
