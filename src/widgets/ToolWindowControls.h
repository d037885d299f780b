#pragma once

#include "widgets/icons/Glyph.h"

#include <QString>
#include <utility>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QToolButton;
class QWidget;
class TSourcePanel;

// The controls the tool windows built on the source panel share.

// The object name and hint of a button.
struct ButtonText
{
    const char* name;
    const char* hint;
};

// The start and cancel buttons of a tool window's run, "Start" and "Cancel" with their drawn
// pictures; they stand in one place, so the cancel button starts hidden.
std::pair<QPushButton*, QPushButton*> MakeRunButtons(QWidget* parent, ButtonText start,
                                                     ButtonText cancel);

// A picture button of the window's control row (format list, folder, options, help, close).
QToolButton* MakeWindowButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph);

// Lays the window out: the panel above, the control row below, at the tool windows' size.
void LayOutToolWindow(QDialog* window, QWidget* panel, QHBoxLayout* controlRow);

// Makes a window built on the source panel remember its size and its panel's folder from one run
// to the next, under [section] of the state file.
void RememberPanelWindow(QDialog* window, const QString& section, TSourcePanel* panel);
