#pragma once

#include <utility>

class QPushButton;
class QWidget;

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
