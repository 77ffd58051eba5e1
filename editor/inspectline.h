// One line of text under an image view (the probe, the difference figures):
// of fixed height, whether it holds text or not, and never widening its page.
#pragma once

#include <QString>

class QLabel;
class QWidget;

QLabel* makeInspectLine(QWidget* parent, const QString& name);
