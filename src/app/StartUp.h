#pragma once

// Runs the program: single-instance check, application set-up, the window set, the message loop.
int RunProgram(int argc, char** argv);
