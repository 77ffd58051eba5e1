// MessageCatcher: answers every modal message box while it is open and
// remembers what it said ("Title: text"), for tests of dialogs that report.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

class MessageCatcher
{
public:
    MessageCatcher()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen << box->windowTitle() + QStringLiteral(": ") + box->text();
                box->accept();
            }
        });
        timer.start(0);
    }
    QStringList seen;

private:
    QTimer timer;
};
