// Answers the message box that a piece of code opens, for tests that run with windows on.
#pragma once

#include "testing.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

// With windows on, runs the body and answers the first modal box with Ok, returning its text.
template <class Body>
QString answerBox(Body&& body) {
    host::testing::setWindowsOff(false);
    QString text;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    body();
    host::testing::setWindowsOff(true);
    return text;
}
