// Precompiled for every target on Qt Widgets: the Core set and the controls most windows use.
#pragma once

#include "CorePch.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
