#include "app/StartUp.h"

#include <QApplication>

int RunProgram(int argc, char** argv)
{
    QApplication application(argc, argv);
    return 0;
}
